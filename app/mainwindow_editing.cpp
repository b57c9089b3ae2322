// The format band's font, size and 行距 boxes and the menus' states, kept in step with the
// selection; what the boxes apply when the user changes them.
#include "app/mainwindow.h"

#include "app/bandnames.h"
#include "app/chinesesizes.h"
#include "commands/formatstate.h"
#include "conversion/apperror.h"
#include "conversion/numbers.h"
#include "platform/richtextbox.h"

#include <QFontDatabase>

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
// typed next (a selection keeps its own font), the toolbar's undo and redo. The edit and format
// menus follow when they open.
void MainWindow::followChange()
{
    skipOnError([&] { area_->placeRulerHolder(); });
    skipOnError([&] {
        if (editor().SelLength() == 0)
            editor().setSelFontName(bar_->Tools(ToolName::FontBox).Text());
    });
    skipOnError([&] { updateUndoRedoButtons(); });
}

// The toolbar's buttons follow the history; the 编辑 menu's copies follow the editor's own undo
// state (updateEditMenuState).
void MainWindow::updateUndoRedoButtons()
{
    bar_->Tools(ToolName::Undo).setEnabled(document_->history().canUndo());
    bar_->Tools(ToolName::Redo).setEnabled(document_->history().canRedo());
}

void MainWindow::fillFontLists()
{
    const Tool sizes = bar_->Tools(ToolName::SizeBox);
    if (!sizes.items().isEmpty())
        return;
    const Tool fonts = bar_->Tools(ToolName::FontBox);
    for (const QString& family : QFontDatabase::families())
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
    const Band edit = bar_->Bands(BandName::EditMenu);
    const Band format = bar_->Bands(BandName::FormatMenu);
    const auto enable = [&](const char* tool, bool on) { edit.Tools(QString::fromUtf8(tool)).setEnabled(on); };
    const auto check = [&](const char* tool, bool on) { format.Tools(QString::fromUtf8(tool)).setChecked(on); };
    const bool hasText = box.TextLength() > 0;
    for (const char* tool : {"查找", "替换", "全文查找", "tAll", "全部替换"})
        skipOnError([&] { enable(tool, hasText); });
    const bool selected = box.SelLength() != 0;
    for (const char* tool : {"tCut", "tdel", "tCopy"})
        skipOnError([&] { enable(tool, selected); });
    skipOnError([&] { enable("tUndo", box.CanUndo()); });
    skipOnError([&] { enable("tRedo", box.CanRedo()); });
    // A mixed style counts as set; a mixed alignment leaves the marks as they are.
    skipOnError([&] { check("tItalic", box.SelItalic().value_or(true)); });
    skipOnError([&] { check("tLeft", valueOf(box.SelAlignment()) == 0); });
    skipOnError([&] { check("tCenter", valueOf(box.SelAlignment()) == 2); });
    skipOnError([&] { check("tRight", valueOf(box.SelAlignment()) == 1); });
    skipOnError([&] { check("tUnderline", box.SelUnderline().value_or(true)); });
    skipOnError([&] { check("tBold", box.SelBold().value_or(true)); });
    skipOnError([&] { check("tStrikethru", box.SelStrikeThru().value_or(true)); });
}

// Shows the selection's font, size and 行距 in the format band; a mixed size or font stops it
// there, leaving the boxes as they were.
void MainWindow::showSelectionFormat()
{
    updateEditMenuState();
    try {
        RichTextBox& box = editor();
        const double size = valueOf(box.SelFontSize());
        bar_->Tools(ToolName::FontBox).setText(valueOf(box.SelFontName()));
        bar_->Tools(ToolName::SizeBox).setText(sizeText(size));
        const Tool spacing = bar_->Bands(BandName::FormatBar).Tools(ToolName::SpacingBox);
        spacing.setText(Numbers::format(valueOf(box.SelCharOffset()) / size));
        const double v = Numbers::leadingNumber(spacing.Text());
        const Band format = bar_->Bands(BandName::FormatMenu);
        format.Tools(QStringLiteral("下标")).setChecked(v < 0);
        format.Tools(QStringLiteral("上下标取消")).setChecked(v == 0);
        format.Tools(QStringLiteral("上标")).setChecked(v > 0);
    } catch (const AppError&) {
    }
}

void MainWindow::comboSelChange(const Tool& tool)
{
    if (tool.Name() == ToolName::FontBox) {
        skipOnError([&] {
            editor().setSelFontName(tool.Text());
            commonDialog_.FontName = tool.Text();
        });
    } else if (tool.Name() == ToolName::SizeBox) {
        skipOnError([&] { applyFontSize(editor(), tool.Text()); });
    }
}

// Any text typed in a box of the bar applies the size box and the 行距 box to the selection.
void MainWindow::boxTextChange(const Tool&)
{
    RichTextBox& box = editor();
    skipOnError([&] { applyFontSize(box, bar_->Tools(ToolName::SizeBox).Text()); });
    skipOnError([&] { box.setSelCharOffset(0); });
    skipOnError([&] {
        const QString spacing = bar_->Bands(BandName::FormatBar).Tools(ToolName::SpacingBox).Text();
        LineSpacing = Numbers::toInt32(Numbers::leadingNumber(spacing));
    });
    skipOnError([&] {
        const double offset = valueOf(box.SelCharOffset()) + valueOf(box.SelFontSize()) * LineSpacing;
        box.setSelCharOffset(Numbers::toInt32(offset));
    });
}
