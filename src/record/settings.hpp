#pragma once
// What the player can set, and the one table of it. The terms of a game are fixed when it
// starts and kept with it: the rules, the score that wins, how the computer keeps its cards and
// how well it plays. The hints and the pace are the session's: the player's choice each time,
// for a resumed game too.
//
// Every reader and writer of a setting goes through the table below: the config file, the
// command line, the journal's header and its set records, the results line, --stats and
// --review. A new setting is a member of GameSettings with its default, and a row.

#include <array>
#include <bitset>
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

#include "host/pace.hpp"
#include "rules/level.hpp"
#include "rules/rule_set.hpp"

namespace crib {

inline constexpr int kLongGame = 121;
inline constexpr int kShortGame = 61;

// What a game is played to, by which rules, and what the player asked of it. The defaults are
// the game as it has always played.
struct GameSettings {
    RuleSet rules = RuleSet::House;
    // The score that wins: 121, the first hole past the second lap, or 61 for the short game,
    // one lap of the board.
    int winningScore = kLongGame;
    // The computer keeps the four cards of best value without a look at the turn-up.
    bool fairKeep = false;
    // The '?' key at the discards and in the play tells the best keep and a card to play.
    bool hints = false;
    // How well the computer plays.
    Level level = Level::Normal;
    // At the strong level, which strong computer: a game's journal names the stronger one; one
    // that names none was begun with the first. Not a row of the table below: the journal's
    // header alone keeps it.
    StrongEngine strongEngine = StrongEngine::First;
    // How long the waits last: the host's business, never the flow's.
    Pace pace = Pace::Normal;

    bool standard() const { return rules == RuleSet::Standard; }
};

// Whose a setting is: a term of the game, kept with it, or the player's for the session.
enum class SettingScope { Game, Session };

// One setting: its name (the config file's key, the journal's option and set name, and where
// the results keep it, their key), its values as text, and the member of GameSettings each
// stands for. Its default is that member's own.
struct Setting {
    static constexpr std::size_t kMostValues = 4;

    std::string_view name;
    SettingScope scope = SettingScope::Game;
    // The journal's header names the setting at its default too; else only when it is not
    // the default (the level, which came later: a header of a game at the normal level reads
    // as it always did).
    bool headerAtDefault = true;
    std::array<std::string_view, kMostValues> values{};
    std::size_t count = 0;
    // The value of the setting in `s`, as an index into values; count when it is none of them.
    std::size_t (*indexIn)(const GameSettings& s) = nullptr;
    void (*setIndex)(GameSettings& s, std::size_t index) = nullptr;

    // The setting's value in `s` as text; "" when it is none of the values.
    std::string_view text(const GameSettings& s) const {
        const std::size_t i = indexIn(s);
        return i < count ? values[i] : std::string_view();
    }
    // Sets it in `s` from its text; false, and `s` as it was, when the text is none of the
    // values.
    bool read(GameSettings& s, std::string_view text) const {
        for (std::size_t i = 0; i < count; ++i)
            if (values[i] == text) {
                setIndex(s, i);
                return true;
            }
        return false;
    }
    std::string_view byDefault() const { return text(GameSettings{}); }
    bool isDefault(const GameSettings& s) const { return indexIn(s) == indexIn(GameSettings{}); }
    bool same(const GameSettings& a, const GameSettings& b) const {
        return indexIn(a) == indexIn(b);
    }
    // This setting of `from` in `to`, the others of `to` as they were.
    void copy(GameSettings& to, const GameSettings& from) const {
        if (const std::size_t i = indexIn(from); i < count) setIndex(to, i);
    }
    // The values for a message: "house or standard", "slow, normal or fast"; or joined by
    // `separator` ("slow|normal|fast").
    std::string valuesText(std::string_view separator = {}) const;
};

namespace detail {
// A row whose values are `Values...` of the member, written as `texts...`, in that order.
template <auto Member, auto... Values>
struct SettingValues {
    static std::size_t indexIn(const GameSettings& s) {
        std::size_t i = 0;
        for (const auto v : {Values...}) {
            if (s.*Member == v) break;
            ++i;
        }
        return i;
    }
    static void setIndex(GameSettings& s, std::size_t index) {
        std::size_t i = 0;
        ((i++ == index ? (void)(s.*Member = Values) : (void)0), ...);
    }
};
}  // namespace detail

// A row: its name, and the values of the member as text, in the order `Values...` gives them.
template <auto Member, auto... Values>
constexpr Setting settingRow(SettingScope scope, std::string_view name,
                             std::convertible_to<std::string_view> auto... texts) {
    static_assert(sizeof...(Values) == sizeof...(texts), "a text for each value");
    static_assert(sizeof...(Values) <= Setting::kMostValues);
    using Row = detail::SettingValues<Member, Values...>;
    Setting row;
    row.name = name;
    row.scope = scope;
    row.values = {std::string_view(texts)...};
    row.count = sizeof...(Values);
    row.indexIn = &Row::indexIn;
    row.setIndex = &Row::setIndex;
    return row;
}
template <auto Member, auto... Values>
constexpr Setting term(std::string_view name, auto... texts) {
    return settingRow<Member, Values...>(SettingScope::Game, name, texts...);
}
template <auto Member, auto... Values>
constexpr Setting session(std::string_view name, auto... texts) {
    return settingRow<Member, Values...>(SettingScope::Session, name, texts...);
}
// The journal's header names it only when it is not the default.
constexpr Setting headerOnlyOffDefault(Setting row) {
    row.headerAtDefault = false;
    return row;
}

// The settings, in the order the journal's header names them.
inline constexpr Setting kSettings[] = {
    term<&GameSettings::rules, RuleSet::House, RuleSet::Standard>("rules", "house", "standard"),
    term<&GameSettings::winningScore, kLongGame, kShortGame>("length", "121", "61"),
    term<&GameSettings::fairKeep, false, true>("keep", "turn-up", "fair"),
    session<&GameSettings::hints, true, false>("hints", "on", "off"),
    session<&GameSettings::pace, Pace::Slow, Pace::Normal, Pace::Fast>("pace", "slow", "normal",
                                                                       "fast"),
    headerOnlyOffDefault(
        term<&GameSettings::level, Level::Normal, Level::Strong>("level", "normal", "strong")),
};
inline constexpr std::size_t kSettingCount = std::size(kSettings);

// The row of a name; nullptr for a name that is no setting.
const Setting* findSetting(std::string_view name);
// The row of a name the code itself gives, which is one.
const Setting& setting(std::string_view name);
// The place of a row in kSettings.
std::size_t indexOf(const Setting& row);

// A set of settings, by their place in kSettings.
using SettingSet = std::bitset<kSettingCount>;

}  // namespace crib
