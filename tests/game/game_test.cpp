// The game's word on saving: a mark beside the message frame from the first move that is not
// kept until saving works again, and the reason as the next message, with what to do.
#include "game/game.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_reading.hpp"
#include "support/scripted_host.hpp"
#include "support/scripted_user.hpp"

namespace crib {
namespace {

// A scripted host whose moves are not kept from the key `from` (counted from 1) until the
// key `to`.
class SavingFails : public test::ScriptedHost {
  public:
    SavingFails(long from, long to, Saving trouble) : from_(from), to_(to), trouble_(trouble) {}
    Saving saving() const override {
        return keysRead() >= from_ && keysRead() < to_ ? trouble_ : Saving::kept;
    }

  private:
    long from_, to_;
    Saving trouble_;
};

// What the screen showed as each key was asked for.
struct Asked {
    std::string mark;     // row 20 from column 74
    std::string note;     // rows 21 and 22 from column 74
    std::size_t written;  // the bytes written before it
};

struct Played {
    std::vector<Asked> asked;  // asked[n]: as the key n + 1 was asked for
    std::string output;
};

Played play(SavingFails& host, bool hints, long keys) {
    GameSettings settings;
    settings.hints = hints;
    test::ScriptedUser user(5);
    Played played;
    host.onKey = [&](test::ScriptedHost& h) {
        const auto& s = h.screen();
        played.asked.push_back(
            {s.text(20, 74, 5), s.text(21, 74, 5) + s.text(22, 74, 5), h.output().size()});
        return static_cast<long>(played.asked.size()) > keys ? -1 : user.nextKey(h);
    };
    Game game(host, settings);
    try {
        game.run();
    } catch (const InputEnded&) {
    } catch (const GameOver&) {
    }
    played.output = host.output();
    return played;
}

// The messages written between the two offsets of the output, in order.
std::vector<std::string> messagesBetween(const std::string& out, std::size_t from, std::size_t to) {
    std::vector<std::string> texts;
    for (const std::string& t : test::writesAt(out.substr(from, to - from), 21, 3))
        texts.push_back(test::trimRight(t));
    return texts;
}

TEST(GameSaving, TheMarkStandsWhileMovesAreNotKeptAndTheNextMessageSaysWhy) {
    struct Case {
        Saving trouble;
        bool hints;
        const char* why;
    };
    const Case cases[] = {
        {Saving::diskFull, false, "GAME NOT SAVED: THE DISK IS FULL - FREE SOME SPACE"},
        {Saving::notWritable, true, "GAME NOT SAVED: ITS FILE IS READ-ONLY - MAKE IT WRITABLE"},
        {Saving::deviceError, false, "GAME NOT SAVED: THE DISK REPORTS AN ERROR - CHECK THE DISK"},
        {Saving::sizeLimit, true, "GAME NOT SAVED: ITS FILE HAS REACHED A SIZE LIMIT"},
        {Saving::failed, false, "GAME NOT SAVED - THE REASON IS SHOWN WHEN THE GAME ENDS"},
    };
    constexpr long kFrom = 4, kTo = 30, kKeys = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_LE(std::string(c.why).size(), 69u) << "the message line's width";
        SavingFails host(kFrom, kTo, c.trouble);
        const Played p = play(host, c.hints, kKeys);
        ASSERT_GT(p.asked.size(), static_cast<std::size_t>(kKeys));
        const std::string note = c.hints ? "HINTSKEY ?" : std::string(10, ' ');
        for (std::size_t n = 0; n < p.asked.size(); ++n) {
            SCOPED_TRACE("key " + std::to_string(n + 1));
            // Key n + 1 is asked for after n keys were taken.
            const bool failing = static_cast<long>(n) >= kFrom && static_cast<long>(n) < kTo;
            EXPECT_EQ(p.asked[n].mark, failing ? "SAVE!" : "     ");
            EXPECT_EQ(p.asked[n].note, note) << "the hints' note is never covered";
        }
        // Said once, as the first message after the key that was not kept.
        const auto during =
            messagesBetween(p.output, p.asked[kFrom - 1].written, p.asked[kTo - 1].written);
        ASSERT_FALSE(during.empty());
        EXPECT_EQ(during.front(), c.why);
        EXPECT_EQ(std::count(during.begin(), during.end(), c.why), 1);
        const auto before = messagesBetween(p.output, 0, p.asked[kFrom - 1].written);
        const auto after = messagesBetween(p.output, p.asked[kTo - 1].written, p.output.size());
        EXPECT_EQ(std::count(before.begin(), before.end(), c.why), 0);
        EXPECT_EQ(std::count(after.begin(), after.end(), c.why), 0);
    }
}

// The reason is shown with a pause to read it, and the game goes on as it would have: the
// same keys, the same messages after it.
TEST(GameSaving, TheReasonIsAMessageOfItsOwnAndTheGameGoesOnAsBefore) {
    SavingFails kept(1000, 1000, Saving::kept);
    SavingFails full(4, 30, Saving::diskFull);
    const Played a = play(kept, false, 60);
    const Played b = play(full, false, 60);
    std::vector<std::string> withoutWhy = test::messageTexts(full);
    std::erase(withoutWhy, "GAME NOT SAVED: THE DISK IS FULL - FREE SOME SPACE");
    EXPECT_EQ(withoutWhy, test::messageTexts(kept));
    EXPECT_EQ(test::pauseAfter(full, "GAME NOT SAVED: THE DISK IS FULL - FREE SOME SPACE"), 2250);
    EXPECT_EQ(b.asked.size(), a.asked.size());
}

}  // namespace
}  // namespace crib
