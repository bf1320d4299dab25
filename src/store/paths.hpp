#pragma once
// Where crib keeps its files, after the XDG base directory rules:
//
//   $XDG_STATE_HOME/crib   (default $HOME/.local/state/crib)   the journals of games
//   $XDG_DATA_HOME/crib    (default $HOME/.local/share/crib)   the results of finished games
//   $XDG_CONFIG_HOME/crib  (default $HOME/.config/crib)        the player's config file
//
// An XDG variable that is unset, empty or not an absolute path is ignored and the default
// under $HOME is used. Folders the game makes get mode 0700; folders that exist keep theirs
// (a folder others may write to draws a warning). HOME itself is never made.
// Nothing here throws: a folder that cannot be had comes back as an error text, and the game
// plays on without saving.

#include <filesystem>
#include <optional>
#include <string>

namespace crib::store {

// The environment variables these functions read. Tests fill one in; the game passes
// processEnvironment(). An unset variable is std::nullopt, a set but empty one "".
struct Environment {
    std::optional<std::string> home;
    std::optional<std::string> xdgStateHome;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> xdgConfigHome = std::nullopt;  // after the others: optional
};

// HOME, XDG_STATE_HOME, XDG_DATA_HOME and XDG_CONFIG_HOME of this process.
Environment processEnvironment();

// A folder, or the reason there is none: exactly one of the two is non-empty.
struct Folder {
    std::filesystem::path path;
    std::string error;  // e.g. "HOME is not set" or "cannot make /x/crib: Read-only file system"
    std::string warning = {};  // the folder is there, but others may write to it: why; "" if not
    bool ok() const { return error.empty(); }
};

// "" for a folder only its owner, the user, may write to; otherwise a line saying who else may.
std::string othersMayWrite(const std::filesystem::path& folder);

// The folders' paths, without touching the file system.
Folder stateFolderPath(const Environment& env);
Folder dataFolderPath(const Environment& env);
// The game only reads this one: it is never made.
Folder configFolderPath(const Environment& env);

// The folders, made (parents too) if they are missing; the home folder itself is never made.
Folder stateFolder(const Environment& env = processEnvironment());
Folder dataFolder(const Environment& env = processEnvironment());

// True when nothing at all is at `path`, not even a link that leads nowhere.
bool isMissing(const std::filesystem::path& path);

// Makes `folder` and every missing parent with mode 0700. Returns "" or the reason it could
// not, including when a part of the path exists and is not a folder.
std::string makeFolders(const std::filesystem::path& folder);

}  // namespace crib::store
