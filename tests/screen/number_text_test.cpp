// The figures as the screen writes them: the sign's place and the right-aligned fields.
#include "screen/number_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace crib {
namespace {

TEST(NumberText, LeadingBlankForZeroAndAboveMinusSignBelow) {
    struct Case {
        int value;
        const char* text;
    };
    const Case cases[] = {{0, " 0"},  {7, " 7"},    {31, " 31"},   {121, " 121"},
                          {-1, "-1"}, {-15, "-15"}, {-120, "-120"}};
    for (const auto& c : cases) {
        EXPECT_EQ(numberText(c.value), c.text) << c.value;
        EXPECT_EQ(numberItem(c.value), std::string(c.text) + " ") << c.value;
    }
}

TEST(NumberText, RightAlignedFieldsEndTheFigureInTheLastColumnThenABlank) {
    struct Case {
        int value, width;
        const char* text;
    };
    const Case cases[] = {
        {0, 4, "   0 "},
        {7, 4, "   7 "},
        {15, 4, "  15 "},
        {121, 4, " 121 "},
        {-5, 4, "  -5 "},
        {-120, 4, "-120 "},
        {999, 4, " 999 "},
        // A number wider than its field is written whole, with no fill.
        {-1000, 4, "-1000 "},
        {12345, 4, " 12345 "},
        {7, 3, "  7 "},
        {31, 3, " 31 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rightAligned(c.value, c.width), c.text) << c.value << " width " << c.width;
}

}  // namespace
}  // namespace crib
