#include "benchtexts.h"

#include "platform/core/codepage.h"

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
                l += QChar(Cp936::charOf(static_cast<std::uint16_t>((0xB0 + next / 94 % 40) << 8 | (0xA1 + next % 94))));
            l += QStringLiteral("  Hello, world 1+1=2 ~ ok  \r\n");
            bytes += Cp936::encode(l).size();
            t += l;
        }
        return t;
    }();
    return text;
}
