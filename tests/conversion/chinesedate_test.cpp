/*
 * Tests ChineseNumeralDate. It writes each digit of the year as a numeral with ○ for zero, and
 * writes months and days in the counted form with 十.
 */
#include "conversion/chinesedate.h"

#include <gtest/gtest.h>

// A month or day of ten or more is counted with 十: 10 becomes 十, 11 becomes 十一, 20 becomes 二十 and
// 25 becomes 二十五.
TEST(ChineseNumeralDate, WritesMonthsAndDaysWithTen)
{
    const std::pair<const char*, const char*> rows[] = {
        // clang-format off
        {"2024年1月1日", "二○二四年一月一日"},     {"2024年1月10日", "二○二四年一月十日"},
        {"2024年9月25日", "二○二四年九月二十五日"}, {"2024年10月5日", "二○二四年十月五日"},
        {"2024年10月10日", "二○二四年十月十日"},    {"2024年11月11日", "二○二四年十一月十一日"},
        {"2024年12月20日", "二○二四年十二月二十日"}, {"2024年3月31日", "二○二四年三月三十一日"},
        // clang-format on
        // The zeros of the year stay circles and no ten enters the year.
        {"2000年2月29日", "二○○○年二月二十九日"},
        {"2030年10月30日", "二○三○年十月三十日"},
    };
    for (const auto& [date, chinese] : rows)
        EXPECT_EQ(ChineseNumeralDate(QString::fromUtf8(date)), QString::fromUtf8(chinese)) << date;
}

// Texts too short to hold a date, or with no digit at all, must not throw. A lone "0" still
// becomes ○.
TEST(ChineseNumeralDate, ShortTextsDoNotBreakTheRules)
{
    for (const char* text : {"", "1", "12", "日"})
        EXPECT_NO_THROW(ChineseNumeralDate(QString::fromUtf8(text))) << text;
    EXPECT_EQ(ChineseNumeralDate(u"0"), QStringLiteral("○"));
}
