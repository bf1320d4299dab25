#pragma once
// What the tests of the journal and of its folder share: a header and its text as written, the
// files of a folder, and a file's time moved.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "store/journal.hpp"

namespace crib::store::testing {

constexpr std::time_t kStart = 1797917884;  // 2026-12-22T05:38:04Z
inline const JournalHeader kHeader{"1.0.0", {{"rules", "standard"}, {"pace", "fast"}}, kStart};
inline const std::string kHead =
    "crib-journal 1\nprogram 1.0.0\nstarted 2026-12-22T05:38:04Z\noption rules standard\n"
    "option pace fast\n";
constexpr std::size_t kHeadLines = 5;

// The names of the files in a folder, in order.
inline std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Sets a file's modification time to `seconds` from now.
inline void touch(const std::filesystem::path& file, int seconds) {
    std::filesystem::last_write_time(
        file, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(seconds));
}

}  // namespace crib::store::testing
