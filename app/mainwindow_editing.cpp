// The format band's font, size and 行距 boxes and the menus' states, kept in step with the
// selection; what the boxes apply when the user changes them.
#include "app/mainwindow.h"

#include "app/chinesesizes.h"
#include "commands/document.h"
#include "commands/formatcommands.h"
#include "commands/formatstate.h"
#include "conversion/numbers.h"
#include "platform/fontnames.h"
#include "platform/richtextbox.h"

#include <QTimer>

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

// A size the editor does not take (0 and below, or past the largest) leaves the selection's size
// as it is.
void applyFontSize(RichTextBox& box, const QString& text)
{
    const double points = pointsOf(text);
    if (RichTextBox::takesFontSize(points))
        box.setSelFontSize(points);
}

} // namespace

// What the recorder's run shows: the ruler over the editor, the font box's font for what is
// typed next (a selection keeps its own font). Undo, redo and the menus follow the document's
// own signals.
void MainWindow::followChange()
{
    area_->placeRulerHolder();
    const QString family = bar_.tool(ToolId::FontBox).Text();
    if (editor().SelLength() == 0 && !family.isEmpty())
        editor().setSelFontName(family);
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
    // The Chinese names documents use come first; a pick writes the name, not the face behind it.
    QStringList fonts = chineseFontNames() + installedFamilies();
    fonts.removeDuplicates();
    const Tool fontBox = bar_.tool(ToolId::FontBox);
    for (const QString& font : fonts)
        fontBox.AddItem(font);
    for (const ChineseSize& size : ChineseSizeNames)
        sizes.AddItem(QString::fromUtf16(size.name));
    for (const char* points : PointSizes)
        sizes.AddItem(QString::fromLatin1(points));
    sizes.AddItem(QStringLiteral("自定义"));
}

void MainWindow::updateEditStates()
{
    RichTextBox& box = editor();
    const auto enable = [&](ToolId tool, bool on) { bar_.tool(BandId::EditMenu, tool).setEnabled(on); };
    const bool hasText = box.TextLength() > 0;
    for (ToolId tool : {ToolId::Find, ToolId::Replace, ToolId::FindAll, ToolId::SelectAll, ToolId::ReplaceAll})
        enable(tool, hasText);
    const bool selected = box.SelLength() != 0;
    for (ToolId tool : {ToolId::Cut, ToolId::Delete, ToolId::Copy})
        enable(tool, selected);
}

void MainWindow::followSelection()
{
    // Below a large text the walk costs well under a frame; past it the marks are only seen once
    // the menu opens, and a Ctrl+A or a Shift+arrow on a long text need not pay for them.
    if (editor().SelLength() < RichTextBox::LargeText) {
        updateEditMenuState();
        return;
    }
    updateEditStates();
    formatMarksStale_ = true;
}

void MainWindow::updateEditMenuState()
{
    updateEditStates();
    formatMarksStale_ = false;
    RichTextBox& box = editor();
    const auto check = [&](ToolId tool, bool on) { bar_.tool(BandId::FormatMenu, tool).setChecked(on); };
    // A mixed style counts as set; a mixed alignment leaves the marks as they are.
    check(ToolId::Italic, box.SelItalic().value_or(true));
    if (const std::optional<ParagraphAlignment> alignment = box.SelAlignment()) {
        check(ToolId::AlignLeft, *alignment == ParagraphAlignment::Left);
        check(ToolId::Centre, *alignment == ParagraphAlignment::Centre);
        check(ToolId::AlignRight, *alignment == ParagraphAlignment::Right);
    }
    check(ToolId::Underline, box.SelUnderline().value_or(true));
    check(ToolId::Bold, box.SelBold().value_or(true));
    check(ToolId::StrikeThru, box.SelStrikeThru().value_or(true));
}

// Shows the selection's font, size and 行距 in the format band; a mixed size or font stops it
// there, leaving the boxes as they were.
void MainWindow::showSelectionFormat()
{
    menuStateTimer_->stop();
    followSelection();
    RichTextBox& box = editor();
    const std::optional<double> size = box.SelFontSize();
    const std::optional<QString> family = box.SelFontName();
    if (!size || !family)
        return;
    bar_.tool(ToolId::FontBox).setText(*family);
    bar_.tool(ToolId::SizeBox).setText(sizeText(*size));
    const std::optional<int> offset = box.SelCharOffset();
    if (!offset)
        return;
    const Tool spacing = bar_.tool(BandId::FormatBar, ToolId::LineSpacing);
    spacing.setText(Numbers::format(*offset / *size));
    const double v = Numbers::leadingNumber(spacing.Text());
    bar_.tool(BandId::FormatMenu, ToolId::Subscript).setChecked(v < 0);
    bar_.tool(BandId::FormatMenu, ToolId::EndScript).setChecked(v == 0);
    bar_.tool(BandId::FormatMenu, ToolId::Superscript).setChecked(v > 0);
}

// The font dialog opens on the font the box applied last.
void MainWindow::applyFontBox(const QString& name)
{
    if (name.isEmpty())
        return;
    editor().setSelFontName(name);
    session_.dialogs.font.name = name;
}

// What a box applies is a step of the undo history; the changes made through one box in a row,
// the selection staying, are one step (a number typed key by key, the list walked with the keys).
void MainWindow::comboSelChange(const Tool& tool)
{
    const ToolId id = MainBar::idOf(tool);
    document_->runAsOneStep(
        [&] {
            if (id == ToolId::FontBox)
                applyFontBox(tool.Text());
            else if (id == ToolId::SizeBox)
                applyFontSize(editor(), tool.Text());
        },
        id);
}

// A name typed into the font box applies when it names a font or a name the fonts answer to; any
// other text is taken back without a word, as a pick of nothing changes nothing.
void MainWindow::boxTextEntered(const Tool& tool)
{
    if (MainBar::idOf(tool) != ToolId::FontBox)
        return;
    const QString name = typedFontName(tool.Text(), tool.items());
    if (name.isEmpty()) {
        tool.undoTyping();
        return;
    }
    tool.setText(name);
    document_->runAsOneStep([&] { applyFontBox(name); }, ToolId::FontBox);
}

// Any text typed in a box of the bar applies the size box and the 行距 box to the selection.
void MainWindow::boxTextChange(const Tool& tool)
{
    document_->runAsOneStep(
        [&] {
            RichTextBox& box = editor();
            applyFontSize(box, bar_.tool(ToolId::SizeBox).Text());
            box.setSelCharOffset(0);
            // A number past the 32-bit range leaves the spacing as it was.
            const QString spacing = bar_.tool(BandId::FormatBar, ToolId::LineSpacing).Text();
            if (const std::optional<std::int32_t> number = Numbers::int32Of(Numbers::leadingNumber(spacing)))
                session_.format.lineSpacing = *number;
            ApplyLineSpacing(box, session_.format.lineSpacing);
        },
        MainBar::idOf(tool));
}
