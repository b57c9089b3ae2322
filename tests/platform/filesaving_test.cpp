// Saves written in place, seen from outside the saving process: whose the file stays, what a
// failed write leaves, and a save under way that a start of the program must leave alone.
#include "platform/filesaving.h"
#include "support/cachefolder.h"
#include "support/files.h"
#include "support/savechild.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

constexpr uid_t Nobody = 65534;

struct stat statusOf(const QString& path)
{
    struct stat s {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &s), 0) << path.toStdString();
    return s;
}

} // namespace

TEST(FileSaving, AnotherUsersFileInAWorldWritableFolderKeepsItsOwner)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to one user and run the save as another";
    QTemporaryDir dir;
    const CacheFolder cache;
    setMode(dir.path(), 0755);
    const QString folder = dir.filePath("shared");
    ASSERT_TRUE(QDir().mkdir(folder));
    setMode(folder, 0777); // anyone may rename files here: no sticky bit
    const QString file = folder + "/root.txt";
    writeAll(file, "root's text");
    setMode(file, 0666);
    const ino_t inode = statusOf(file).st_ino;

    ASSERT_EQ(SaveChild::toEnd(SaveChild::arguments(file, 5, 'n', {"--user", QString::number(Nobody)})), 0);
    EXPECT_EQ(readAll(file), "nnnnn");
    EXPECT_EQ(statusOf(file).st_uid, 0u);
    EXPECT_EQ(statusOf(file).st_gid, 0u);
    EXPECT_EQ(statusOf(file).st_mode & 07777, 0666u);
    EXPECT_EQ(statusOf(file).st_ino, inode); // written in place
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"root.txt"});
    EXPECT_TRUE(cache.notes().isEmpty());

    // A file of the saving user's own is replaced whole, as before.
    const QString own = folder + "/own.txt";
    writeAll(own, "nobody's text");
    ASSERT_EQ(::chown(QFile::encodeName(own).constData(), Nobody, Nobody), 0);
    const ino_t ownInode = statusOf(own).st_ino;
    ASSERT_EQ(SaveChild::toEnd(SaveChild::arguments(own, 3, 'm', {"--user", QString::number(Nobody)})), 0);
    EXPECT_EQ(readAll(own), "mmm");
    EXPECT_EQ(statusOf(own).st_uid, Nobody);
    EXPECT_NE(statusOf(own).st_ino, ownInode);
}

TEST(FileSaving, AFailedWriteInPlacePutsTheOldContentBackAndLeavesNothingBehind)
{
    QTemporaryDir dir;
    const CacheFolder cache;
    const QString file = dir.filePath("linked.txt");
    writeAll(file, QByteArray(1000, 'o'));
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(dir.filePath("other.txt")).constData()), 0);

    // The new content is larger than the process may write; the old content is not.
    EXPECT_EQ(SaveChild::toEnd(SaveChild::arguments(file, 1 << 20, 'n', {"--file-size-limit", "65536"})), 1);
    EXPECT_EQ(readAll(file), QByteArray(1000, 'o'));
    EXPECT_EQ(statusOf(file).st_nlink, 2u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    EXPECT_TRUE(cache.notes().isEmpty());
    EXPECT_TRUE(FileSaving::takeInterruptedSaves().isEmpty());
}

TEST(FileSaving, ASaveUnderWayIsNotTakenForAnInterruptedOne)
{
    QTemporaryDir dir;
    const CacheFolder cache;
    const QString file = dir.filePath("linked.txt");
    writeAll(file, "old");
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(dir.filePath("other.txt")).constData()), 0);

    // Looked at while the note is being made, and while the file is being written.
    int looks = 0;
    const SaveChild::Run run = SaveChild::traced(SaveChild::arguments(file, 3, 'n'), [&](int) {
        const bool making = looks == 0 && !cache.notes().isEmpty();
        const bool writing = looks == 1 && readAll(file) == "nnn";
        if (making || writing) {
            ++looks;
            EXPECT_TRUE(FileSaving::takeInterruptedSaves().isEmpty());
            EXPECT_EQ(cache.notes().size(), 1);
        }
        return SaveChild::Step::Go;
    });
    EXPECT_EQ(looks, 2);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(readAll(file), "nnn");
    EXPECT_TRUE(cache.notes().isEmpty());
}
