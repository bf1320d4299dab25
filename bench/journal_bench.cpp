// The cost of saving a key: appends RECORDS key records (default 2,000) to a new journal in a
// temporary folder made inside FOLDER (default the current folder, which is more likely to be on
// a real disk than /tmp), each with its write(2) and fdatasync(2), and prints one line: the
// time per record (median, 90th percentile, largest), the CPU time per record and the bytes.
//
//   build/journal-bench [FOLDER [RECORDS]]

#include <sys/resource.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "store/journal.hpp"
#include "store/journal_folder.hpp"
#include "store/journal_writer.hpp"

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

const char* fileSystem(const std::filesystem::path& folder) {
    struct statfs fs {};
    if (statfs(folder.c_str(), &fs) != 0) return "unknown";
    switch (static_cast<unsigned long>(fs.f_type)) {
        case 0xEF53:
            return "ext4";
        case 0x01021994:
            return "tmpfs";
        case 0x9123683E:
            return "btrfs";
        case 0x58465342:
            return "xfs";
        case 0x794C7630:
            return "overlayfs";
        default:
            return "other";
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path base = argc > 1 ? argv[1] : ".";
    const int records = argc > 2 ? std::atoi(argv[2]) : 2000;
    if (records <= 0) {
        std::fprintf(stderr, "usage: journal-bench [FOLDER [RECORDS]]\n");
        return 2;
    }
    std::string pattern = (base / "crib-journal-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path folder = pattern;
    crib::store::JournalWriter journal =
        crib::store::JournalWriter::create(folder, {"bench", {{"rules", "standard"}}, 0});
    if (!journal.outcome().ok()) {
        std::fprintf(stderr, "%s\n", journal.outcome().reason().c_str());
        std::filesystem::remove_all(folder);
        return 1;
    }
    const auto headerBytes = std::filesystem::file_size(journal.path());
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(records));
    const double cpu0 = cpuSeconds();
    for (int i = 0; i < records; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        journal.key(i % 2 == 0 ? 65 + i % 6 : 13);
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    const double cpu = cpuSeconds() - cpu0;
    const bool ok = journal.outcome().ok();
    const auto bytes = std::filesystem::file_size(journal.path()) - headerBytes;
    journal.end("over");
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::fprintf(stderr, "%s\n", journal.outcome().reason().c_str());
        return 1;
    }
    std::sort(us.begin(), us.end());
    std::printf(
        "journal on %s, %d key records: write + fdatasync median %.1f us, 90th percentile "
        "%.1f us, largest %.1f us; CPU %.1f us a record; %.1f bytes a record\n",
        fileSystem(base), records, us[us.size() / 2], us[us.size() * 9 / 10], us.back(),
        cpu * 1e6 / records, static_cast<double>(bytes) / records);
    return 0;
}
