#pragma once
// A cache folder of the test's own while in scope, where the program and the save child keep the
// backups and notes of saves written in place; open to every user, for a child run as another.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

inline void setMode(const QString& path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

class CacheFolder {
public:
    CacheFolder() : previous_(qgetenv("XDG_CACHE_HOME"))
    {
        setMode(dir_.path(), 0777);
        qputenv("XDG_CACHE_HOME", QFile::encodeName(dir_.path()));
    }
    ~CacheFolder() { qputenv("XDG_CACHE_HOME", previous_); }
    CacheFolder(const CacheFolder&) = delete;
    CacheFolder& operator=(const CacheFolder&) = delete;

    QString backups() const { return dir_.path() + QStringLiteral("/mozhou/backups"); }
    QString notesFolder() const { return dir_.path() + QStringLiteral("/mozhou/saves"); }
    QStringList notes() const { return QDir(notesFolder()).entryList({QStringLiteral("save-*")}, QDir::Files); }

    // Notes and backups left by a save run as another user become the test's own, as they are
    // when the same user starts the program again.
    void adopt() const
    {
        for (const QString& folder : {notesFolder(), backups()})
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                ASSERT_EQ(::lchown(QFile::encodeName(folder + u'/' + name).constData(), ::geteuid(), ::getegid()), 0);
    }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};
