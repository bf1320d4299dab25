#include "store/paths.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "store/file_util.hpp"

namespace crib::store {
namespace {

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

// An XDG variable counts only when it holds an absolute path.
bool usable(const std::optional<std::string>& value) {
    return value && !value->empty() && value->front() == '/';
}

Folder locate(const std::optional<std::string>& xdg, const char* xdgName, const char* underHome,
              const Environment& env) {
    if (usable(xdg)) return {std::filesystem::path(*xdg) / "crib", {}};
    if (!env.home || env.home->empty()) {
        return {{}, std::string("neither ") + xdgName + " nor HOME is set"};
    }
    if (env.home->front() != '/') return {{}, "HOME is not an absolute path: " + *env.home};
    return {std::filesystem::path(*env.home) / underHome / "crib", {}};
}

Folder made(Folder folder) {
    if (!folder.ok()) return folder;
    std::string error = makeFolders(folder.path);
    if (!error.empty()) return {{}, std::move(error)};
    return folder;
}

}  // namespace

Environment processEnvironment() {
    return {variable("HOME"), variable("XDG_STATE_HOME"), variable("XDG_DATA_HOME"),
            variable("XDG_CONFIG_HOME")};
}

Folder stateFolderPath(const Environment& env) {
    return locate(env.xdgStateHome, "XDG_STATE_HOME", ".local/state", env);
}

Folder dataFolderPath(const Environment& env) {
    return locate(env.xdgDataHome, "XDG_DATA_HOME", ".local/share", env);
}

Folder configFolderPath(const Environment& env) {
    return locate(env.xdgConfigHome, "XDG_CONFIG_HOME", ".config", env);
}

Folder stateFolder(const Environment& env) { return made(stateFolderPath(env)); }

Folder dataFolder(const Environment& env) { return made(dataFolderPath(env)); }

std::string makeFolders(const std::filesystem::path& folder) {
    std::filesystem::path prefix;
    for (const auto& part : folder.lexically_normal()) {
        prefix /= part;
        if (part.empty()) continue;  // the empty last part of a path ending in '/'
        struct stat st {};
        if (::stat(prefix.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return "cannot make " + folder.string() + ": " + prefix.string() +
                       " is not a folder";
            continue;
        }
        if (errno != ENOENT) return detail::failure("cannot make", prefix, errno);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            return detail::failure("cannot make", prefix, errno);
        }
        // The umask may have taken bits away; the folder is the user's alone, and theirs.
        if (::chmod(prefix.c_str(), 0700) != 0)
            return detail::failure("cannot make", prefix, errno);
    }
    return {};
}

}  // namespace crib::store
