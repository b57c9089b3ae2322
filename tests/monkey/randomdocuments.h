#pragma once
// Documents and files for the monkey: texts of the kinds the program's commands work on (Chinese
// and Latin text, full-width signs, HTML, HZ, hexadecimal codes, amounts, expressions, long
// lines, odd characters), and a folder of files of every kind its dialogs may be answered with.

#include "dice.h"

#include <QString>
#include <QStringList>

// A text of about the given number of characters; with paragraphs long enough to be held in
// several blocks where longParagraphs.
QString randomText(Dice& dice, int length, bool longParagraphs = true);

// A length for a new document: mostly short, sometimes long, now and then very long.
int randomDocumentLength(Dice& dice, int longest);

// Writes the files into folder and returns the paths to offer in open dialogs: text in code page
// 936, UTF-8 and UTF-16 with their marks, RTF, a Word file, pictures good and broken, and what
// no road may read (a missing file, a folder, a pipe, a device).
QStringList writeFilesToOpen(Dice& dice, const QString& folder);

// A small picture of a random size and colour.
class QImage;
QImage randomPicture(Dice& dice);

// Clipboard content: plain text, HTML (with pictures by address and by data), or a picture.
class QMimeData;
QMimeData* randomClipboard(Dice& dice, const QString& folder);
