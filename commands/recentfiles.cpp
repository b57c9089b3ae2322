#include "commands/recentfiles.h"

#include "conversion/codepage.h"
#include "platform/programfolder.h"

#include <QSaveFile>

QString RecentFilePath(const QString& caption) { return caption.mid(2); }

std::optional<QStringList> RecentFilesAfterOpening(const QStringList& captions, const QString& path)
{
    for (const QString& caption : captions)
        if (!caption.isEmpty() && RecentFilePath(caption) == path)
            return std::nullopt;
    QStringList entries{QStringLiteral("1.") + path};
    for (int k = 1; k < RecentFileCount; ++k) {
        const QString moved = k - 1 < captions.size() ? captions[k - 1] : QString();
        entries << (moved.isEmpty() ? QString() : QString::number(k + 1) + u'.' + RecentFilePath(moved));
    }
    return entries;
}

void WriteRecentFileList(const QStringList& captions)
{
    QString lines;
    for (int k = 0; k < RecentFileCount; ++k)
        lines += (k < captions.size() ? captions[k] : QString()) + QStringLiteral("\r\n");
    // File names are Unicode: a list with a path code page 936 cannot write is written in UTF-8,
    // marked as such, so that every path opens again. The others keep the list's own bytes.
    const QByteArray bytes
        = Cp936::unencodableCount(lines) == 0 ? Cp936::encode(lines) : RecentFileListUtf8Mark + lines.toUtf8();
    QSaveFile file(ProgramFolder() + QStringLiteral("/text"));
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        file.commit();
}
