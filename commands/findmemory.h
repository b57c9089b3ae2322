#pragma once
#include <QString>
#include <QTextDocument>

// What the find window remembers while the main window lives, though each window deletes itself
// when closed: its two boxes' texts as last typed ("↙" where Enter was pressed), and the flags it
// hands the document's search while an option box is ticked.
struct FindMemory {
    QString findText;
    QString replaceText;
    QTextDocument::FindFlags flags;
};
