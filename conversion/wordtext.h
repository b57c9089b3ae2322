#pragma once
// The text of a Word 97 or later file recovered without Word: the file's bytes read as UTF-16LE,
// the form such files usually hold their text in. The file format is not parsed.

#include "conversion/progress.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// 手动处理 keeps the whole decoded file; 自动转换 keeps only its likely text.
enum class WordTextMode { Raw, Filtered };

// What to tell the user before a recovery, judged on the document text as loaded (a compound file
// loaded as GBK text begins with 邢, from its first bytes D0 CF).
struct WordTextCheck {
    // When not empty: ask it (Yes/No); No ends the command.
    QString question;
    // When not empty (after a Yes to the question, if any): show it; the command ends.
    QString refusal;
};
WordTextCheck checkLoadedWordText(QStringView loadedText, WordTextMode mode);

// The whole file: its bytes and one zero byte after them as UTF-16LE units (a last unpaired byte
// is ignored); every unit that code page 936 cannot write becomes "?". NULs and other control
// characters stay. The strip's fill is set full at the end; the strip is not shown.
QString ExtractWordTextRaw(QByteArrayView fileBytes, ProgressStrip& strip = ProgressStrip::none());

// From the 700th character of the whole file (past its first 1398 bytes) on: pairs of characters
// whose first is not NUL, U+0002 or "?" and whose second is not NUL, then the walk stops at the
// first NUL met where a pair could start once more than 2 characters are kept. A file of fewer
// than 700 characters gives "".
QString ExtractWordTextFiltered(QByteArrayView fileBytes, ProgressStrip& strip = ProgressStrip::none());
