// Saves written in place, seen from outside the saving process: whose the file stays, what a
// failed write leaves, and a save under way that a start of the program must leave alone.
#include "platform/filesaving.h"
#include "support/cachefolder.h"
#include "support/fifowatch.h"
#include "support/files.h"
#include "support/savechild.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {

constexpr uid_t Nobody = 65534;

struct stat statusOf(const QString& path)
{
    struct stat s {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &s), 0) << path.toStdString();
    return s;
}

QString linked(const QTemporaryDir& dir, const QByteArray& content)
{
    const QString file = dir.filePath("linked.txt");
    writeAll(file, content);
    EXPECT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(dir.filePath("other.txt")).constData()), 0);
    return file;
}

void symlink(const QString& target, const QString& link)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0)
        << link.toStdString();
}

} // namespace

// A long save tells how far its write got as it goes, on every road: a new file, a file replaced
// at once, a file with two names written in place.
TEST(FileSaving, ALongSaveTellsItsBytesWrittenAsTheyGo)
{
    QTemporaryDir dir;
    const QByteArray bytes(40 << 20, 'w');
    const QString existing = dir.filePath("existing.txt");
    writeAll(existing, "old");
    const struct {
        const char* name;
        QString path;
    } roads[] = {{"new file", dir.filePath("new.txt")}, {"at once", existing}, {"in place", linked(dir, "old")}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        std::vector<qint64> told;
        FileSaving::replaceContent(road.path, bytes, [&](qint64 written) { told.push_back(written); });
        EXPECT_EQ(readAll(road.path), bytes);
        ASSERT_GE(told.size(), 8u);
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
        EXPECT_LE(told.front(), bytes.size() / 8);
        EXPECT_EQ(told.back(), bytes.size());
    }
}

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

// A save larger than the process may write (ulimit -f) is a failed save, on either road: the file
// replaced at once, and the file with a second name written in place, whose old content is put
// back from its backup. The process goes on, and nothing is left behind.
TEST(FileSaving, AWritePastTheFileSizeLimitFailsAndLeavesTheOldContentAndNothingElse)
{
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "written in place" : "replaced at once");
        QTemporaryDir dir;
        const CacheFolder cache;
        const QString file = dir.filePath("file.txt");
        writeAll(file, QByteArray(1000, 'o'));
        if (linked) {
            ASSERT_EQ(
                ::link(QFile::encodeName(file).constData(), QFile::encodeName(dir.filePath("other.txt")).constData()),
                0);
        }
        const QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

        // The new content is larger than the process may write; the old content is not.
        EXPECT_EQ(SaveChild::toEnd(SaveChild::arguments(file, 1 << 20, 'n', {"--file-size-limit", "65536"})), 1);
        EXPECT_EQ(readAll(file), QByteArray(1000, 'o'));
        EXPECT_EQ(statusOf(file).st_nlink, linked ? 2u : 1u);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), names);
        EXPECT_TRUE(cache.notes().isEmpty());
        EXPECT_TRUE(QDir(cache.backups()).isEmpty());
        EXPECT_TRUE(FileSaving::takeInterruptedSaves().isEmpty());
    }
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

TEST(FileSaving, AFailedWriteInPlacePutsBackTheOldContentThoughItsBackupsNameIsTaken)
{
    // In a folder others may write in, the backup's name is given to a link to a secret of the
    // saving user's while the save runs; the write then fails.
    QTemporaryDir dir, elsewhere;
    const CacheFolder cache;
    const QString file = linked(dir, QByteArray(1000, 'o'));
    const QString secret = elsewhere.filePath("secret");
    writeAll(secret, "the saving user's secret");
    const QString backup = file + ".墨舟备份";
    bool swapped = false;
    const SaveChild::Run run
        = SaveChild::traced(SaveChild::arguments(file, 1 << 20, 'n', {"--file-size-limit", "65536"}), [&](int) {
              if (!swapped && QFileInfo(backup).isFile() && !QFileInfo(backup).isSymLink()) {
                  EXPECT_TRUE(QFile::rename(backup, elsewhere.filePath("moved")));
                  symlink(secret, backup);
                  swapped = true;
              }
              return SaveChild::Step::Go;
          });
    ASSERT_TRUE(swapped);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(readAll(file), QByteArray(1000, 'o'));
    EXPECT_EQ(readAll(secret), "the saving user's secret");
    EXPECT_TRUE(QFileInfo(backup).isSymLink()); // another's name, left alone
    EXPECT_TRUE(cache.notes().isEmpty());
}

TEST(FileSaving, TwoSavesInPlaceOfOneFileAtOnceLeaveOneWholeText)
{
    QTemporaryDir dir;
    const CacheFolder cache;
    const QString file = linked(dir, QByteArray(2 << 20, 'o'));
    const QByteArray first(1 << 20, 'a'), second(600 << 10, 'b');
    // The first save is held between its write and its cut to length while the second runs.
    int secondExit = -1;
    const SaveChild::Run run = SaveChild::traced(SaveChild::arguments(file, first.size(), 'a'), [&](int) {
        if (secondExit < 0 && readAll(file).startsWith(first))
            secondExit = SaveChild::toEnd(SaveChild::arguments(file, second.size(), 'b'));
        return SaveChild::Step::Go;
    });
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_NE(secondExit, -1);
    const QByteArray content = readAll(file);
    EXPECT_TRUE(content == first || content == second) << content.size() << " bytes, " << content.count('\0') << " NUL";
    if (secondExit == 0) {
        EXPECT_EQ(content, second) << "the second save said it saved";
    } else {
        EXPECT_EQ(secondExit, 1);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    EXPECT_TRUE(cache.notes().isEmpty());
}

TEST(FileSaving, ASaveLockThatIsNoRegularFileIsReplacedWithoutWaitingOrFollowingIt)
{
    struct Planted {
        const char* name;
        std::function<void(const QString& lock, const QString& elsewhere)> plant;
    };
    std::unique_ptr<FifoWatch> watch;
    const QList<Planted> cases{
        {"a pipe", // a second name of a watched pipe, which stays watched once the name is gone
         [&](const QString& lock, const QString& elsewhere) {
             watch = std::make_unique<FifoWatch>(elsewhere + "/pipe");
             ASSERT_EQ(::link(QFile::encodeName(elsewhere + "/pipe").constData(), QFile::encodeName(lock).constData()),
                       0);
         }},
        {"a link to a pipe",
         [&](const QString& lock, const QString& elsewhere) {
             watch = std::make_unique<FifoWatch>(elsewhere + "/pipe");
             symlink(elsewhere + "/pipe", lock);
         }},
        {"a link to nothing",
         [&](const QString& lock, const QString& elsewhere) { symlink(elsewhere + "/made", lock); }},
        {"a folder", [&](const QString& lock, const QString&) { ASSERT_TRUE(QDir().mkpath(lock + "/inside")); }},
    };
    for (const Planted& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir, elsewhere;
        const CacheFolder cache;
        ASSERT_TRUE(QDir().mkpath(cache.notesFolder()));
        const QString lock = cache.notesFolder() + "/.lock";
        c.plant(lock, elsewhere.path());
        const QString file = linked(dir, "old");

        EXPECT_EQ(SaveChild::toEnd(SaveChild::arguments(file, 3, 'n')), 0);
        EXPECT_EQ(readAll(file), "nnn");
        EXPECT_TRUE(FileSaving::takeInterruptedSaves().isEmpty());
        EXPECT_TRUE(QFileInfo(lock).isFile());
        EXPECT_FALSE(QFileInfo(lock).isSymLink());
        // A folder, which cannot be removed, is set aside.
        EXPECT_EQ(
            QDir(cache.notesFolder()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden).contains("aside-.lock"),
            QByteArray(c.name) == "a folder");
        EXPECT_FALSE(QFileInfo::exists(elsewhere.path() + "/made")) << "a file made through the link";
        if (watch) {
            EXPECT_FALSE(watch->openedForReading());
        }
        watch.reset();
    }
}

// The folder of the notes replaced by something else: the save sets it aside, makes the folder
// anew, and goes on.
TEST(FileSaving, WhatStandsInPlaceOfTheNotesFolderIsSetAside)
{
    const QList<std::pair<const char*, std::function<void(const QString& notes, const QString& elsewhere)>>> cases{
        {"a file", [](const QString& notes, const QString&) { writeAll(notes, "a file"); }},
        {"a link to a folder", [](const QString& notes, const QString& elsewhere) { symlink(elsewhere, notes); }},
        {"a link to nothing",
         [](const QString& notes, const QString& elsewhere) { symlink(elsewhere + "/made", notes); }},
    };
    for (const auto& [name, plant] : cases) {
        SCOPED_TRACE(name);
        QTemporaryDir dir, elsewhere;
        const CacheFolder cache;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(cache.notesFolder()).path()));
        plant(cache.notesFolder(), elsewhere.path());
        const QString file = linked(dir, "old");

        EXPECT_EQ(SaveChild::toEnd(SaveChild::arguments(file, 3, 'n')), 0);
        EXPECT_EQ(readAll(file), "nnn");
        EXPECT_TRUE(QFileInfo(cache.notesFolder()).isDir());
        EXPECT_FALSE(QFileInfo(cache.notesFolder()).isSymLink());
        EXPECT_TRUE(QDir(QFileInfo(cache.notesFolder()).path())
                        .entryList(QDir::AllEntries | QDir::System | QDir::Hidden)
                        .contains("aside-saves"));
        EXPECT_TRUE(QDir(elsewhere.path()).isEmpty()) << "made through the link";
    }
}

// A file of the kernel's looks regular but keeps nothing: a save over it is refused before
// anything is written, and the next start names no interrupted save.
TEST(FileSaving, ASaveOverAFileOfTheKernelIsRefusedBeforeAnythingIsWritten)
{
    const CacheFolder cache;
    for (const char* file : {"/proc/self/comm", "/proc/self/新文件.txt"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(SaveChild::toEnd(SaveChild::arguments(QString::fromUtf8(file), 5, 'n')), 1);
        EXPECT_TRUE(cache.notes().isEmpty());
        EXPECT_TRUE(QDir(cache.backups()).isEmpty());
        EXPECT_TRUE(FileSaving::takeInterruptedSaves().isEmpty());
    }
}

TEST(FileSaving, OnlyNotesOfTheUsersOwnNamingABackupOfItsOwnAreTaken)
{
    QTemporaryDir dir;
    const CacheFolder cache;
    const QString notes = cache.notesFolder();
    ASSERT_TRUE(QDir().mkpath(notes));
    const auto note = [](const QString& file, const QString& backup) {
        return QFile::encodeName(file) + '\0' + QFile::encodeName(backup) + '\0';
    };
    const QString file = dir.filePath("文档.txt"), backup = dir.filePath("文档.txt.墨舟备份");
    writeAll(backup, "old content");
    const QString elsewhere = dir.filePath("elsewhere");
    writeAll(elsewhere, note(file, backup));

    writeAll(notes + "/save-whole", note(file, backup));
    writeAll(notes + "/save-empty", ""); // from a save killed before it touched its file
    const FifoWatch pipe(notes + "/save-pipe");
    symlink(elsewhere, notes + "/save-link");
    writeAll(notes + "/save-huge", note(file, backup) + QByteArray(1 << 20, 'x'));
    writeAll(notes + "/save-junk", "<img src=\"/dev/zero\">");
    const QString linkedBackup = dir.filePath("另一个.txt.墨舟备份");
    writeAll(dir.filePath("secret"), "a secret");
    symlink(dir.filePath("secret"), linkedBackup);
    writeAll(notes + "/save-linked-backup", note(dir.filePath("另一个.txt"), linkedBackup));

    const QList<FileSaving::InterruptedSave> taken = FileSaving::takeInterruptedSaves();
    ASSERT_EQ(taken.size(), 1);
    EXPECT_EQ(taken[0].file, file);
    EXPECT_EQ(taken[0].backup, backup);
    EXPECT_FALSE(pipe.openedForReading());
    // What is not a note is set aside, kept but never read again.
    EXPECT_EQ(QDir(notes).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{".lock", "aside-save-huge", "aside-save-junk", "aside-save-link", "aside-save-linked-backup",
                           "aside-save-pipe"}));
    EXPECT_EQ(readAll(elsewhere), note(file, backup));
    EXPECT_TRUE(FileSaving::takeInterruptedSaves().isEmpty());
}
