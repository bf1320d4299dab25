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
// Nothing here throws: a folder that cannot be had comes back as a failed Result, and the
// game plays on without saving.

#include <filesystem>
#include <optional>
#include <string>

#include "store/outcome.hpp"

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

// A folder of crib's. Where there is none the Result says why: "neither XDG_STATE_HOME nor
// HOME is set", "cannot make /x/crib: Read-only file system".
struct Folder {
    std::filesystem::path path;
    std::string warning = {};  // the folder is there, but others may write to it: why; "" if not
};

// "" for a folder only its owner, the user, may write to; otherwise a line saying who else
// may. A warning, not a failure: the folder can be used.
std::string othersMayWrite(const std::filesystem::path& folder);

// The folders' paths, without touching the file system.
Result<Folder> stateFolderPath(const Environment& env);
Result<Folder> dataFolderPath(const Environment& env);
// The game only reads this one: it is never made.
Result<Folder> configFolderPath(const Environment& env);

// The folders, made (parents too) if they are missing; the home folder itself is never made.
Result<Folder> stateFolder(const Environment& env = processEnvironment());
Result<Folder> dataFolder(const Environment& env = processEnvironment());

// True when nothing at all is at `path`, not even a link that leads nowhere.
bool isMissing(const std::filesystem::path& path);

// Makes `folder` and every missing parent with mode 0700. Fails also when a part of the path
// exists and is not a folder.
Outcome makeFolders(const std::filesystem::path& folder);

}  // namespace crib::store
