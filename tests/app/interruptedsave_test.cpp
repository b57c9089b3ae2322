// A save written in place, killed (-9) before each of its system calls in turn: the file is left
// with its old content, its new content, or the old content is in a backup that the next start
// of the program names.
#include "support/cachefolder.h"
#include "support/mainwindowtest.h"
#include "support/savechild.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <iostream>
#include <sys/stat.h>

namespace {

constexpr uid_t Nobody = 65534;
const QByteArray OldContent(3 << 19, 'o'); // read in two pieces
constexpr qint64 NewSize = 1 << 20; // shorter: a kill before the cut leaves new text, then old
constexpr char NewFill = 'n';

class InterruptedSaveTest : public MainWindowTest {
protected:
    // The message of the start about an interrupted save of file; the backup it names, or empty.
    QString backupNamedAtStart(const QString& file)
    {
        prompts.messages.clear();
        openWindow();
        QString backup;
        for (const MessagePrompt& message : prompts.messages) {
            const QString opening = QStringLiteral("上次保存“%1”时墨舟被中断，这个文件原来的内容保存在：\n").arg(file);
            EXPECT_TRUE(message.text.startsWith(opening)) << message.text.toStdString();
            EXPECT_EQ(message.style, MsgBoxStyle::Exclamation);
            EXPECT_EQ(message.title, "提示");
            EXPECT_TRUE(backup.isEmpty()) << "named twice";
            backup = message.text.mid(opening.size());
        }
        return backup;
    }
};

struct Case {
    const char* name;
    bool linked; // the file has a second name
    bool readOnlyFolder; // the folder takes no new file from the saving user
};

} // namespace

TEST_F(InterruptedSaveTest, AKillAtAnyPointLeavesTheOldOrNewFileOrABackupTheNextStartNames)
{
    const bool root = geteuid() == 0;
    for (const Case& c :
         {Case{"hard-linked file", true, false}, Case{"file in a folder it may not write", false, true}}) {
        SCOPED_TRACE(c.name);
        const CacheFolder cache;
        QTemporaryDir dir;
        setMode(dir.path(), 0755);
        const QString folder = dir.filePath("folder");
        ASSERT_TRUE(QDir().mkdir(folder));
        const QString file = folder + "/文档.txt", other = folder + "/另一个名字.txt";
        writeBytes(file, OldContent);
        if (c.linked) {
            ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()), 0);
        }
        QStringList options;
        if (c.readOnlyFolder && root) {
            // Root writes in any folder: the save runs as a user who may write the file only.
            setMode(file, 0666);
            options << "--user" << QString::number(Nobody);
        } else if (c.readOnlyFolder) {
            setMode(folder, 0555);
        }
        const QStringList expectedNames = c.linked ? QStringList{other, file} : QStringList{file};

        int points = 0, leftOld = 0, leftNew = 0, leftBackup = 0;
        for (int killAt = 0;; ++killAt) {
            SCOPED_TRACE(killAt);
            const SaveChild::Run run
                = SaveChild::traced(SaveChild::arguments(file, NewSize, NewFill, options), [killAt](int call) {
                      return call == killAt ? SaveChild::Step::Kill : SaveChild::Step::Go;
                  });
            ASSERT_TRUE(run.started);
            const QByteArray content = readBytes(file);
            if (c.readOnlyFolder && root)
                cache.adopt();
            // A start is what names a backup, from a note; where the kill left no note there is
            // nothing it could name, and the many such kill points need no window each.
            const QString backup = cache.notes().isEmpty() ? QString() : backupNamedAtStart(file);
            if (!run.killed) {
                EXPECT_EQ(run.exitCode, 0);
                EXPECT_EQ(content, QByteArray(NewSize, NewFill));
                EXPECT_TRUE(backup.isEmpty());
                break;
            }
            ++points;
            if (!backup.isEmpty()) {
                EXPECT_EQ(readBytes(backup), OldContent);
                EXPECT_EQ(QFileInfo(backup).absolutePath(), c.readOnlyFolder ? cache.backups() : folder);
                ++leftBackup;
                ASSERT_TRUE(QFile::remove(backup));
            } else if (content == OldContent) {
                ++leftOld;
            } else {
                EXPECT_EQ(content, QByteArray(NewSize, NewFill)) << "neither old nor new, and no backup named";
                ++leftNew;
            }
            // Nothing else is left beside the file, and its other name is still the same file.
            QStringList names;
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
                names << folder + u'/' + name;
            EXPECT_EQ(names.join(u'|').toStdString(), expectedNames.join(u'|').toStdString());
            if (c.linked) {
                struct stat a {
                }, b{};
                ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &a), 0);
                ASSERT_EQ(::stat(QFile::encodeName(other).constData(), &b), 0);
                EXPECT_EQ(a.st_ino, b.st_ino);
            }
            EXPECT_TRUE(cache.notes().isEmpty()); // the start took them
            QFile reset(file);
            ASSERT_TRUE(reset.open(QIODevice::WriteOnly)); // the same file, truncated
            reset.write(OldContent);
        }
        // Each outcome is met on the way.
        EXPECT_GT(leftOld, 0);
        EXPECT_GT(leftBackup, 0);
        std::cout << c.name << ": " << points << " kills, " << leftOld << " left the old file, " << leftNew
                  << " the new, " << leftBackup << " a backup named at the next start\n";
        if (c.readOnlyFolder && !root)
            setMode(folder, 0755);
    }
}
