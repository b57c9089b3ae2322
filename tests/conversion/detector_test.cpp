/*
 * Tests how DetectTextEncoding settles on a verdict from the text and the caption already in the
 * pane. Each row builds its text from code page 936 bytes with held(), passes a pane caption, and
 * expects one EncodingCaption value. The rows check which second bytes and first bytes tip the
 * verdict and when the pane's caption survives. A second test checks that only the first 200
 * characters are read.
 */
#include "conversion/codepage.h"
#include "conversion/detector.h"

#include <gtest/gtest.h>

namespace {

// Each int is cut to one char before decoding, so the text holds the characters the document would
// show for those bytes.
QString held(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(static_cast<char>(v));
    return Cp936::decode(b);
}

} // namespace

TEST(DetectTextEncoding, Verdicts)
{
    using namespace EncodingCaption;
    // The empty caption, passed as the pane for rows that start with no verdict.
    const QString blank;
    struct Row {
        const char* what;
        QString source, pane, expected;
    };
    // A low first byte such as 丂's 81 gives Gbk even over a Big5 pane, while plain ASCII leaves a
    // non-empty pane as it was.
    const Row rows[] = {
        {"BIG5: second bytes of both kinds", held({0xA4, 0xA4, 0xA4, 0x40}), blank, Big5},
        {"GBK繁: second byte 0x80", held({0x82, 0x80}), blank, GbkTraditional},
        {"GBK繁: second byte 0x9F under a high lead", QStringLiteral("中") + held({0xB0, 0x9F}), blank, GbkTraditional},
        {"GBK: low lead, scan stops there", QStringLiteral("丂") + held({0xA4, 0x40, 0xA4, 0xA4}), blank, Gbk},
        {"GBK: low lead replaces any caption", QStringLiteral("丂"), Big5, Gbk},
        {"GB: GB2312 codes only", QStringLiteral("中文 text"), blank, Gb},
        {"GB: BIG5 codes with high second bytes only", held({0xA4, 0xA4, 0xA4, 0xE5}), blank, Gb},
        {"GB over any caption", QStringLiteral("中文"), Big5, Gb},
        {"no double-byte character, blank pane", QStringLiteral("abc"), blank, Uncertain},
        {"no double-byte character keeps the caption", QStringLiteral("abc"), Big5, Big5},
        {"empty text, blank pane", QString(), blank, Uncertain},
        {"lead 0xA0 sets neither lead flag", held({0xA0, 0xA1}), blank, Uncertain},
        {"second byte 0xA0 is GBK-only but not low", held({0xB0, 0xA0}), blank, Gbk},
        {"second byte 0xA0 after GB2312 codes", QStringLiteral("中") + held({0xB0, 0xA0}), blank, Gb},
        {"second byte 0x7E is low, not GBK-only", held({0xB0, 0x7E}), blank, Uncertain},
        {"low and high second bytes without GBK-only", held({0xB0, 0x7E}) + QStringLiteral("中"), blank, Big5},
        {"characters code page 936 cannot write are passed over", QStringLiteral("한😀"), blank, Uncertain},
    };
    // The row's label is printed on failure, so the failing row can be told apart.
    for (const Row& r : rows)
        EXPECT_EQ(DetectTextEncoding(r.source, r.pane), r.expected) << r.what;
}

TEST(DetectTextEncoding, ReadsOnlyTheFirst200Characters)
{
    const QString gbkOnly = QStringLiteral("丂");
    // 199 'a' put 丂 at character 200, still read; one more 'a' pushes it to 201, past the limit,
    // and the verdict falls back to Uncertain.
    EXPECT_EQ(DetectTextEncoding(QString(199, u'a') + gbkOnly, {}), EncodingCaption::Gbk);
    EXPECT_EQ(DetectTextEncoding(QString(200, u'a') + gbkOnly, {}), EncodingCaption::Uncertain);
    // A double-byte character counts as one character, not two bytes.
    EXPECT_EQ(DetectTextEncoding(QString(199, u'中') + gbkOnly, {}), EncodingCaption::Gbk);
}
