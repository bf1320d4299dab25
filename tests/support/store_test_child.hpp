#pragma once
// For the store's tests: a scratch folder, and work done in a child process, where a file-size
// limit, a lock or a user without rights affects nothing but the child.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace crib::store::testing {

// A folder under /tmp, removed with everything in it at the end of the test.
class ScratchFolder {
  public:
    ScratchFolder() {
        char pattern[] = "/tmp/crib-store-XXXXXX";
        if (mkdtemp(pattern) != nullptr) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        // Rights taken away by a test would stop the removal.
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        }
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

inline std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// What a child process said, and how it ended: status is its exit code, or -1 if it was
// killed by a signal.
struct ChildOutcome {
    int status = -1;
    std::string said;
};

// Runs `work` in a child process and returns what it returned. Nothing the child does to its
// limits, signals or user reaches this process.
inline ChildOutcome inChild(const std::function<std::string()>& work) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        const std::string said = work();
        const ssize_t n = write(pipeFds[1], said.data(), said.size());
        _exit(n == static_cast<ssize_t>(said.size()) ? 0 : 3);
    }
    close(pipeFds[1]);
    ChildOutcome outcome;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        outcome.said.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// In a child: no file may grow past `bytes`, and going past is an error (EFBIG) rather than the
// signal that would end the process.
inline void limitFileSize(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

// The user a child takes on to be refused what the mode of a file or folder refuses: root
// would be let through. A test gives the scratch folder to this user first (giveAway).
inline constexpr uid_t kNobody = 65534;

inline void giveAway(const std::filesystem::path& root) {
    if (geteuid() != 0) return;
    std::error_code ec;
    lchown(root.c_str(), kNobody, kNobody);
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        lchown(it->path().c_str(), kNobody, kNobody);
    }
}

// In a child: the user of giveAway, if this process is root. False if that failed.
inline bool becomeOrdinaryUser() {
    if (geteuid() != 0) return true;
    return setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

}  // namespace crib::store::testing
