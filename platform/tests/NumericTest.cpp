/*
 * Checks that Numeric rounds halves to the even neighbour, and that of its 16-bit conversions
 * toInt16 throws when out of range while clampToInt16 stops at the nearer limit.
 */
#include "AppError.h"
#include "Numeric.h"

#include <gtest/gtest.h>

TEST(Numeric, RoundsHalvesToEven)
{
    const std::pair<double, double> cases[] = {
        {186.5, 186}, {37.5, 38}, {8.25, 8}, {10.5, 10}, {2.5, 2}, {3.5, 4},
        {-2.5, -2}, {-3.5, -4}, {0.49, 0}, {1.51, 2},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(Numeric::roundHalfEven(in), out) << in;
}

TEST(Numeric, SixteenBitConversionOverflows)
{
    EXPECT_EQ(Numeric::toInt16(32767.4), 32767);
    EXPECT_EQ(Numeric::toInt16(-32768), -32768);
    // Rounds to 32768, one past the largest value; 32767.4 above still rounds down into range.
    EXPECT_THROW(Numeric::toInt16(32767.6), AppError);
    EXPECT_EQ(Numeric::clampToInt16(100000), 32767);
    EXPECT_EQ(Numeric::clampToInt16(-100000), -32768);
}
