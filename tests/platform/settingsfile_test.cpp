/*
 * Tests how SettingsFile::readLines and readStart split lines, how their line and byte limits cut
 * reading short, and that anything other than a regular file reads as an empty optional. Every
 * file goes through the fixture's write helper, which always uses the same path in a per-test
 * temporary folder, so each row overwrites the file from the row before.
 */
#include "conversion/codepage.h"
#include "platform/settingsfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class SettingsFileTest : public ::testing::Test {
protected:
    QString write(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("settings"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(SettingsFileTest, LinesEndAtCrLfOrALoneCr)
{
    struct Row {
        QByteArray file;
        QStringList lines;
    };
    const Row rows[] = {
        {"1.C:\\a.txt\r\n2.C:\\b.txt\r\n", {"1.C:\\a.txt", "2.C:\\b.txt"}},
        {"a\rb\r\n\r\nc", {"a", "b", "", "c"}},
        {"a\nb\r\n", {"a\nb"}},
        {Cp936::encode(u"1.中文.txt\r\n"), {"1.中文.txt"}},
        {"", {}},
        {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n", {"1", "2", "3", "4", "5", "6"}}, // no more than asked
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file.constData());
        EXPECT_EQ(SettingsFile::readLines(write(r.file), 6, 64 * 1024), r.lines);
    }
}

TEST_F(SettingsFileTest, ReadsNoMoreThanTheLinesAndBytesAsked)
{
    QByteArray manyLines;
    // Each line is 27 bytes, so the file holds 13.5 million bytes, far beyond the 1 MiB limit.
    for (int i = 0; i < 500'000; ++i)
        manyLines += "1.C:\\some\\recent\\file.txt\r\n";
    const QString path = write(manyLines);
    EXPECT_LE(SettingsFile::readStart(path, 1 << 20, 6)->size(), 4096);
    EXPECT_EQ(SettingsFile::readLines(path, 6, 1 << 20)->size(), 6);
    EXPECT_EQ(SettingsFile::readStart(write(QByteArray(100'000, ' ')), 5000)->size(), 5000);
}

TEST_F(SettingsFileTest, WhatIsNoRegularFileReadsAsNoFile)
{
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // A named pipe: a reader that opened it would wait for a writer, so it must be rejected
    // without being read. /dev/zero, by contrast, never ends.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path :
         {fifo, dir.path(), dir.filePath(QStringLiteral("missing")), QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(SettingsFile::readStart(path, 4096).has_value());
        EXPECT_FALSE(SettingsFile::readLines(path, 6, 4096).has_value());
    }
}

} // namespace
