#pragma once
// The file names a multi-select open dialog returns, split into a folder and names.

#include <QString>
#include <QStringList>

struct FileList {
    int count = 0;
    QString folder;    // ends in "/"
    QStringList names; // without the folder, in the dialog's order
};

// Several chosen files come as the folder followed by the names, each name preceded by a NUL;
// one chosen file comes as its full path. Text that is neither (empty, no folder, an empty name)
// shows "出现错误！" and returns the list as far as it was split.
FileList SplitDialogFileList(const QString& nameText);
