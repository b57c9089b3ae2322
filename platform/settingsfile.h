#pragma once
// Reading the program's small settings files (st.dat, text, page.dat): only the start a reader
// uses, so a huge or endless file costs no more than a small one.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <climits>
#include <optional>

namespace SettingsFile {

// At most maxBytes bytes from the start of the file, fewer when maxLines line ends (CR) have been
// read. Nothing (nullopt) when the file is missing, cannot be read or is no regular file.
std::optional<QByteArray> readStart(const QString& path, qsizetype maxBytes, int maxLines = INT_MAX);

// The file's first lines, at most maxLines, decoded from code page 936 (from UTF-8 when the file
// begins with its byte-order mark) and read from at most maxBytes bytes. A line ends at CR LF or a lone CR; text after
// the last end is a line of its own.
std::optional<QStringList> readLines(const QString& path, int maxLines, qsizetype maxBytes);

} // namespace SettingsFile
