// The main window's own undo history and change counter.
#include "app/form1.h"

void Form1::RichTextBox1_SelChange() { ++ChangeCount; }
void Form1::Undo() {}
void Form1::Redo() {}
QString Form1::Change(const QString&, const QString&, int) { return {}; }
void Form1::UpdateUndoRedoButtons() {}
