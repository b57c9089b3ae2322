// The format band's font, size and 行距 boxes and the menus' states, kept in step with the
// selection; what the boxes apply when the user changes them.
#include "app/mainwindow.h"

#include "app/bandnames.h"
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
// typed next (a selection keeps its own font), the toolbar's undo and redo. The edit and format
// menus follow when they open.
void MainWindow::followChange()
{
    skipOnError([&] { area_->placeRulerHolder(); });
    skipOnError([&] {
        if (editor().SelLength() == 0)
            editor().setSelFontName(bar_->Tools(toolName(ToolId::FontBox)).Text());
    });
    skipOnError([&] { updateUndoRedoButtons(); });
}

// The toolbar's buttons follow the history; the 编辑 menu's copies follow the editor's own undo
// state (updateEditMenuState).
void MainWindow::updateUndoRedoButtons()
{
    bar_->Tools(toolName(ToolId::Undo)).setEnabled(document_->history().canUndo());
    bar_->Tools(toolName(ToolId::Redo)).setEnabled(document_->history().canRedo());
}

void MainWindow::fillFontLists()
{
    const Tool sizes = bar_->Tools(toolName(ToolId::SizeBox));
    if (!sizes.items().isEmpty())
        return;
    // The Chinese names documents use come first; a pick writes the name, not the face behind it.
    QStringList fonts = chineseFontNames() + installedFamilies();
    fonts.removeDuplicates();
    for (const QString& font : fonts)
        bar_->Tools(toolName(ToolId::FontBox)).AddItem(font);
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
    const auto enable = [&](ToolId tool, bool on) { edit.Tools(toolName(tool)).setEnabled(on); };
    const auto check = [&](ToolId tool, bool on) { format.Tools(toolName(tool)).setChecked(on); };
    const bool hasText = box.TextLength() > 0;
    for (ToolId tool : {ToolId::Find, ToolId::Replace, ToolId::FindAll, ToolId::SelectAll, ToolId::ReplaceAll})
        skipOnError([&] { enable(tool, hasText); });
    const bool selected = box.SelLength() != 0;
    for (ToolId tool : {ToolId::Cut, ToolId::Delete, ToolId::Copy})
        skipOnError([&] { enable(tool, selected); });
    skipOnError([&] { enable(ToolId::Undo, box.CanUndo()); });
    skipOnError([&] { enable(ToolId::Redo, box.CanRedo()); });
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
        bar_->Tools(toolName(ToolId::FontBox)).setText(valueOf(box.SelFontName()));
        bar_->Tools(toolName(ToolId::SizeBox)).setText(sizeText(size));
        const Tool spacing = bar_->Bands(BandName::FormatBar).Tools(toolName(ToolId::LineSpacing));
        spacing.setText(Numbers::format(valueOf(box.SelCharOffset()) / size));
        const double v = Numbers::leadingNumber(spacing.Text());
        const Band format = bar_->Bands(BandName::FormatMenu);
        format.Tools(toolName(ToolId::Subscript)).setChecked(v < 0);
        format.Tools(toolName(ToolId::EndScript)).setChecked(v == 0);
        format.Tools(toolName(ToolId::Superscript)).setChecked(v > 0);
    } catch (const AppError&) {
    }
}

// The font dialog opens on the font the box applied last.
void MainWindow::applyFontBox(const QString& name)
{
    skipOnError([&] {
        editor().setSelFontName(name);
        commonDialog_.FontName = name;
    });
}

void MainWindow::comboSelChange(const Tool& tool)
{
    if (tool.Name() == toolName(ToolId::FontBox)) {
        applyFontBox(tool.Text());
    } else if (tool.Name() == toolName(ToolId::SizeBox)) {
        skipOnError([&] { applyFontSize(editor(), tool.Text()); });
    }
}

// A name typed into the font box applies when it names a font or a name the fonts answer to; any
// other text is taken back without a word, as a pick of nothing changes nothing.
void MainWindow::boxTextEntered(const Tool& tool)
{
    if (tool.Name() != toolName(ToolId::FontBox))
        return;
    const QString name = typedFontName(tool.Text(), tool.items());
    if (name.isEmpty()) {
        tool.undoTyping();
        return;
    }
    tool.setText(name);
    applyFontBox(name);
}

// Any text typed in a box of the bar applies the size box and the 行距 box to the selection.
void MainWindow::boxTextChange(const Tool&)
{
    RichTextBox& box = editor();
    skipOnError([&] { applyFontSize(box, bar_->Tools(toolName(ToolId::SizeBox)).Text()); });
    skipOnError([&] { box.setSelCharOffset(0); });
    skipOnError([&] {
        const QString spacing = bar_->Bands(BandName::FormatBar).Tools(toolName(ToolId::LineSpacing)).Text();
        formatState_.lineSpacing = Numbers::toInt32(Numbers::leadingNumber(spacing));
    });
    skipOnError([&] {
        const double offset = valueOf(box.SelCharOffset()) + valueOf(box.SelFontSize()) * formatState_.lineSpacing;
        box.setSelCharOffset(Numbers::toInt32(offset));
    });
}
