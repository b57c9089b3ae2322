// The one handler behind every menu and toolbar tool.
#include "app/form1.h"

void Form1::ActiveBar21_ToolClick(const Tool&) {}
