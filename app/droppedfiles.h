#pragma once
// The files that a drag from a file manager carries.

#include <QStringList>

class QMimeData;

// The local files of the data's URI list, in the order it lists them; empty when the data
// carries no files.
QStringList DroppedFiles(const QMimeData* data);
