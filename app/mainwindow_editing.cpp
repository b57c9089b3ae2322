// The format band's font, size and 行距 boxes and the menus' states, kept in step with the
// selection; what the boxes apply when the user changes them.
#include "app/mainwindow.h"

#include "app/chinesesizes.h"
#include "commands/document.h"
#include "commands/formatcommands.h"
#include "commands/formatstate.h"
#include "conversion/numbers.h"
#include "platform/aside.h"
#include "platform/fontnames.h"
#include "platform/richtextbox.h"

#include <QScopedValueRollback>
#include <QTimer>
#include <utility>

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

// What the recorder's run shows: the ruler over the editor. Undo, redo, the menus and the format
// band follow the document's own signals.
void MainWindow::followChange() { area_->placeRulerHolder(); }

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

namespace {

// How soon the menus and the band look again at a selection whose change came while work let the
// window go on.
constexpr int FollowAfterWorkMilliseconds = 30;

} // namespace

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

// A change of the selection or of its formats: what was read of them goes, and once the change has
// settled the menus and the format band show them again. A value that a box of the band applies
// stays in that box as the user gave it.
void MainWindow::selectionFormatChanged()
{
    fontFormat_.reset();
    styles_.reset();
    if (!applyingBox_)
        boxesStale_ = true;
    menuStateTimer_->start();
}

const RichTextBox::FontFormat& MainWindow::selectionFontFormat()
{
    if (!fontFormat_)
        fontFormat_ = editor().SelFontFormat();
    return *fontFormat_;
}

const RichTextBox::Styles& MainWindow::selectionStyles()
{
    if (!styles_)
        styles_ = editor().SelStyles();
    return *styles_;
}

void MainWindow::followSelection()
{
    // While work lets the window go on, the menus and the band wait for its end: halfway through a
    // change of formats they would show part of it, and a box that showed it would apply it on
    // losing the focus.
    if (workUnderWay()) {
        menuStateTimer_->start(FollowAfterWorkMilliseconds);
        return;
    }
    menuStateTimer_->stop();
    menuStateTimer_->setInterval(0);
    // Below a large text the walk costs well under a frame; past it the marks are only seen once
    // the menu opens, and a Ctrl+A or a Shift+arrow on a long text need not pay for them.
    if (editor().SelLength() < RichTextBox::LargeText) {
        updateEditMenuState();
    } else {
        updateEditStates();
        formatMarksStale_ = true;
    }
    if (std::exchange(boxesStale_, false))
        showFontFormat();
}

void MainWindow::updateEditMenuState()
{
    updateEditStates();
    formatMarksStale_ = false;
    const RichTextBox::Styles& styles = selectionStyles();
    const auto check = [&](ToolId tool, bool on) { bar_.tool(BandId::FormatMenu, tool).setChecked(on); };
    // A mixed style counts as set; a mixed alignment leaves the marks as they are.
    check(ToolId::Italic, styles.italic.value_or(true));
    if (const std::optional<ParagraphAlignment> alignment = editor().SelAlignment()) {
        check(ToolId::AlignLeft, *alignment == ParagraphAlignment::Left);
        check(ToolId::Centre, *alignment == ParagraphAlignment::Centre);
        check(ToolId::AlignRight, *alignment == ParagraphAlignment::Right);
    }
    check(ToolId::Underline, styles.underline.value_or(true));
    check(ToolId::Bold, styles.bold.value_or(true));
    check(ToolId::StrikeThru, styles.strikeThru.value_or(true));
}

void MainWindow::showSelectionFormat()
{
    boxesStale_ = true;
    followSelection();
}

// The selection's font, size and 行距 in the format band; a mixed size or font stops it there,
// leaving the boxes as they were.
void MainWindow::showFontFormat()
{
    const RichTextBox::FontFormat& format = selectionFontFormat();
    if (!format.size || !format.name)
        return;
    bar_.tool(ToolId::FontBox).setText(*format.name);
    bar_.tool(ToolId::SizeBox).setText(sizeText(*format.size));
    if (!format.charOffset)
        return;
    const Tool spacing = bar_.tool(BandId::FormatBar, ToolId::LineSpacing);
    spacing.setText(Numbers::format(*format.charOffset / *format.size));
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
    // A box applies as a command runs: never within another, nor within itself while it lets the
    // window go on (a box that loses the focus meanwhile says it was chosen again).
    if (busy())
        return;
    QScopedValueRollback running(commandRunning_, true);
    QScopedValueRollback applying(applyingBox_, true);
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
    // As a box's choice.
    if (busy())
        return;
    QScopedValueRollback running(commandRunning_, true);
    QScopedValueRollback applying(applyingBox_, true);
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
    // A box applies as a command runs: never within another, nor within itself while it lets the
    // window go on (a box that loses the focus meanwhile says it was chosen again).
    if (busy())
        return;
    QScopedValueRollback running(commandRunning_, true);
    QScopedValueRollback applying(applyingBox_, true);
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
