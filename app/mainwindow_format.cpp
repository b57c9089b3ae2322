// The format commands' marks in the Format menu and their writes to the format band's boxes.
#include "app/mainwindow.h"

void MainWindow::markScript(ScriptMark mark)
{
    bar_.tool(BandId::FormatMenu, ToolId::Superscript).setChecked(mark == ScriptMark::Superscript);
    bar_.tool(BandId::FormatMenu, ToolId::EndScript).setChecked(mark == ScriptMark::Baseline);
    bar_.tool(BandId::FormatMenu, ToolId::Subscript).setChecked(mark == ScriptMark::Subscript);
}

void MainWindow::showFontName(const QString& family) { bar_.tool(ToolId::FontBox).setText(family); }

void MainWindow::showLineSpacing(int spacing)
{
    bar_.tool(BandId::FormatBar, ToolId::LineSpacing).setText(QString::number(spacing));
}
