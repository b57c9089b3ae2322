// Saving, inserting, dropping and links.
#include "app/form1.h"

bool Form1::SaveDocumentAs() { return false; }
bool Form1::SaveSelectionAs() { return false; }
void Form1::InsertFile() {}
void Form1::InsertPicture() {}
void Form1::RichTextBox1_OLEDragOver(const QMimeData*, int* effect) { *effect = 0; }
void Form1::RichTextBox1_OLEDragDrop(const QMimeData*) {}
void Form1::OpenMailLink() {}
void Form1::OpenHomePageLink() {}
