#include "dialogfilelist.h"

#include "platform/prompt.h"

namespace {

void reportSplitError()
{
    MsgBox(QStringLiteral("出现错误！"), MsgBoxStyle::Exclamation, QStringLiteral("错误"));
}

} // namespace

// The dialog here does not make the chosen files' folder the current one, so the folder comes
// from the text itself: before the first NUL, or up to the last "/" of a single path.
FileList SplitDialogFileList(const QString& nameText)
{
    FileList list;
    const qsizetype firstNul = nameText.indexOf(QChar(0));
    const qsizetype folderEnd = firstNul >= 0 ? firstNul : nameText.lastIndexOf(u'/') + 1;
    if (folderEnd <= 0) {
        reportSplitError();
        return list;
    }
    list.folder = nameText.left(folderEnd);
    if (!list.folder.endsWith(u'/'))
        list.folder += u'/';
    const QStringList names = firstNul >= 0 ? nameText.mid(firstNul + 1).split(QChar(0)) : QStringList{nameText.mid(folderEnd)};
    for (const QString& name : names) {
        if (name.isEmpty()) {
            reportSplitError();
            return list;
        }
        list.names << name;
        ++list.count;
    }
    return list;
}
