/*
 * Works out crib's folders from the given environment and, for the state and data folders, makes
 * them on disk. The path functions go through locate, which only reads strings; stateFolder and
 * dataFolder hand that result to made, which checks the home folder, calls makeFolders and then
 * fills in the warning from othersMayWrite. A failure at one step is returned at once as a failed
 * Result, so later steps may count on a path being there.
 */
#include "store/paths.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "store/file_util.hpp"

namespace crib::store {
namespace {

// Copies the value, since the pointer from getenv may go stale when the environment changes.
std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

// An XDG variable counts only when it holds an absolute path.
bool usable(const std::optional<std::string>& value) {
    return value && !value->empty() && value->front() == '/';
}

// With xdg "/x" this gives /x/crib; with xdg unusable, home "/home/u" and underHome ".local/state"
// it gives /home/u/.local/state/crib.
Result<Folder> locate(const std::optional<std::string>& xdg, const char* xdgName,
                      const char* underHome, const Environment& env) {
    if (usable(xdg)) return Folder{std::filesystem::path(*xdg) / "crib"};
    if (!env.home || env.home->empty()) {
        return Outcome::failed(std::string("neither ") + xdgName + " nor HOME is set");
    }
    if (env.home->front() != '/')
        return Outcome::failed("HOME is not an absolute path: " + *env.home);
    return Folder{std::filesystem::path(*env.home) / underHome / "crib"};
}

Result<Folder> made(Result<Folder> folder, const std::optional<std::string>& xdg,
                    const Environment& env) {
    if (!folder.ok()) return folder;
    // The home folder is the user's to make, never crib's.
    if (!usable(xdg)) {
        // env.home is set here: with xdg not usable, locate can only have succeeded through HOME.
        struct stat st {};
        if (::stat(env.home->c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return Outcome::failed("the home folder " + *env.home + " does not exist");
    }
    if (Outcome made = makeFolders(folder->path); !made.ok()) return made;
    folder->warning = othersMayWrite(folder->path);
    return folder;
}

}  // namespace

std::string othersMayWrite(const std::filesystem::path& folder) {
    // A folder that cannot be looked at gives "" too, so "" alone does not prove that the folder
    // exists.
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return {};
    if (st.st_uid != ::geteuid())
        return shownName(folder) + " belongs to another user, who may change the games kept there";
    // Mode 0775 has the group write bit (0020) and draws the warning; 0755 does not. Four octal
    // digits and the closing zero fit in mode.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        return shownName(folder) + " may be written by other users (mode " + mode +
               "), who may change the games kept there";
    }
    return {};
}

Environment processEnvironment() {
    // The order must match the members of Environment: home, state, data, config.
    return {variable("HOME"), variable("XDG_STATE_HOME"), variable("XDG_DATA_HOME"),
            variable("XDG_CONFIG_HOME")};
}

Result<Folder> stateFolderPath(const Environment& env) {
    return locate(env.xdgStateHome, "XDG_STATE_HOME", ".local/state", env);
}

Result<Folder> dataFolderPath(const Environment& env) {
    return locate(env.xdgDataHome, "XDG_DATA_HOME", ".local/share", env);
}

Result<Folder> configFolderPath(const Environment& env) {
    return locate(env.xdgConfigHome, "XDG_CONFIG_HOME", ".config", env);
}

Result<Folder> stateFolder(const Environment& env) {
    return made(stateFolderPath(env), env.xdgStateHome, env);
}

Result<Folder> dataFolder(const Environment& env) {
    return made(dataFolderPath(env), env.xdgDataHome, env);
}

bool isMissing(const std::filesystem::path& path) {
    struct stat st {};
    // lstat does not follow a link, so a dangling one counts as present. Any other error, such as
    // EACCES, gives false: something may be there.
    return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

Outcome makeFolders(const std::filesystem::path& folder) {
    std::filesystem::path prefix;
    for (const auto& part : folder.lexically_normal()) {
        prefix /= part;
        if (part.empty()) continue;  // the empty last part of a path ending in '/'
        struct stat st {};
        // stat follows links, so a link to a folder passes as a folder and keeps its mode.
        if (::stat(prefix.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return Outcome::failed("cannot make " + shownName(folder) + ": " +
                                       shownName(prefix) + " is not a folder");
            continue;
        }
        if (errno != ENOENT) return detail::failure("cannot make", prefix, errno);
        // EEXIST is let through because another process may have made the folder since the stat. A
        // dangling link also gets here, and then chmod fails on it.
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return detail::failure("cannot make", prefix, errno);
        // The umask may have taken bits away; the folder is the user's alone, and theirs.
        if (::chmod(prefix.c_str(), 0700) != 0)
            return detail::failure("cannot make", prefix, errno);
    }
    return {};
}

}  // namespace crib::store
