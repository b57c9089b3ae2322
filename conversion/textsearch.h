#pragma once
// Searching a plain text (CR LF at every break) as the document control searches it: a match
// never starts or ends between the CR and the LF of a break; a whole-word match has no word
// character just before or just after it (Chinese characters are words of their own).

#include <QList>
#include <QString>

class ProgressStrip;

namespace FindOption {
inline constexpr int WholeWord = 2;
inline constexpr int MatchCase = 4;
} // namespace FindOption

// The first match of what starting at or after from and ending at or before to; -1 when there
// is none or what is empty.
qsizetype FindInText(const QString& text, QStringView what, qsizetype from, qsizetype to, int options);

// Where each match starts, from the start of the text, each search going on right after the
// previous match, so that matches never overlap.
QList<qsizetype> FindEveryMatch(const QString& text, QStringView what, int options);

struct ReplacedText {
    QString text;
    qsizetype count = 0;
};

// Every match from the start, each search going on right after the previous match, so that
// matches never overlap and the replacement is never searched; one pass over the text.
ReplacedText ReplaceEveryMatch(const QString& text, QStringView what, QStringView with, int options,
                               ProgressStrip& strip);
