// Files that must not stop or hurt the program: what is no regular file or too large is refused
// before it is read, running out of memory ends a load with the control as it was, and a save
// keeps what the target file was (its other names, mode, owner and existence).
#include "conversion/apperror.h"
#include "conversion/codepage.h"
#include "platform/documentfile.h"
#include "platform/richtextbox.h"
#include "support/addressspacelimit.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct stat statusOf(const QString& path)
{
    struct stat s {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &s), 0) << path.toStdString();
    return s;
}

TEST(RichTextBoxFileSafety, WhatIsNoRegularFileOrTooLargeIsRefusedBeforeReading)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString large = dir.filePath("large.txt");
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(DocumentFile::MaxBytes + 1)); // sparse: nothing is written
    }
    RichTextBox box;
    box.setText("kept");
    // A pipe with no writer, a device without end, a folder, a file over the limit, no name.
    for (const QString& path : {fifo, QStringLiteral("/dev/zero"), dir.path(), large, QString()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(errorOf([&] { box.LoadFile(path); }), Failure::FileAccess);
        EXPECT_EQ(box.Text(), "kept");
    }
    writeAll(dir.filePath("fits.txt"), QByteArray(1000, 'a'));
    EXPECT_EQ(DocumentFile::read(dir.filePath("fits.txt")).size(), 1000);
}

TEST(RichTextBoxFileSafety, RunningOutOfMemoryEndsTheLoadWithTheControlAsItWas)
{
    QTemporaryDir dir;
    const QString big = dir.filePath("big.txt");
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(512 * 1024 * 1024));
    }
    RichTextBox box;
    box.setText("kept");
    std::optional<Failure> error;
    {
        const AddressSpaceLimit limit(64 * 1024 * 1024);
        error = errorOf([&] { box.LoadFile(big); });
    }
    EXPECT_EQ(error, Failure::FileAccess);
    EXPECT_EQ(box.Text(), "kept");
}

TEST(RichTextBoxFileSafety, APictureItCannotShowIsSavedAsItCame)
{
    const QByteArray original = readAll(QStringLiteral(MOZHOU_FIXTURES "/rtf/wordpad-chinese.rtf"));
    const qsizetype start = original.indexOf("{\\pict\\wmetafile8");
    ASSERT_GE(start, 0);
    const QByteArray metafile = original.mid(start, original.indexOf('}', start) + 1 - start);
    QTemporaryDir dir;
    RichTextBox box;
    box.LoadFile(QStringLiteral(MOZHOU_FIXTURES "/rtf/wordpad-chinese.rtf"));
    box.SaveFile(dir.filePath("saved.rtf"), SaveType::Rtf);
    EXPECT_TRUE(readAll(dir.filePath("saved.rtf")).contains(metafile));
}

TEST(RichTextBoxFileSafety, SavingKeepsTheOtherNamesModeAndOwnerOfTheFile)
{
    QTemporaryDir dir;
    RichTextBox box;
    box.setText("新内容");
    const QString linked = dir.filePath("linked.txt"), other = dir.filePath("other-name.txt");
    writeAll(linked, "old");
    ASSERT_EQ(::link(QFile::encodeName(linked).constData(), QFile::encodeName(other).constData()), 0);
    box.SaveFile(linked, SaveType::Text);
    EXPECT_EQ(readAll(other), Cp936::encode(u"新内容"));
    EXPECT_EQ(statusOf(linked).st_nlink, 2u);
    EXPECT_EQ(statusOf(linked).st_ino, statusOf(other).st_ino);

    for (const mode_t mode : {mode_t(0640), mode_t(04750), mode_t(02755)}) {
        const QString path = dir.filePath(QStringLiteral("mode-%1.txt").arg(mode, 0, 8));
        writeAll(path, "old");
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        box.SaveFile(path, SaveType::Rtf);
        EXPECT_EQ(statusOf(path).st_mode & 07777, mode) << std::oct << mode;
        EXPECT_TRUE(readAll(path).startsWith("{\\rtf1"));
    }

    // Only root may give a file to another user: its saves keep the file's owner.
    if (geteuid() == 0) {
        const QString foreign = dir.filePath("foreign.txt");
        writeAll(foreign, "old");
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(foreign).constData(), 0600), 0);
        box.SaveFile(foreign, SaveType::Text);
        EXPECT_EQ(statusOf(foreign).st_uid, 65534u);
        EXPECT_EQ(statusOf(foreign).st_gid, 65534u);
        EXPECT_EQ(statusOf(foreign).st_mode & 07777, 0600u);
    }
}

TEST(RichTextBoxFileSafety, AFileWhereNoTemporaryFileCanBeMadeIsSavedInPlace)
{
    QTemporaryDir dir;
    RichTextBox box;
    box.setText("new");
    // A name as long as a name may be leaves no room for a temporary name beside it.
    const QString longName = dir.filePath(QString(255, u'n'));
    writeAll(longName, "old content");
    const ino_t inode = statusOf(longName).st_ino;
    box.SaveFile(longName, SaveType::Text);
    EXPECT_EQ(readAll(longName), "new");
    EXPECT_EQ(statusOf(longName).st_ino, inode);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no copy left

    // A folder that is not writable stops only users other than root.
    if (geteuid() != 0) {
        const QString folder = dir.filePath("read-only");
        ASSERT_TRUE(QDir().mkdir(folder));
        const QString inside = folder + QStringLiteral("/doc.txt");
        writeAll(inside, "old content");
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        box.SaveFile(inside, SaveType::Text);
        EXPECT_EQ(readAll(inside), "new");
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    }
}

} // namespace
