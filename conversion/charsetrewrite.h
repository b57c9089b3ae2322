#pragma once
// The rewrites of HTML charset declarations after a code conversion, as edits to the text, so
// that the document changes only where a declaration matched and keeps its formatting.

#include "conversion/progress.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <initializer_list>

struct TextEdit {
    qsizetype position; // in the text given
    qsizetype length;
    QString replacement;

    friend bool operator==(const TextEdit&, const TextEdit&) = default;
};

// The edits that rename every declared charset among names to target: exact, case-sensitive
// matches of a whole charset name only (charset=big5-hkscs is not a declaration of big5).
// Edits come in text order and never overlap; apply them from the last to the first so that the
// earlier positions stay valid. The names' replacements must not match one another.
QList<TextEdit> charsetEdits(QStringView text, std::initializer_list<QStringView> names, QStringView target,
                             ProgressStrip& strip = ProgressStrip::none());

// The edits that make text declare gb2312: "charset=unicode", "charset=utf-8" and "charset=big5"
// become "charset=gb2312". Exact, case-sensitive matches of a whole charset name only
// (charset=big5-hkscs stays). Edits come in text order and never overlap; apply them from the
// last to the first so that the earlier positions stay valid.
QList<TextEdit> zgbbsEdits(QStringView text, ProgressStrip& strip = ProgressStrip::none());

// The same towards big5: "charset=unicode", "charset=utf-8" and "charset=gb2312" become
// "charset=big5".
QList<TextEdit> zbigbsEdits(QStringView text, ProgressStrip& strip = ProgressStrip::none());
