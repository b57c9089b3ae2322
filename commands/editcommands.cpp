#include "editcommands.h"

#include "app/form1.h"

void DeleteSelectionTool(Form1& form) { form.RichTextBox1->setSelText(QString()); }

void BandSwitchTool(Form1& form, const char16_t* viewTool, const char16_t* band)
{
    const Tool mark = form.ActiveBar21->Bands(QStringLiteral("pop视图")).Tools(QString::fromUtf16(viewTool));
    const bool show = !mark.Checked();
    mark.setChecked(show);
    form.ActiveBar21->Bands(QString::fromUtf16(band)).setVisible(show);
    form.ArrangeDocumentArea();
}
