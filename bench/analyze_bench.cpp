// The time crib --analyze takes for one position, from its words to its table, on one thread:
// keeps (six cards dealt at random, either box, scores anywhere from the start to the end) and
// cards in the play (positions reached by playing random cards that fit, one to four cards
// held, with the goes, either box, the same scores). Prints one line of JSON with the median,
// the 99th centile and the longest time in milliseconds for each.
//   build/analyze-bench [--positions N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/analyze.hpp"
#include "rules/card.hpp"

namespace {

using namespace crib;

struct Times {
    double median = 0;
    double centile99 = 0;
    double longest = 0;
};

Times timesOf(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    Times t;
    if (ms.empty()) return t;
    t.median = ms[ms.size() / 2];
    t.centile99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    t.longest = ms.back();
    return t;
}

std::vector<Card> pack() {
    std::vector<Card> p;
    for (int s = 1; s <= 4; ++s)
        for (int r = 1; r <= 13; ++r) p.push_back(makeCard(r, Suit{static_cast<std::int8_t>(s)}));
    return p;
}

// Scores from the start of a game to a few points short of the end.
std::string scores(std::mt19937& random) {
    const int a = static_cast<int>(random() % 121);
    const int b = static_cast<int>(random() % 121);
    return "--scores " + std::to_string(a) + "-" + std::to_string(b);
}

std::vector<std::string> keepWords(std::mt19937& random) {
    std::vector<Card> p = pack();
    std::shuffle(p.begin(), p.end(), random);
    std::string line;
    for (int i = 0; i < 6; ++i) line += cardName(p[static_cast<std::size_t>(i)]) + " ";
    line += random() % 2 ? "--box mine " : "--box theirs ";
    line += random() % 2 ? "--standard " : "--house ";
    line += scores(random);
    std::vector<std::string> words;
    std::string w;
    for (char c : line + " ") {
        if (c == ' ') {
            if (!w.empty()) words.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    return words;
}

// A position in the play: random cards that fit, each in turn, until it is self's turn with
// the number of cards wanted still held.
std::vector<std::string> playWords(std::mt19937& random) {
    for (;;) {
        std::vector<Card> p = pack();
        std::shuffle(p.begin(), p.end(), random);
        std::array<std::vector<Card>, 2> held = {std::vector<Card>(p.begin(), p.begin() + 4),
                                                 std::vector<Card>(p.begin() + 4, p.begin() + 8)};
        const bool selfBox = random() % 2 == 1;
        const int stopAt = 1 + static_cast<int>(random() % 4);  // self's cards when it is asked
        int turn = selfBox ? 1 : 0;
        int count = 0;
        std::array<bool, 2> go{};
        int last = 1 - turn;
        std::vector<std::string> play;
        bool asked = false;
        while (!held[0].empty() || !held[1].empty()) {
            auto& mine = held[static_cast<std::size_t>(turn)];
            std::vector<std::size_t> fits;
            for (std::size_t i = 0; i < mine.size(); ++i)
                if (count + cardValue(mine[i]) <= 31) fits.push_back(i);
            if (turn == 0 && static_cast<int>(mine.size()) == stopAt && !fits.empty()) {
                asked = true;
                break;
            }
            if (fits.empty()) {
                play.push_back("go");
                go[static_cast<std::size_t>(turn)] = true;
                if (go[0] && go[1]) {
                    count = 0;
                    go = {};
                    turn = 1 - last;
                } else {
                    turn = 1 - turn;
                }
                continue;
            }
            const std::size_t i = fits[random() % fits.size()];
            play.push_back(cardName(mine[i]));
            count += cardValue(mine[i]);
            mine.erase(mine.begin() + static_cast<long>(i));
            last = turn;
            if (count == 31) {
                count = 0;
                go = {};
            }
            turn = 1 - turn;
        }
        if (!asked) continue;
        std::vector<std::string> words;
        for (Card c : held[0]) words.push_back(cardName(c));
        words.push_back("--turn-up");
        words.push_back(cardName(p[8]));
        words.push_back("--discards");
        words.push_back(cardName(p[9]));
        words.push_back(cardName(p[10]));
        words.push_back("--box");
        words.push_back(selfBox ? "mine" : "theirs");
        words.push_back(random() % 2 ? "--standard" : "--house");
        const std::string s = scores(random);
        words.push_back("--scores");
        words.push_back(s.substr(9));
        if (!play.empty()) words.push_back("--play");
        for (const std::string& w : play) words.push_back(w);
        return words;
    }
}

}  // namespace

int main(int argc, char** argv) {
    int positions = 2000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--positions") == 0 && i + 1 < argc &&
            std::atoi(argv[i + 1]) > 0) {
            positions = std::atoi(argv[++i]);
        } else {
            std::fputs("usage: analyze-bench [--positions N]\n", stderr);
            return 2;
        }
    }
    std::mt19937 random(2027);
    using Clock = std::chrono::steady_clock;
    std::vector<double> keepMs;
    std::vector<double> playMs;
    long refused = 0;
    std::size_t sink = 0;
    for (int n = 0; n < positions; ++n) {
        for (bool keep : {true, false}) {
            const std::vector<std::string> words = keep ? keepWords(random) : playWords(random);
            std::string out;
            std::string err;
            const auto t0 = Clock::now();
            const int status = analyze::run(words, {}, out, err);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            if (status != 0) {
                ++refused;
                std::fputs(err.c_str(), stderr);
                continue;
            }
            sink += out.size();
            (keep ? keepMs : playMs).push_back(ms);
        }
    }
    const Times k = timesOf(keepMs);
    const Times p = timesOf(playMs);
    std::printf(
        "{\"keeps\":{\"n\":%zu,\"median_ms\":%.3f,\"p99_ms\":%.3f,\"max_ms\":%.3f},"
        "\"plays\":{\"n\":%zu,\"median_ms\":%.3f,\"p99_ms\":%.3f,\"max_ms\":%.3f},"
        "\"refused\":%ld,\"checksum\":%zu}\n",
        keepMs.size(), k.median, k.centile99, k.longest, playMs.size(), p.median, p.centile99,
        p.longest, refused, sink);
    return refused == 0 ? 0 : 1;
}
