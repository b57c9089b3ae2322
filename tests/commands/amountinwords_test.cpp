// 转人民币大写 in the window: a selection whose digits are not one number is refused and stays as it
// was; a currency word after the number is read past.
#include "support/mainwindowtest.h"

namespace {

class AmountInWordsTest : public OpenWindowTest {};

} // namespace

TEST_F(AmountInWordsTest, ALetterAmongTheDigitsIsRefusedAndACurrencyWordIsNot)
{
    const QString refused = QStringLiteral("支票金额：1O00元");
    doc().setText(refused);
    select(5, 4);
    click(ToolId::AmountInWords);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("刷黑的文本不是金额，不能转换!")});
    EXPECT_EQ(doc().Text(), refused);

    prompts.messages.clear();
    doc().setText(QStringLiteral("支票金额：1,000元"));
    select(5, 6);
    click(ToolId::AmountInWords);
    EXPECT_EQ(prompts.texts(), QStringList());
    EXPECT_EQ(doc().Text(), QStringLiteral("支票金额：壹仟元整"));
}
