#include "benchtexts.h"

#include "conversion/codepage.h"

#include <random>

const QString& TenMegabyteChineseLines()
{
    static const QString text = [] {
        constexpr int Lines = 100'000;
        constexpr int CharactersPerLine = 48;
        QString result;
        result.reserve(Lines * (CharactersPerLine + 2));
        std::mt19937 random(7);
        std::uniform_int_distribution<int> row(0xB0, 0xD7), cell(0xA1, 0xFE);
        for (int line = 0; line < Lines; ++line) {
            for (int i = 0; i < CharactersPerLine; ++i)
                result += QChar(Cp936::charOf(std::uint16_t(row(random) << 8 | cell(random))));
            result += QStringLiteral("\r\n");
        }
        return result;
    }();
    return text;
}

const QString& TenMegabyteMixedText()
{
    static const QString text = [] {
        constexpr qsizetype TextBytes = 10 * 1000 * 1000;
        QString t;
        qsizetype bytes = 0;
        int next = 0;
        for (int line = 0; bytes < TextBytes; ++line) {
            QString l = line % 5 == 0 ? QStringLiteral("\u3000\u3000") : QString();
            for (int i = 0; i < 36; ++i, ++next)
                l += QChar(
                    Cp936::charOf(static_cast<std::uint16_t>((0xB0 + next / 94 % 40) << 8 | (0xA1 + next % 94))));
            l += QStringLiteral("  Hello, world 1+1=2 ~ ok  \r\n");
            bytes += Cp936::encode(l).size();
            t += l;
        }
        return t;
    }();
    return text;
}

const QByteArray& TenMegabyteRtf()
{
    static const QByteArray rtf = [] {
        const QByteArray chinese = "\\'d6\\'d0\\'ce\\'c4\\'ce\\'c4\\'b1\\'be\\'b2\\'e2\\'ca\\'d4"; // 中文文本测试
        QByteArray out
            = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"
              "{\\f1\\fnil\\fcharset0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}\\viewkind4\\uc1\\pard\\f0\\fs21 ";
        out.reserve(12'000'000);
        for (int i = 0; i < 100'000; ++i) {
            if (i % 10 == 0)
                out += "{\\b\\cf1 " + chinese + "}";
            if (i % 25 == 0)
                out += "\\qc ";
            out += chinese + " abc " + chinese;
            if (i % 7 == 0)
                out += "{\\f1\\fs28\\i Latin}";
            out += "\\par\r\n";
            if (i % 25 == 0)
                out += "\\pard ";
        }
        return out + "}";
    }();
    return rtf;
}

QString OneParagraph(int characters)
{
    const QString common = QStringLiteral(
        "的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说");
    QString text;
    text.reserve(characters);
    for (int i = 0; text.size() < characters; ++i)
        text += i % 37 == 36 ? QChar(u'，') : common[(i * 7) % common.size()];
    return text;
}
