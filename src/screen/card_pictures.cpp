#include "screen/card_pictures.hpp"

#include <string>

#include "host/screen_model.hpp"
#include "rules/card.hpp"

namespace crib {

std::string suitMark(int suit) {
    std::string mark(emphasisOn);
    mark += suitLetter(suit);
    mark += emphasisOff;
    return mark;
}

namespace {

// Pip columns (inside columns 1 to 9) of lines 3 to 7 for ranks 1 to 10; 0 ends a list.
constexpr int kPips[11][5][3] = {
    {},
    {{}, {}, {5}, {}, {}},
    {{5}, {}, {}, {}, {5}},
    {{5}, {}, {5}, {}, {5}},
    {{3, 7}, {}, {}, {}, {3, 7}},
    {{3, 7}, {}, {5}, {}, {3, 7}},
    {{3, 7}, {}, {3, 7}, {}, {3, 7}},
    {{3, 7}, {}, {3, 5, 7}, {}, {3, 7}},
    {{3, 7}, {3, 7}, {}, {3, 7}, {3, 7}},
    {{3, 7}, {3, 7}, {5}, {3, 7}, {3, 7}},
    {{3, 7}, {3, 7}, {3, 7}, {3, 7}, {3, 7}},
};

// The nine inside columns of a picture line, before any control strings go in.
using Inside = std::array<char, 10>;  // index 1 to 9

Inside blankInside() {
    Inside in;
    in.fill(' ');
    return in;
}

std::string framed(const Inside& in, int from = 1, int to = 9) {
    std::string s(1, glyph::vertical);
    for (int c = from; c <= to; ++c) s += in[c];
    return s;
}

void fill(Inside& in, int from, int to, char ch) {
    for (int c = from; c <= to; ++c) in[c] = ch;
}

// A line with its nine inside columns and the right side.
std::string plainLine(const Inside& in) { return framed(in) + glyph::vertical; }

// A line whose inside columns from `from` to 8 stand in reverse.
std::string reversedFrom(const Inside& in, int from) {
    // With from = 3 this gives the side and columns 1 and 2, then 3 to 8 in reverse, then column 9
    // and the right side: 11 columns. Blanks in reverse show as filled cells, which kingLine
    // relies on.
    std::string s = framed(in, 1, from - 1);
    s += reverseOn;
    for (int c = from; c <= 8; ++c) s += in[c];
    s += reverseOff;
    s += in[9];
    return s + glyph::vertical;
}

std::string pipLine(int line, int suit, int rank) {
    Inside in = blankInside();
    for (int c : kPips[rank][line - 3])
        if (c != 0) in[c] = glyph::suit(suit);
    return plainLine(in);
}

// The jack: a hook.
std::string jackLine(int line) {
    Inside in = blankInside();
    switch (line) {
        case 3:
            fill(in, 3, 7, glyph::solid);
            break;
        case 7:
            fill(in, 3, 5, glyph::solid);
            break;
        default:
            in[5] = glyph::solid;
            break;
    }
    return plainLine(in);
}

// The queen: a ring with a tail.
std::string queenLine(int line) {
    Inside in = blankInside();
    switch (line) {
        case 3:
        case 7:
            fill(in, 3, 7, glyph::solid);
            break;
        case 6:
            in[3] = glyph::solid;
            in[5] = glyph::queenTailLeft;
            in[6] = glyph::crownLeft;
            in[7] = glyph::solid;
            break;
        default:
            in[3] = glyph::solid;
            in[7] = glyph::solid;
            break;
    }
    return plainLine(in);
}

// The king: a crown over a band of five suit symbols in reverse.
std::string kingLine(int line, int suit) {
    Inside in = blankInside();
    switch (line) {
        case 3:
            in[5] = glyph::crownTip;
            break;
        case 4:
            in[2] = glyph::crownLeft;
            in[4] = glyph::crownRight;
            in[5] = glyph::solid;
            in[6] = glyph::crownLeft;
            in[8] = glyph::crownRight;
            break;
        case 5:
            in[2] = glyph::solid;
            fill(in, 3, 7, glyph::suit(suit));
            return reversedFrom(in, 3);
        case 6:
            // The array is still all blanks here; reversing columns 2 to 8 alone makes the solid
            // bar.
            return reversedFrom(in, 2);
        default:
            break;
    }
    return plainLine(in);
}

// Lines 3 to 7 of a picture.
std::string insideLine(int line, int suit, int rank) {
    switch (rank) {
        case 11:
            return jackLine(line);
        case 12:
            return queenLine(line);
        case 13:
            return kingLine(line, suit);
        default:
            return pipLine(line, suit, rank);
    }
}

std::string pictureLine(int line, int suit, int rank) {
    const std::string edge(9, glyph::horizontal);
    const std::string corner = rankName(rank) + suitMark(suit);
    // Chosen by rank and not from corner.size(), which would also count the control bytes that
    // take no column. Rank 10 gives up one blank for its second digit, keeping the right side in
    // column 11.
    const std::string pad(rank == 10 ? 6 : 7, ' ');
    switch (line) {
        case 1:
            return glyph::topLeft + edge + glyph::topRight;
        case 2:
            return glyph::vertical + corner + pad + glyph::vertical;
        case 8:
            return glyph::vertical + pad + corner + glyph::vertical;
        case 9:
            return glyph::bottomLeft + edge + glyph::bottomRight;
        default:
            return insideLine(line, suit, rank);
    }
}

}  // namespace

const std::string& CardPictures::line(int line, int suit, int rank) const {
    // Suits lie in blocks of 13: suit 2, rank 1 is slot 13 and suit 4, rank 13 is slot 51, the
    // last.
    auto& picture = pictures_[(suit - 1) * 13 + (rank - 1)];
    if (!picture) {
        // The slot is filled only once all nine lines exist and is not replaced afterwards, so a
        // returned reference stays valid as long as this object lives.
        auto built = std::make_unique<Picture>();
        for (int l = 1; l <= 9; ++l) (*built)[l - 1] = pictureLine(l, suit, rank);
        picture = std::move(built);
    }
    return (*picture)[line - 1];
}

}  // namespace crib
