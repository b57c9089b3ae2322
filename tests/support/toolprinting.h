#pragma once
// A tool in a test's messages: its name from the table.

#include "commands/tooltable.h"

#include <ostream>

inline std::ostream& operator<<(std::ostream& out, ToolId tool) { return out << toolName(tool).toStdString(); }
