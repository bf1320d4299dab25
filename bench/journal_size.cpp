// How large a whole game's journal grows, against the cap the reader and the writer share:
// plays GAMES whole games (default 500) to 121 by a scripted user, with every kind of wrong key
// mixed in at RATE (default 0.02), counts the seeds and keys each took and the bytes of their
// journal lines (the header aside), and prints the median, the 99th percentile and the largest,
// and how many of the largest game the cap would hold.
//
//   build/journal-size [GAMES [RATE]]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/journal_host.hpp"
#include "game/game.hpp"
#include "store/journal.hpp"
#include "support/scripted_host.hpp"
#include "support/scripted_user.hpp"

namespace {

// Counts what the journal would hold: one line per seed and key.
class Counter : public crib::RecordSink {
  public:
    void record(const crib::Recorded& r) override {
        ++records;
        bytes +=
            (r.kind == crib::Recorded::Kind::Seed ? 5 : 4) + std::to_string(r.value).size() + 1;
    }
    long records = 0;
    long bytes = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::atoi(argv[1]) : 500;
    const double rate = argc > 2 ? std::atof(argv[2]) : 0.02;
    if (games <= 0 || rate < 0 || rate >= 1) {
        std::fprintf(stderr, "usage: journal-size [GAMES [RATE]]\n");
        return 2;
    }
    std::vector<long> records, bytes;
    for (int g = 0; g < games; ++g) {
        crib::test::ScriptedHost terminal;
        terminal.keepLog = false;
        terminal.keepDigest = false;
        crib::test::ScriptedUser user(static_cast<std::uint32_t>(g + 1), rate);
        terminal.onKey = [&user](crib::test::ScriptedHost& h) { return user.nextKey(h); };
        Counter counter;
        crib::JournalHost host(terminal, &counter, {}, static_cast<std::uint32_t>(g * 7919));
        crib::Game game(host);
        try {
            game.run();
        } catch (const crib::GameOver&) {
        } catch (const crib::InputEnded&) {
            continue;  // the user lost its way: not a whole game
        }
        records.push_back(counter.records);
        bytes.push_back(counter.bytes);
    }
    if (records.empty()) return 1;
    std::sort(records.begin(), records.end());
    std::sort(bytes.begin(), bytes.end());
    auto at = [](const std::vector<long>& v, double q) {
        return v[std::min(v.size() - 1,
                          static_cast<std::size_t>(q * static_cast<double>(v.size())))];
    };
    const long cap = static_cast<long>(crib::store::kLargestJournal - crib::store::kJournalEndRoom);
    std::printf(
        "%zu whole games, wrong keys at %.3f: records median %ld, p99 %ld, largest %ld; bytes "
        "median %ld, p99 %ld, largest %ld; the cap (%ld bytes) holds %ld of the largest, "
        "some %ld records\n",
        records.size(), rate, at(records, 0.5), at(records, 0.99), records.back(), at(bytes, 0.5),
        at(bytes, 0.99), bytes.back(), cap, cap / bytes.back(), cap / 6);
    return 0;
}
