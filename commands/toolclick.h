#pragma once
#include <QStringList>

// The names the tool-click handler runs a command for, in its order of comparison.
QStringList CommandTableNames();
