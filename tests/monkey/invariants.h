#pragma once
// What must hold of the main window and its document after anything the user does.

#include <QString>

class MainWindow;

// Empty when the window keeps its invariants, else the first it breaks:
// - Text is the document's paragraphs joined by CR LF, a block that continues a long paragraph
//   joined without, line breaks as LF; TextLength is its length;
// - the selection lies within Text, splits no CR LF, and SelText is its text;
// - no block is longer than a long paragraph may be kept, and the first continues nothing;
// - the caption ends with the application title.
QString brokenInvariant(MainWindow& window);

class RichTextBox;

// Empty when the document survives an RTF save: saved as RTF in the folder and opened again, it
// has the same text, each picture its one character (an object character in the text that is no
// picture is not kept: no file tells it from a picture), and that file read, written and read
// again gives the same document and the same bytes. Else what differs.
QString brokenRtfRoundTrip(RichTextBox& box, const QString& folder);
