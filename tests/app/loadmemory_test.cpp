// How much memory an open may take. Each open runs in a process of its own (open_child, built from
// tests/children/open_child.cpp) whose address space is bound to what it holds once its window is
// up, and a headroom: the test's own process is never short of memory.
#include "support/childprocess.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

namespace {

// About the size asked for of Chinese prose in code page 936: paragraphs of 20 to 80 characters of
// GB2312, each ended with CR LF.
QByteArray chineseParagraphs(qsizetype size)
{
    std::mt19937 random(48);
    std::uniform_int_distribution<int> length(20, 80), row(0xB0, 0xD7), cell(0xA1, 0xFE);
    QByteArray text;
    text.reserve(size + 200);
    while (text.size() < size) {
        for (int n = length(random); n > 0; --n) {
            text += char(row(random));
            text += char(cell(random));
        }
        text += "\r\n";
    }
    return text;
}

// How the open in a process of its own ended: 0 opened, 1 refused with 文件访问错误!, -1 when the
// process did not live through it.
int openWithHeadroom(const QString& file, qint64 headroom)
{
    return childExitStatus(QStringLiteral(MOZHOU_OPEN_CHILD), {file, QString::number(headroom)});
}

} // namespace

// A 50 MB GBK text opens under an address-space limit it fits in; with too little room it is
// refused with the message every failed open gives, and the program lives on.
TEST(LoadMemory, A50MegabyteTextOpensWhereItFitsAndIsRefusedWhereItDoesNot)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("长文.txt"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        const QByteArray text = chineseParagraphs(50 << 20);
        ASSERT_EQ(out.write(text), text.size());
    }
    constexpr qint64 MB = 1 << 20;
    EXPECT_EQ(openWithHeadroom(file, 560 * MB), 0) << "refused though it fits";
    EXPECT_EQ(openWithHeadroom(file, 150 * MB), 1) << "not refused though it does not fit";
}
