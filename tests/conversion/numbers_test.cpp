/*
 * Pins down the Numbers helpers. It covers reading the number a text begins with, parsing a whole
 * number that throws AppError on bad input, rounding halves to even, millimetre, twip and pixel
 * conversions, and writing a double the way it is shown.
 */
#include "conversion/apperror.h"
#include "conversion/numbers.h"

#include <gtest/gtest.h>

TEST(Numbers, LeadingNumberOfAText)
{
    struct Row {
        const char16_t* text;
        double value;
    };
    // Reading stops where the number can go no further, and no number at all gives 0. Spaces
    // inside are skipped (1 2 3 gives 123), &H and &o mark hexadecimal and octal, and D acts as an
    // exponent (2D1 is 20).
    const Row rows[] = {
        // clang-format off
        {u"12abc", 12}, {u"  10.5", 10.5}, {u"1 2 3", 123}, {u"-3.5e2x", -350},
        {u"2D1", 20}, {u"&H1F", 31}, {u"&o17", 15}, {u"1.2.3", 1.2}, {u"五号", 0},
        {u"", 0}, {u".5", 0.5}, {u"+7", 7}, {u"1e", 1}, {u"\t\n4", 4},
        // clang-format on
    };
    for (const Row& r : rows)
        EXPECT_DOUBLE_EQ(Numbers::leadingNumber(r.text), r.value) << QString::fromUtf16(r.text).toStdString();
}

TEST(Numbers, WholeNumberOfAText)
{
    EXPECT_EQ(Numbers::wholeNumber(u" 42 "), 42);
    // The fraction rounds half to even: 2.5 gives 2, while 3.5 gives 4.
    EXPECT_EQ(Numbers::wholeNumber(u"2.5"), 2);
    EXPECT_EQ(Numbers::wholeNumber(u"3.5"), 4);
    EXPECT_EQ(Numbers::wholeNumber(u"-7"), -7);
    for (const char16_t* bad : {u"", u"12a", u"abc", u"99999999999"})
        EXPECT_THROW(Numbers::wholeNumber(bad), AppError) << QString::fromUtf16(bad).toStdString();
}

TEST(Numbers, HalvesRoundToEven)
{
    EXPECT_EQ(Numbers::roundHalfEven(0.5), 0);
    EXPECT_EQ(Numbers::roundHalfEven(1.5), 2);
    EXPECT_EQ(Numbers::roundHalfEven(2.5), 2);
    EXPECT_EQ(Numbers::roundHalfEven(-2.5), -2);
    EXPECT_EQ(Numbers::roundHalfEven(2.6), 3);
}

TEST(Numbers, MillimetresToTwipsRoundDown)
{
    struct Row {
        int mm, twips;
    };
    // A millimetre is 1440/25.4, about 56.69 twips. Results go down toward minus infinity, so 5
    // gives 283 from 283.46 while -5 gives -284 from -283.46, and they are held within the 32-bit
    // range.
    for (Row r : {Row{1, 56},
                  {3, 170},
                  {5, 283},
                  {10, 567},
                  {25, 1417},
                  {210, 11907},
                  {297, 16839},
                  {-5, -284},
                  {0, 0},
                  {99999999, 2147483647},
                  {INT32_MIN, INT32_MIN}}) // beyond 32 bits: the nearest end
        EXPECT_EQ(Numbers::mmToTwips(r.mm), r.twips) << r.mm;
}

TEST(Numbers, TwipsAndPixels)
{
    // An inch is 1440 twips, so at 96 pixels per inch one pixel is 15 twips.
    EXPECT_EQ(Numbers::twipsToPixels(1440, 96), 96);
    EXPECT_EQ(Numbers::twipsToPixels(15, 96), 1);
    EXPECT_DOUBLE_EQ(Numbers::pixelsToTwips(1, 96), 15);
}

TEST(Numbers, FormatWritesNumbersLikeTheBoxesShowThem)
{
    EXPECT_EQ(Numbers::format(2), "2");
    EXPECT_EQ(Numbers::format(-1), "-1");
    EXPECT_EQ(Numbers::format(0.5), "0.5");
    EXPECT_EQ(Numbers::format(10.5), "10.5");
    EXPECT_EQ(Numbers::format(1.0 / 3), "0.333333333333333");
}
