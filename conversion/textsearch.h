#pragma once
// Searching a plain text (CR LF at every break) as the document control searches it: a match
// never starts or ends between the CR and the LF of a break; a whole-word match has no word
// character just before or just after it (Chinese characters are words of their own).

#include <QList>
#include <QString>

class ProgressStrip;

// How a search compares: with or without regard to case, and whether a match must stand as a
// whole word.
struct SearchRule {
    Qt::CaseSensitivity caseSensitivity = Qt::CaseInsensitive;
    bool wholeWords = false;
};

// The first match of what starting at or after from and ending at or before to; -1 when there
// is none or what is empty.
qsizetype FindInText(const QString& text, QStringView what, qsizetype from, qsizetype to, SearchRule rule);

// Where each match starts, from the start of the text, each search going on right after the
// previous match, so that matches never overlap; the strip fills as the search goes through the text.
QList<qsizetype> FindEveryMatch(const QString& text, QStringView what, SearchRule rule, ProgressStrip& strip);

struct ReplacedText {
    QString text;
    qsizetype count = 0;
};

// Every match from the start, each search going on right after the previous match, so that
// matches never overlap and the replacement is never searched; one pass over the text.
ReplacedText ReplaceEveryMatch(const QString& text, QStringView what, QStringView with, SearchRule rule,
                               ProgressStrip& strip);
