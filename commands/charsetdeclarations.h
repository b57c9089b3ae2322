#pragma once
#include "conversion/charsetrewrite.h"

class Document;
class RichTextBox;

// Rewrites the document's HTML charset declarations to gb2312 (zgbbs) or big5 (zbigbs), in
// place: only the matched names change and the document keeps its formatting. The search of a
// long text runs aside; the strip shows it.
void zgbbs(Document& document, ProgressStrip& strip = ProgressStrip::none());
void zbigbs(Document& document, ProgressStrip& strip = ProgressStrip::none());

// Applies edits given in Text positions, last first, through the control's selection.
void ApplyTextEdits(RichTextBox& editor, const QList<TextEdit>& edits);
