// The format commands' marks in the Format menu and their writes to the format band's boxes.
#include "app/bandnames.h"
#include "app/mainwindow.h"

void MainWindow::markScript(ScriptMark mark)
{
    const Band format = bar_->Bands(BandName::FormatMenu);
    format.Tools(toolName(ToolId::Superscript)).setChecked(mark == ScriptMark::Superscript);
    format.Tools(toolName(ToolId::EndScript)).setChecked(mark == ScriptMark::Baseline);
    format.Tools(toolName(ToolId::Subscript)).setChecked(mark == ScriptMark::Subscript);
}

void MainWindow::showFontName(const QString& family) { bar_->Tools(toolName(ToolId::FontBox)).setText(family); }

void MainWindow::showLineSpacing(int spacing)
{
    bar_->Bands(BandName::FormatBar).Tools(toolName(ToolId::LineSpacing)).setText(QString::number(spacing));
}
