// The format band's font, size and 行距 boxes and the menus' states, kept in step with the
// selection; what the boxes apply when the user changes them.
#include "app/mainwindow.h"

#include "app/chinesesizes.h"
#include "commands/formatstate.h"
#include "conversion/apperror.h"
#include "conversion/numbers.h"
#include "platform/fontnames.h"
#include "platform/richtextbox.h"


namespace {

// The 25 point sizes that follow the Chinese names in the size list.
const char* const PointSizes[] = {"5",  "5.5", "6",  "6.5", "7",  "7.5", "8",  "9",  "10", "10.5", "11", "12", "14",
                                  "15", "16",  "18", "20",  "22", "24",  "26", "28", "36", "42",   "48", "72"};

// The size a size-box text stands for: a Chinese size name's points, else its leading number.
double pointsOf(const QString& text)
{
    if (const std::optional<double> points = chineseSizePoints(text))
        return *points;
    return Numbers::leadingNumber(text);
}

// The editor refuses sizes of 0 and below; such a text leaves the selection's size as it is.
void applyFontSize(RichTextBox& box, const QString& text)
{
    const double points = pointsOf(text);
    if (points > 0)
        box.setSelFontSize(points);
}

} // namespace

// What the recorder's run shows: the ruler over the editor, the font box's font for what is
// typed next (a selection keeps its own font). Undo, redo and the menus follow the document's
// own signals.
void MainWindow::followChange()
{
    skipOnError([&] { area_->placeRulerHolder(); });
    skipOnError([&] {
        if (editor().SelLength() == 0)
            editor().setSelFontName(bar_.tool(ToolId::FontBox).Text());
    });
}

void MainWindow::showUndoState()
{
    for (BandId band : {BandId::Toolbar, BandId::EditMenu}) {
        bar_.tool(band, ToolId::Undo).setEnabled(document_->canUndo());
        bar_.tool(band, ToolId::Redo).setEnabled(document_->canRedo());
    }
}

void MainWindow::fillFontLists()
{
    const Tool sizes = bar_.tool(ToolId::SizeBox);
    if (!sizes.items().isEmpty())
        return;
    const Tool fonts = bar_.tool(ToolId::FontBox);
    for (const QString& family : installedFamilies())
        fonts.AddItem(family);
    for (const ChineseSize& size : ChineseSizeNames)
        sizes.AddItem(QString::fromUtf16(size.name));
    for (const char* points : PointSizes)
        sizes.AddItem(QString::fromLatin1(points));
    sizes.AddItem(QStringLiteral("自定义"));
}

void MainWindow::updateEditMenuState()
{
    RichTextBox& box = editor();
    const auto enable = [&](ToolId tool, bool on) { bar_.tool(BandId::EditMenu, tool).setEnabled(on); };
    const auto check = [&](ToolId tool, bool on) { bar_.tool(BandId::FormatMenu, tool).setChecked(on); };
    const bool hasText = box.TextLength() > 0;
    for (ToolId tool : {ToolId::Find, ToolId::Replace, ToolId::FindAll, ToolId::SelectAll, ToolId::ReplaceAll})
        skipOnError([&] { enable(tool, hasText); });
    const bool selected = box.SelLength() != 0;
    for (ToolId tool : {ToolId::Cut, ToolId::Delete, ToolId::Copy})
        skipOnError([&] { enable(tool, selected); });
    // A mixed style counts as set; a mixed alignment leaves the marks as they are.
    skipOnError([&] { check(ToolId::Italic, box.SelItalic().value_or(true)); });
    skipOnError([&] { check(ToolId::AlignLeft, valueOf(box.SelAlignment()) == ParagraphAlignment::Left); });
    skipOnError([&] { check(ToolId::Centre, valueOf(box.SelAlignment()) == ParagraphAlignment::Centre); });
    skipOnError([&] { check(ToolId::AlignRight, valueOf(box.SelAlignment()) == ParagraphAlignment::Right); });
    skipOnError([&] { check(ToolId::Underline, box.SelUnderline().value_or(true)); });
    skipOnError([&] { check(ToolId::Bold, box.SelBold().value_or(true)); });
    skipOnError([&] { check(ToolId::StrikeThru, box.SelStrikeThru().value_or(true)); });
}

// Shows the selection's font, size and 行距 in the format band; a mixed size or font stops it
// there, leaving the boxes as they were.
void MainWindow::showSelectionFormat()
{
    updateEditMenuState();
    try {
        RichTextBox& box = editor();
        const double size = valueOf(box.SelFontSize());
        bar_.tool(ToolId::FontBox).setText(valueOf(box.SelFontName()));
        bar_.tool(ToolId::SizeBox).setText(sizeText(size));
        const Tool spacing = bar_.tool(BandId::FormatBar, ToolId::LineSpacing);
        spacing.setText(Numbers::format(valueOf(box.SelCharOffset()) / size));
        const double v = Numbers::leadingNumber(spacing.Text());
        bar_.tool(BandId::FormatMenu, ToolId::Subscript).setChecked(v < 0);
        bar_.tool(BandId::FormatMenu, ToolId::EndScript).setChecked(v == 0);
        bar_.tool(BandId::FormatMenu, ToolId::Superscript).setChecked(v > 0);
    } catch (const AppError&) {
    }
}

void MainWindow::comboSelChange(const Tool& tool)
{
    const ToolId id = MainBar::idOf(tool);
    if (id == ToolId::FontBox) {
        skipOnError([&] {
            editor().setSelFontName(tool.Text());
            session_.dialogs.font.name = tool.Text();
        });
    } else if (id == ToolId::SizeBox) {
        skipOnError([&] { applyFontSize(editor(), tool.Text()); });
    }
}

// Any text typed in a box of the bar applies the size box and the 行距 box to the selection.
void MainWindow::boxTextChange(const Tool&)
{
    RichTextBox& box = editor();
    skipOnError([&] { applyFontSize(box, bar_.tool(ToolId::SizeBox).Text()); });
    skipOnError([&] { box.setSelCharOffset(0); });
    skipOnError([&] {
        const QString spacing = bar_.tool(BandId::FormatBar, ToolId::LineSpacing).Text();
        session_.format.lineSpacing = Numbers::toInt32(Numbers::leadingNumber(spacing));
    });
    skipOnError([&] {
        const double offset = valueOf(box.SelCharOffset()) + valueOf(box.SelFontSize()) * session_.format.lineSpacing;
        box.setSelCharOffset(Numbers::toInt32(offset));
    });
}
