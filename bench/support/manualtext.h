#pragma once
// Large files of real Chinese text: the prose of Debian's Chinese manual pages (manpages-zh), its
// request lines dropped, joined into paragraphs of about 100 bytes with CR LF, in code page 936,
// repeated to the size asked for and cut at a paragraph end.

#include <QString>

// The text of every manual page below the folder (UTF-8, gzip-compressed), in the order of their
// paths; empty when there is none.
QString ManualPages(const QString& folder);

// The path of such a file of about the given size, written once a run into a temporary folder;
// empty when the manual pages are not installed.
QString ChineseManualFile(int megabytes);

// The path of a file of one paragraph of that many characters of the same prose, its lines joined
// without breaks, in code page 936; empty when the manual pages are not installed.
QString ChineseParagraphFile(int characters);

// The file's size in MiB.
double FileMegabytes(const QString& path);
