#pragma once
// crib --analyze: the strong computer's figures for a position a player writes on the command
// line, the same as the game's hints give at the table, and no game started.
//
// A keep: six cards and who owns the box, e.g.
//   crib --analyze 5H 5S JD 4C 6D KS --box mine [--scores 100-110]
// gives every keep with its hand, box and play values and its total, best first; with the end
// in reach, each keep's chance to win too.
// A card in the play: the cards still held, the turn-up, and the cards played so far in order
// with the goes, e.g.
//   crib --analyze 5H 4C --turn-up 3C --play KD 5S 9H go --box theirs [--discards 6D KS]
// gives every card that fits with its margin over the rest of the play, or near the end its
// chance to win. The players take turns, the one without the box first; a player who has said
// go, or holds no card, goes again without being written.

#include <string>
#include <vector>

#include "record/settings.hpp"
#include "rules/strong.hpp"

namespace crib::analyze {

struct Request {
    TableView view;
    bool keep = false;  // six cards to keep four of; else a card to play
    bool json = false;
};

struct Parsed {
    Request request;
    std::string error;  // empty when the position was understood
};

// Reads the words after --analyze. `defaults` gives the rules and the length where the words
// say nothing (the player's config).
Parsed parseRequest(const std::vector<std::string>& args, const GameSettings& defaults);

// The figures as a plain table, or as one JSON object with --json.
std::string answer(const Request& request);

// The whole action: the answer on `out`, or the error and how to write a position on `err`.
// Returns the exit status: 0, or 2 for a position not understood.
int run(const std::vector<std::string>& args, const GameSettings& defaults, std::string& out,
        std::string& err);

extern const char* const kUsage;

}  // namespace crib::analyze
