#include "conversion/codepage.h"
#include "support/commandtest.h"

namespace {

// Characters whose first traditional form BIG5 lacks (爲 啓 衆 羣 牀 峯 僞), and 钜, which BIG5
// writes as 鉅: simplified, in those traditional forms, and in the forms BIG5 has.
const QString Simplified = QStringLiteral("为启众群床峰伪钜");
const QString Traditional = QStringLiteral("爲啓衆羣牀峯僞鉅");
const QString InBig5 = QStringLiteral("為啟眾群床峰偽鉅");

QByteArray big5Bytes(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const std::uint16_t code = Cp950::codeOf(c.unicode());
        bytes.append(char(code >> 8)).append(char(code & 0xFF));
    }
    return bytes;
}

class Big5RowsTest : public CommandTest {};

} // namespace

TEST_F(Big5RowsTest, EveryRowReachesBig5AndComesBackByteForByte)
{
    const QByteArray expected = big5Bytes(InBig5);
    for (ToolId tool : {ToolId::GbkSimplifiedToBig5, ToolId::GbkTraditionalToBig5}) {
        for (const QString& text : {Simplified, Traditional, InBig5}) {
            for (qsizetype i = 0; i < text.size(); ++i) {
                doc().setText(text.mid(i, 1));
                run(tool);
                EXPECT_EQ(Cp936::encode(doc().Text()), expected.mid(2 * i, 2))
                    << tool << ' ' << text.mid(i, 1).toStdString();
                run(ToolId::RestoreConversion);
                EXPECT_EQ(Cp936::encode(doc().Text()), Cp936::encode(text.mid(i, 1))) << tool;
            }
            doc().setText(text);
            run(tool);
            EXPECT_EQ(Cp936::encode(doc().Text()), expected) << tool << ' ' << text.toStdString();
            run(ToolId::RestoreConversion);
            EXPECT_EQ(Cp936::encode(doc().Text()), Cp936::encode(text)) << tool;
        }
    }
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.texts().join(u' ').toStdString();
}
