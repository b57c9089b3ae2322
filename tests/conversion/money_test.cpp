/*
 * Checks AmountToChineseUpper, which turns an amount written in digits into Chinese
 * capital-numeral words, against tables of texts. Each AmountTest row pairs a text with the exact
 * words it must give, and RefusedAmountTest lists texts that must give std::nullopt. The accepted
 * rows cover full-width digits and points, currency marks and units around the number, separators
 * and spaces inside it, and decimals past the fen, which are cut off rather than rounded (1.999
 * gives 壹元玖角玖分). CaseName names each generated case.
 */
#include "conversion/money.h"
#include "support/casenames.h"

#include <gtest/gtest.h>

namespace {

// One case: the text as typed and the words expected. Both are UTF-16 literals, so the Chinese and
// full-width rows need no escapes.
struct AmountRow {
    const char16_t* amount;
    const char16_t* words;
};

class AmountTest : public testing::TestWithParam<AmountRow> {};

TEST_P(AmountTest, GivesTheWords)
{
    EXPECT_EQ(AmountToChineseUpper(QString::fromUtf16(GetParam().amount)), QString::fromUtf16(GetParam().words));
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, AmountTest,
    testing::Values(
        AmountRow{u"1005", u"壹仟零伍元整"}, AmountRow{u"10.05", u"壹拾元零伍分"}, AmountRow{u"100000000", u"壹亿元整"},
        AmountRow{u"100010001", u"壹亿零壹万零壹元整"}, AmountRow{u"105000", u"壹拾万零伍仟元整"},
        AmountRow{u"1000000000000", u"壹兆元整"}, AmountRow{u"1000100000000", u"壹兆零壹亿元整"},
        AmountRow{u"1,234.567元", u"壹仟贰佰叁拾肆元伍角陆分"}, AmountRow{u"０１００", u"壹佰元整"},
        AmountRow{u"20.5", u"贰拾元伍角"}, AmountRow{u"10.50", u"壹拾元伍角"}, AmountRow{u"1000000.00", u"壹佰万元"},
        AmountRow{u"1.999", u"壹元玖角玖分"}, AmountRow{u"0.5", u"伍角"}, AmountRow{u"00.5", u"伍角"},
        AmountRow{u"0.05", u"零伍分"}, AmountRow{u".75", u"柒角伍分"}, AmountRow{u"3.", u"叁元整"},
        AmountRow{u"１２．５", u"壹拾贰元伍角"},
        AmountRow{u"1234567890123456", u"壹仟贰佰叁拾肆兆伍仟陆佰柒拾捌亿玖仟零壹拾贰万叁仟肆佰伍拾陆元整"},
        AmountRow{u"0000000000000000001", u"壹元整"}, AmountRow{u"+12", u"壹拾贰元整"}, AmountRow{u"＋0.5", u"伍角"},
        AmountRow{u"￥100", u"壹佰元整"}, AmountRow{u"5000yuan", u"伍仟元整"}, AmountRow{u"RMB 1 000.5", u"壹仟元伍角"},
        AmountRow{u"１，２３４\u3000元", u"壹仟贰佰叁拾肆元整"}, AmountRow{u"1\u00a0000,000", u"壹佰万元整"}),
    CaseName());

// Every way of writing nothing gives 零元整 rather than being refused, including a fraction below one
// fen such as 0.001.
INSTANTIATE_TEST_SUITE_P(Zero, AmountTest,
                         testing::Values(AmountRow{u"0", u"零元整"}, AmountRow{u"000", u"零元整"},
                                         AmountRow{u"0.0", u"零元整"}, AmountRow{u"0.00", u"零元整"},
                                         AmountRow{u"0.001", u"零元整"}, AmountRow{u"０元", u"零元整"}),
                         CaseName());

class RefusedAmountTest : public testing::TestWithParam<const char16_t*> {};

TEST_P(RefusedAmountTest, GiveNothing)
{
    EXPECT_EQ(AmountToChineseUpper(QString::fromUtf16(GetParam())), std::nullopt);
}

// Refused here: a minus sign in each of its forms, a sign after the number, a second point of
// either width, seventeen digits where sixteen still pass, text with no digits, a lone point, and
// empty text.
INSTANTIATE_TEST_SUITE_P(Amounts, RefusedAmountTest,
                         testing::Values(u"-5", u"\u22125", u"－5", u"5元-", u"1.2.3", u"1.2．3", u"12345678901234567",
                                         u"abc", u".", u""),
                         CaseName());

// Anything between two digits but digits, the point, thousands separators before the point and
// spaces: the text would read as another amount than the one written.
INSTANTIATE_TEST_SUITE_P(BetweenDigits, RefusedAmountTest,
                         testing::Values(u"1O00", u"2,00O.50", u"1e5", u"12元3", u"1+2", u"1\t000", u"1\r\n2",
                                         u"1.234,5", u"1\uFFFC2"),
                         CaseName());

} // namespace
