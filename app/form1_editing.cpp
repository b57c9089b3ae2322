// Editing and format helpers of the main window.
#include "app/form1.h"

void Form1::EditCut() { RichTextBox1->Cut(); }
void Form1::EditCopy() { RichTextBox1->Copy(); }
void Form1::EditPaste() { RichTextBox1->Paste(); }
void Form1::ToggleBold() {}
void Form1::ToggleItalic() {}
void Form1::ToggleStrikeThru() {}
void Form1::ToggleUnderline() {}
void Form1::SetParagraphAlignment(int) {}
void Form1::SelectAll() {}
void Form1::FillFontLists() {}
void Form1::UpdateEditMenuState() {}
void Form1::RichTextBox1_MouseDown(int, int, float, float) {}
void Form1::RichTextBox1_Click() {}
void Form1::ActiveBar21_ComboSelChange(const Tool&) {}
void Form1::ActiveBar21_TextChange(const Tool&) {}
