#pragma once
// The four recent-file entries of the File menu and the file `text` in the program's folder
// that keeps them between runs. An entry is its caption: its number, a full stop and a path
// ("1./home/a.txt"); a free entry is empty here.

#include <QString>
#include <QStringList>
#include <optional>

inline constexpr int RecentFileCount = 4;

// The path an entry names: its caption from the third character on.
QString RecentFilePath(const QString& caption);

// The entries after path was opened: path comes first, the others move down one place with
// their new numbers and the fourth drops out. Nothing when path already stands in the list
// (the same characters in the same case): the list keeps its order.
std::optional<QStringList> RecentFilesAfterOpening(const QStringList& captions, const QString& path);

// The byte-order mark that begins a list written in UTF-8.
inline constexpr char RecentFileListUtf8Mark[] = "\xEF\xBB\xBF";

// Replaces `text` with the entries, one line each ended by CR LF, in code page 936, or in UTF-8
// after RecentFileListUtf8Mark when a path has a character code page 936 cannot write; a free
// entry gives an empty line. A folder that cannot be written keeps the list for this run only: the
// file that was opened is not the worse for it.
void WriteRecentFileList(const QStringList& captions);
