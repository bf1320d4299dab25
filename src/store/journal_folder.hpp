#pragma once
// The journals in the state folder: finding the game to resume or review, giving one up,
// putting a damaged one aside and removing old ones (the format is in journal.hpp).

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "store/journal.hpp"
#include "store/outcome.hpp"

namespace crib::store {

// The names of the files in the folder, from the time a game started (UTC) and its process id:
// game-YYYYMMDD-HHMMSS-PID.journal, with -2, -3, ... before ".journal" when that is taken; a
// journal being made is hidden as .game-...journal.new; a damaged one is put aside as
// <name>.damaged, <name>.2.damaged, ...
namespace detail {
std::string journalName(std::time_t started, int pid, int n);
std::string temporaryName(std::time_t started, int pid, int n);
std::filesystem::path damagedName(const std::filesystem::path& file, int n);
}  // namespace detail

// The unfinished journals in `folder`, the most recently played (latest modified) first, each
// with whether another process holds it locked (a game in play elsewhere); the lock is not
// kept, so resume may still find one taken. A journal is unfinished when its last line is not
// an end line (a damaged one counts as unfinished). Journals passed over (a symbolic link, a
// file that cannot be opened) are named in `passedOver`, a line each.
struct UnfinishedJournal {
    std::filesystem::path path;
    bool held = false;
};
std::vector<UnfinishedJournal> listUnfinished(const std::filesystem::path& folder,
                                              std::vector<std::string>* passedOver = nullptr);

// The first of listUnfinished that no other process holds.
std::optional<std::filesystem::path> findUnfinished(const std::filesystem::path& folder,
                                                    std::vector<std::string>* passedOver = nullptr);

// The most recently modified journal in `folder`, finished or not, for a review.
std::optional<std::filesystem::path> findLatest(const std::filesystem::path& folder);

// Gives up an unfinished game: appends "end abandoned" (after removing a line cut short, as
// continueAfter does). Nothing to do for a finished journal.
Outcome markAbandoned(const std::filesystem::path& file);

// Renames a journal that cannot be played back to <name>.damaged (or <name>.2.damaged, ...),
// unless another process holds it. The new path.
Result<std::filesystem::path> renameDamaged(const std::filesystem::path& file);

// Removes the oldest finished journals so that at most `keepFinished` remain. Never touches an
// unfinished journal, a damaged one (renamed aside, or one that does not read cleanly) or one
// another process holds. Also removes temporary files of journals whose creation was cut off.
// Returns how many files it removed.
std::size_t pruneJournals(const std::filesystem::path& folder, std::size_t keepFinished = 200);

}  // namespace crib::store
