/*
 * Runs the page-setup window: a fixed-size window laid out in twips whose boxes edit a
 * PageSettings held by reference and tell the printer of each change as it is made. The
 * constructor builds the controls, then loadSettings reads page.dat, fills the printer and paper
 * lists and draws the sketch. Edits reach page_ and the printer through the slots (printerChanged,
 * paperChosen, sizeEdited, marginEdited), while filling_ keeps list changes made by the code from
 * counting as the user's choices. 确 认 and 打 印 run applyOptions, then savePageSettings; any other
 * close puts back the settings the window opened with.
 */
#include "printing/pagesetupwindow.h"

#include "conversion/numbers.h"
#include "platform/printer.h"
#include "platform/prompt.h"
#include "platform/stopkey.h"
#include "platform/windowplacement.h"
#include "printing/pagerender.h"
#include "printing/settingsinforce.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <cmath>
#include <exception>

namespace {

// 1,440 twips to the inch over 25.4 mm: 210 mm gives 11,907 twips, the A4 width used elsewhere.
constexpr double TwipsPerMm = 56.7;
constexpr double TwipsPerPixel = 15.0;
// The sketch's reduction, the 1:12 that the label under it shows.
constexpr double SketchScale = 12.0;
// fillPaperList always adds this as the last item of the paper list, after the printer's own
// papers.
const QString CustomSize = QStringLiteral("自定义大小");

// A shown option and the printer's number stored for it in the page settings.
struct OptionRow {
    const char16_t* text;
    PageInt code;
};

const OptionRow QualityRows[] = {{u"草稿", -1}, {u"一般", -2}, {u"标准", -3}, {u"精细", -4}};
const OptionRow DuplexRows[] = {{u"单面打印", 1}, {u"双面水平", 2}, {u"双面垂直", 3}};
const OptionRow BinRows[] = {{u"自动选择", 7},   {u"上层纸盒", 1},   {u"下层纸盒", 2},           {u"中间纸盒", 3},
                             {u"手动插入", 4},   {u"信封进纸器", 5}, {u"信封进纸器手动插入", 6}, {u"拖拉进纸器", 8},
                             {u"小型进纸器", 9}, {u"大型纸盒", 10},  {u"大容量进纸器", 11},      {u"附加卡式纸盒", 14}};

// Sets `code` to the number of the row whose text matches. A text matching no row leaves `code` as
// it was.
template <std::size_t N>
void takeOption(const OptionRow (&rows)[N], const QString& text, PageInt& code)
{
    for (const OptionRow& row : rows)
        if (text == QStringView(row.text))
            code = row.code;
}

template <std::size_t N>
QStringList optionTexts(const OptionRow (&rows)[N])
{
    QStringList texts;
    for (const OptionRow& row : rows)
        texts.append(QString::fromUtf16(row.text));
    return texts;
}

// Each of x, y, width and height is rounded on its own: {210, 240, 705, 195} gives (14, 16, 47,
// 13) pixels.
QRect twipsRect(const QRect& twips)
{
    return QRect(qRound(twips.x() / TwipsPerPixel), qRound(twips.y() / TwipsPerPixel),
                 qRound(twips.width() / TwipsPerPixel), qRound(twips.height() / TwipsPerPixel));
}

// Returns the widget, so that it can be made, placed and kept in one expression.
template <typename W>
W* place(W* widget, const QRect& twips)
{
    widget->setGeometry(twipsRect(twips));
    return widget;
}

// Places in twips of the window: left, top, width, height.
constexpr QRect WindowPlace(0, 0, 7560, 4755);
// The size and copies boxes share their places with the spinners beside them (placeSpinners).
constexpr QRect LengthBoxPlace(1800, 1020, 630, 276);
constexpr QRect WidthBoxPlace(3480, 1020, 600, 285);
constexpr QRect CopiesBoxPlace(3810, 2580, 600, 300);

// The margin boxes stand one under the other, in this order.
struct MarginRow {
    const char16_t* caption;
    int top;
    MarginSide side;
};
constexpr MarginRow MarginRows[] = {{u"上边距", 2970, TopMargin},
                                    {u"下边距", 3360, BottomMargin},
                                    {u"左边距", 3750, LeftMargin},
                                    {u"右边距", 4140, RightMargin}};

// Every margin box stands at 1170 twips from the left, 570 wide and 270 tall; only its top
// changes.
constexpr QRect marginBoxPlace(const MarginRow& row) { return QRect(1170, row.top, 570, 270); }

const QString HeadingColour = QStringLiteral("color: rgb(0, 0, 128)");

enum class CaptionKind { Plain, Heading };

// A caption is given 200 twips more across and 30 more down than its place, so that it shows
// whole in the fonts of this system.
QLabel* addCaption(QWidget* parent, const char16_t* text, const QRect& twips, CaptionKind kind = CaptionKind::Plain)
{
    // For example {210, 240, 705, 195} becomes {210, 240, 905, 225} before it is turned into
    // pixels.
    QLabel* caption = place(new QLabel(QString::fromUtf16(text), parent), twips.adjusted(0, 0, 200, 30));
    if (kind == CaptionKind::Heading)
        caption->setStyleSheet(HeadingColour);
    return caption;
}

QComboBox* addComboBox(QWidget* parent, const QRect& twips, bool editable, const QStringList& items)
{
    auto* box = place(new QComboBox(parent), twips);
    box->setEditable(editable);
    // Enter in an editable box then adds nothing to the list, so the paper list keeps the same
    // items as papers_, plus 自定义大小 as the last one.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    return box;
}

// A box the user types in, with a list the window fills.
QComboBox* addEditableBox(QWidget* parent, const QRect& twips, const QString& text = {})
{
    QComboBox* box = addComboBox(parent, twips, true, {});
    box->setEditText(text);
    return box;
}

// A box of fixed options, one of them chosen.
QComboBox* addOptionBox(QWidget* parent, const QRect& twips, const QStringList& options, const QString& chosen)
{
    QComboBox* box = addComboBox(parent, twips, false, options);
    box->setCurrentText(chosen);
    return box;
}

// A twips value of millimetres that fits the page settings, rounded as `round` says.
std::optional<PageInt> twipsOf(double mm, double (*round)(double))
{
    // 297 mm is 16,839.9 twips: half-even rounding gives 16,840 and floor gives 16,839. The
    // negated comparison also turns away NaN, which compares false.
    const double twips = round(mm * TwipsPerMm);
    if (!(std::abs(twips) <= double(INT32_MAX)))
        return std::nullopt;
    return PageInt(twips);
}

// The number the box's text begins with, as Numbers::leadingNumber reads it.
double leading(const QLineEdit& box) { return Numbers::leadingNumber(box.text()); }

// Up and down arrows a twip to the right of a box placed at `boxTwips`, as tall as the box: each
// step moves its whole number by 1 within 0 to `maximum`, as if the user had typed it.
void addSpinner(QWidget* parent, QLineEdit* box, int maximum, const QRect& boxTwips)
{
    // Rounds the box's number half to even, then steps and clamps it: "12.5" becomes 12, and the
    // up arrow gives 13. textEdited is emitted by hand because setText alone emits only
    // textChanged, and the typed-edit handlers (sizeEdited) must run too.
    const auto step = [box, maximum](int by) {
        const double whole = Numbers::roundHalfEven(leading(*box)) + by;
        box->setText(QString::number(int(std::clamp(whole, 0.0, double(maximum)))));
        emit box->textEdited(box->text());
    };
    // The box's height is split between the arrows: 285 twips gives 142 to the up arrow and 143 to
    // the down one.
    const int left = boxTwips.x() + boxTwips.width() + 1;
    const int top = boxTwips.y();
    const int height = boxTwips.height();
    auto* up = place(new QToolButton(parent), {left, top, 255, height / 2});
    auto* down = place(new QToolButton(parent), {left, top + height / 2, 255, height - height / 2});
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    QObject::connect(up, &QToolButton::clicked, box, [step] { step(1); });
    QObject::connect(down, &QToolButton::clicked, box, [step] { step(-1); });
}

// An option box keeps its place and widens to the right, short of `limitTwips`, as far as its
// items need to show whole. An item longer than that shows whole in the list, and in the tip
// while it is chosen.
void fitItems(QComboBox* box, int limitTwips)
{
    // The edit field's rectangle comes from the style, so the chrome (frame and arrow) is whatever
    // the current style draws.
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.rect = box->rect();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    const int chrome = box->width() - field.width() + 2; // the text keeps a pixel from either side
    // The width left to the box before the limit. For the colour box: 2640 / 15 = 176 pixels, less
    // its x of 66, gives 110.
    const int limit = qRound(limitTwips / TwipsPerPixel) - box->x();
    const auto needs
        = [box, chrome](const QString& text) { return box->fontMetrics().horizontalAdvance(text) + chrome; };
    int width = box->width();
    // The width only grows, to the widest item that still fits under the limit; wider items are
    // skipped here.
    for (int i = 0; i < box->count(); ++i) {
        if (needs(box->itemText(i)) <= limit)
            width = std::max(width, needs(box->itemText(i)));
    }
    box->resize(width, box->height());
    // The drop-down list is made wide enough for its widest item, so items skipped above still
    // show whole in it.
    box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + 2 * box->view()->frameWidth());
    const auto tip
        = [box, needs] { box->setToolTip(needs(box->currentText()) > box->width() ? box->currentText() : QString()); };
    QObject::connect(box, &QComboBox::currentTextChanged, box, tip);
    tip();
}

} // namespace

// The paper's size is in sketch twips (already reduced 1:12); the margins are full twips.
void PageSketch::setPage(const QSizeF& sheet, const QMarginsF& margins)
{
    sheet_ = sheet;
    margins_ = margins;
    update();
}

// The margins are reduced by SketchScale to match the sheet, which redrawSketch has already
// reduced.
QRectF PageSketch::marginRectangle() const
{
    return QRectF(
        QPointF(margins_.left() / SketchScale, margins_.top() / SketchScale),
        QPointF(sheet_.width() - margins_.right() / SketchScale, sheet_.height() - margins_.bottom() / SketchScale));
}

void PageSketch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setPen(QColor(0, 255, 0));
    // A side on the box's far edge is drawn on its last pixel, in sight.
    const auto pixels = [](double twips, int extent) {
        const double at = twips / TwipsPerPixel;
        return at > extent - 1 && at <= extent + 0.5 ? extent - 1 : at;
    };
    const QRectF corners = marginRectangle();
    painter.drawRect(QRectF(QPointF(pixels(corners.left(), width()), pixels(corners.top(), height())),
                            QPointF(pixels(corners.right(), width()), pixels(corners.bottom(), height())))
                         .normalized());
}

// opened_ keeps a copy of the settings for closeEvent to put back. The controls must exist before
// loadSettings fills them.
PageSetupWindow::PageSetupWindow(Printer& printer, PageSettings& page, Document document, QWidget* parent)
    : QWidget(parent, Qt::Window), printer_(printer), page_(page), opened_(page), document_(std::move(document))
{
    setWindowTitle(QStringLiteral("墨舟页面及打印设置"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    setFixedSize(twipsRect(WindowPlace).size());
    buildControls();
    loadSettings();
}

PageSetupWindow::~PageSetupWindow() = default;

void PageSetupWindow::showPrintButton(bool shown) { print_->setVisible(shown); }

// The controls are made in the order the tab key visits them.
void PageSetupWindow::buildControls()
{
    // The widgets are made in tab order, with the spinners last so that tab skips from box to box;
    // the signals are joined last, so the texts set while building run no slot.
    placePaperControls();
    placePrintOptions();
    placeMarginControls();
    placeCopiesAndOrientation();
    placeSketch();
    placeButtons();
    placeSpinners();
    connectControls();
}

void PageSetupWindow::placePaperControls()
{
    addCaption(this, u"打印机", {210, 240, 705, 195}, CaptionKind::Heading);
    printerBox_ = addEditableBox(this, {960, 180, 3615, 300});
    addCaption(this, u"纸张类型", {210, 690, 825, 255}, CaptionKind::Heading);
    paperBox_ = addEditableBox(this, {960, 600, 3615, 300});
    paperBox_->setToolTip(QStringLiteral("可在下面长度和宽度中调整自定义尺寸"));
    addCaption(this, u"尺寸(毫米):", {210, 1080, 1125, 225}, CaptionKind::Heading);
    addCaption(this, u"长度", {1350, 1080, 390, 255});
    lengthBox_ = place(new QLineEdit(this), LengthBoxPlace);
    lengthBox_->setToolTip(QStringLiteral("调整纸张长度"));
    addCaption(this, u"宽度", {3030, 1080, 420, 255});
    widthBox_ = place(new QLineEdit(this), WidthBoxPlace);
    widthBox_->setToolTip(QStringLiteral("调整纸张宽度"));
}

void PageSetupWindow::placePrintOptions()
{
    addCaption(this, u"颜色模式", {210, 1560, 765, 285}, CaptionKind::Heading);
    colourBox_ = addOptionBox(this, {990, 1500, 1575, 300}, {QStringLiteral("单色输出"), QStringLiteral("彩色输出")},
                              QStringLiteral("彩色输出"));
    addCaption(this, u"打印质量", {2700, 1560, 765, 285}, CaptionKind::Heading);
    qualityBox_ = addOptionBox(this, {3480, 1500, 1095, 300}, optionTexts(QualityRows), QStringLiteral("标准"));
    addCaption(this, u"进纸方式", {210, 1980, 765, 285}, CaptionKind::Heading);
    binBox_ = addOptionBox(this, {990, 1920, 1575, 300}, optionTexts(BinRows), QStringLiteral("自动选择"));
    addCaption(this, u"双面打印", {2700, 1980, 765, 285}, CaptionKind::Heading);
    duplexBox_ = addOptionBox(this, {3480, 1920, 1095, 300}, optionTexts(DuplexRows), QStringLiteral("单面打印"));

    // Short of the captions of the next column and of the sketch's frame.
    fitItems(colourBox_, 2640);
    fitItems(binBox_, 2640);
    fitItems(qualityBox_, 4710);
    fitItems(duplexBox_, 4710);
}

void PageSetupWindow::placeMarginControls()
{
    addCaption(this, u"页边距设置(毫米)", {210, 2490, 1605, 285}, CaptionKind::Heading);
    // lower() puts the frame behind the captions and boxes drawn over it.
    place(new QGroupBox(this), {270, 2760, 2325, 1845})->lower();
    for (const MarginRow& row : MarginRows) {
        addCaption(this, row.caption, {450, row.top + 60, 585, 255});
        // The boxes are kept by MarginSide, whatever the order of the rows.
        marginBoxes_[row.side] = place(new QLineEdit(QStringLiteral("1"), this), marginBoxPlace(row));
    }
}

void PageSetupWindow::placeCopiesAndOrientation()
{
    addCaption(this, u"打印份数", {3060, 2640, 795, 195}, CaptionKind::Heading);
    copiesBox_ = addEditableBox(this, CopiesBoxPlace, QStringLiteral("1"));
    addCaption(this, u"打印方向", {3030, 3270, 1335, 285}, CaptionKind::Heading);
    place(new QGroupBox(this), {3060, 3510, 1485, 1095})->lower();
    portrait_ = place(new QRadioButton(QStringLiteral("竖放"), this), {3360, 3720, 900, 300});
    landscape_ = place(new QRadioButton(QStringLiteral("横放"), this), {3360, 4140, 900, 300});
    portrait_->setChecked(true);
}

void PageSetupWindow::placeSketch()
{
    sketchFrame_ = place(new QGroupBox(QStringLiteral("设置预览"), this), {4770, 210, 2595, 3465});
    sketch_ = new PageSketch(sketchFrame_);
    place(new QLabel(QStringLiteral("显示比例 1:12"), sketchFrame_), {780, 3120, 1335, 225})
        ->setStyleSheet(HeadingColour);
}

void PageSetupWindow::placeButtons()
{
    confirm_ = place(new QPushButton(QStringLiteral("确 认"), this), {4650, 4230, 870, 324});
    cancel_ = place(new QPushButton(QStringLiteral("取 消"), this), {5610, 4230, 870, 324});
    print_ = place(new QPushButton(QStringLiteral("打 印"), this), {6570, 4230, 870, 324});
    print_->hide();
}

void PageSetupWindow::placeSpinners()
{
    addSpinner(this, lengthBox_, 1000, LengthBoxPlace);
    addSpinner(this, widthBox_, 1000, WidthBoxPlace);
    addSpinner(this, copiesBox_->lineEdit(), 100, CopiesBoxPlace);
    for (const MarginRow& row : MarginRows)
        addSpinner(this, marginBoxes_[row.side], 100, marginBoxPlace(row));
}

void PageSetupWindow::connectControls()
{
    for (const MarginRow& row : MarginRows)
        connect(marginBoxes_[row.side], &QLineEdit::textChanged, this, [this, side = row.side] { marginEdited(side); });
    connect(portrait_, &QRadioButton::toggled, this, &PageSetupWindow::redrawSketch);
    connect(confirm_, &QPushButton::clicked, this, &PageSetupWindow::confirm);
    connect(cancel_, &QPushButton::clicked, this, &QWidget::close);
    connect(print_, &QPushButton::clicked, this, &PageSetupWindow::printDocument);

    connect(printerBox_, &QComboBox::editTextChanged, this, &PageSetupWindow::printerChanged);
    // clear() and setCurrentIndex(-1) give an index of -1; those, and every change made under
    // filling_, are not taken as a choice.
    connect(paperBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && index >= 0)
            paperChosen(index);
    });
    connect(paperBox_->lineEdit(), &QLineEdit::textEdited, this, &PageSetupWindow::paperTyped);
    // textChanged keeps the twips up to date for every change, including fillSizeBoxes';
    // textEdited fires only for the user's typing and the spinners, and makes the paper a custom
    // one.
    connect(lengthBox_, &QLineEdit::textChanged, this, [this] { sizeChanged(true); });
    connect(widthBox_, &QLineEdit::textChanged, this, [this] { sizeChanged(false); });
    connect(lengthBox_, &QLineEdit::textEdited, this, [this] { sizeEdited(true); });
    connect(widthBox_, &QLineEdit::textEdited, this, [this] { sizeEdited(false); });
}

// Any std::exception from the step is swallowed, so one refusal does not stop the steps that
// follow.
void PageSetupWindow::tellPrinter(const std::function<void()>& step)
{
    // The printer may refuse a value or be gone; the window goes on with what it holds.
    try {
        step();
    } catch (const std::exception&) {
    }
}

void PageSetupWindow::loadSettings()
{
    QString savedPaperName;
    const std::optional<PageFileFields> saved = readPageFile();
    if (saved) {
        page_.takeFileFields(*saved);
        // Only a complete line reaches the paper's name, the last field.
        if (saved->count > PaperNameField)
            savedPaperName = saved->paperName;
    }
    SettleFirstRunMargins(page_, printer_);
    const PageMargins margins = page_.marginsMm;
    // Each setText runs marginEdited, which stores the margin again and redraws the sketch.
    for (MarginSide side : {LeftMargin, RightMargin, TopMargin, BottomMargin})
        marginBoxes_[side]->setText(QString::number(margins[side]));
    // The box shows the printer's own copy count, not the one from page.dat.
    if (page_.printCopies != 0)
        tellPrinter([&] { copiesBox_->setEditText(QString::number(printer_.copies())); });
    // Nothing saved yet means portrait.
    (page_.orientation == PageOrientation::Landscape ? landscape_ : portrait_)->setChecked(true);

    tellPrinter([&] { printers_ = printer_.printerNames(); });
    QString printerName = page_.printerName;
    if (printerName.isEmpty())
        tellPrinter([&] { printerName = printer_.deviceName(); });
    // filling_ keeps printerChanged from choosing a printer and filling the paper list for each
    // item added; both are done once just below.
    filling_ = true;
    printerBox_->addItems(printers_);
    printerBox_->setEditText(printerName);
    filling_ = false;
    tellPrinter([&] { printer_.selectPrinter(printerName); });
    // This leaves the second paper chosen (see fillPaperList); the code below then sets the paper
    // to go by.
    fillPaperList();

    if (!savedPaperName.isEmpty()) {
        filling_ = true;
        // A saved name missing from the list gives -1, which clears the choice; the saved name is
        // then shown as typed text.
        const int index = paperBox_->findText(savedPaperName, Qt::MatchExactly);
        paperBox_->setCurrentIndex(index);
        paperBox_->setEditText(savedPaperName);
        filling_ = false;
        // These setText calls also set the twips through sizeChanged.
        lengthBox_->setText(QString::number(page_.paperLengthMm));
        widthBox_->setText(QString::number(page_.paperWidthMm));
        tellPrinter([this] { printer_.setPaperSize(page_.savedPaperSizeCode); });
    } else {
        // A first run starts on the printer's own default paper: CUPS lists papers by name, so
        // the first of the list is seldom the one in use.
        std::optional<int> standard;
        // The printer's default paper is asked for only when there was no page.dat at all;
        // otherwise the saved list index is used, with a negative one counted as 0.
        if (!saved)
            tellPrinter([&] { standard = printer_.defaultPaper(printerBox_->currentText()); });
        const int k = standard.value_or(std::max<PageInt>(page_.savedPaperListIndex, 0));
        filling_ = true;
        // An index past the list leaves no paper chosen.
        paperBox_->setCurrentIndex(k < paperBox_->count() ? k : -1);
        filling_ = false;
        // papers_ has no entry for 自定义大小, so the size boxes keep their text when k names it or
        // lies beyond it.
        if (k < papers_.size()) {
            tellPrinter([&] { printer_.setPaperSize(papers_[k].code); });
            fillSizeBoxes(k);
        }
        // Whole millimetres from the size boxes: "210.6" gives 210.
        page_.paperLengthMm = PageInt(leading(*lengthBox_));
        page_.paperWidthMm = PageInt(leading(*widthBox_));
    }
    page_.printerName = printerBox_->currentText();
    // The twips were taken from the size boxes by sizeChanged as their text was set above.
    tellPrinter([this] {
        printer_.setWidth(page_.paperWidthTwips);
        printer_.setHeight(page_.paperLengthTwips);
    });
    page_.paperListIndex = paperBox_->currentIndex();
    // The list's code goes to the printer after the width and height, so it is the last paper the
    // printer hears of.
    if (page_.paperListIndex >= 0 && page_.paperListIndex < papers_.size())
        tellPrinter([this] { printer_.setPaperSize(papers_[page_.paperListIndex].code); });
    redrawSketch();
    // Also when no paper was chosen on the way, without a printer.
    WindowPlacement::centre(*this);
}

// Every key typed in the box names a printer: CUPS answers each question over its socket, so a
// name that is no printer of the list asks nothing, and the printer in force is not chosen again.
void PageSetupWindow::printerChanged()
{
    if (filling_)
        return;
    const QString name = printerBox_->currentText();
    // Only names in the list are chosen, and not the printer already in force; any name still
    // refills the paper list.
    if (printers_.contains(name) && name != printer_.deviceName())
        tellPrinter([&] { printer_.selectPrinter(name); });
    fillPaperList();
}

// A printer's papers are asked for once and kept in paperLists_ under its name. A name outside the
// list gives none, so only 自定义大小 is offered. papers_ runs in step with the box's items, and 自定义大小
// sits at index papers_.size().
void PageSetupWindow::fillPaperList()
{
    filling_ = true;
    paperBox_->clear();
    papers_.clear();
    const QString name = printerBox_->currentText();
    if (printers_.contains(name) && !paperLists_.contains(name))
        tellPrinter([&] {
            if (const auto papers = printer_.papers(name))
                paperLists_.insert(name, *papers);
        });
    for (const PrinterPaper& paper : paperLists_.value(name)) {
        paperBox_->addItem(paper.name);
        papers_.append({paper.code, paper.tenthsMm});
    }
    paperBox_->addItem(CustomSize);
    // The index is reset under filling_ so the choice just below always counts as a change: with
    // three papers the items are 0 to 2 and 自定义大小 is 3, and 1, the second paper, is chosen; with a
    // single paper, 1 is 自定义大小.
    paperBox_->setCurrentIndex(-1);
    filling_ = false;
    // The second entry is the one chosen after every change of printer.
    if (paperBox_->count() > 1)
        paperBox_->setCurrentIndex(1);
}

// The paper's height in tenths of a millimetre fills the length box and its width the width box.
// An index of -1 or 自定义大小 leaves both boxes as they are.
void PageSetupWindow::fillSizeBoxes(int index)
{
    if (index < 0 || index >= papers_.size())
        return;
    lengthBox_->setText(QString::number(WholeMm(papers_[index].tenthsMm.height())));
    widthBox_->setText(QString::number(WholeMm(papers_[index].tenthsMm.width())));
}

// fillSizeBoxes must run before the width and height are sent: its setText updates the twips
// through sizeChanged. The paper's code is then read back from the printer as it stands.
void PageSetupWindow::paperChosen(int index)
{
    page_.paperListIndex = index;
    const bool driverPaper = index < papers_.size();
    if (driverPaper) {
        tellPrinter([&] { printer_.setPaperSize(papers_[index].code); });
        fillSizeBoxes(index);
    } else {
        tellPrinter([this] { printer_.setPaperSize(UserDefinedPaperCode); });
    }
    page_.printerName = printerBox_->currentText();
    tellPrinter([this] {
        printer_.setWidth(page_.paperWidthTwips);
        printer_.setHeight(page_.paperLengthTwips);
    });
    if (driverPaper)
        tellPrinter([&] { printer_.setPaperSize(papers_[index].code); });
    tellPrinter([this] { page_.paperSizeCode = printer_.paperSize(); });
    redrawSketch();
    WindowPlacement::centre(*this);
}

// Typing in the paper box commits no paper: the size boxes show the committed paper's size again.
void PageSetupWindow::paperTyped()
{
    // Puts back the size of the list's paper; a custom or absent paper leaves the boxes as they
    // are.
    fillSizeBoxes(page_.paperListIndex);
    redrawSketch();
    WindowPlacement::centre(*this);
}

void PageSetupWindow::marginEdited(MarginSide side)
{
    QLineEdit& box = *marginBoxes_[side];
    if (box.text().isEmpty()) {
        // setText runs this slot again through textChanged, this time with "0".
        box.setText(QStringLiteral("0")); // runs this again for "0"
        return;
    }
    // Rounds half to even: "2.5" is stored as 2 and "3.5" as 4.
    const double whole = Numbers::roundHalfEven(leading(box));
    // A margin the settings cannot hold is left as it was; 确 认 refuses it with a message.
    if (std::abs(whole) <= MaxPaperMm) {
        page_.marginsMm[side] = PageInt(whole);
        page_.marginsTwips[side] = Numbers::mmToTwips(page_.marginsMm[side]);
    }
    redrawSketch();
}

void PageSetupWindow::sizeChanged(bool length)
{
    // Half-even rounding here; a value too large for PageInt leaves the previous twips.
    const std::optional<PageInt> twips = twipsOf(leading(length ? *lengthBox_ : *widthBox_), Numbers::roundHalfEven);
    if (twips)
        (length ? page_.paperLengthTwips : page_.paperWidthTwips) = *twips;
    redrawSketch();
}

void PageSetupWindow::sizeEdited(bool length)
{
    // A size typed by the user is a paper of its own: the list shows 自定义大小 and the typed
    // value stays.
    if (paperBox_->currentText() != CustomSize) {
        filling_ = true;
        paperBox_->setCurrentIndex(paperBox_->count() - 1);
        filling_ = false;
        page_.paperListIndex = paperBox_->currentIndex();
        tellPrinter([this] { printer_.setPaperSize(UserDefinedPaperCode); });
    }
    tellPrinter(
        [&] { length ? printer_.setHeight(page_.paperLengthTwips) : printer_.setWidth(page_.paperWidthTwips); });
    tellPrinter([this] { page_.paperSizeCode = printer_.paperSize(); });
}

void PageSetupWindow::redrawSketch()
{
    if (!sketch_)
        return;
    // A4 upright, 210 by 297 mm, gives 992.25 by 1,403.3 sketch twips, about 66 by 94 pixels.
    const double across = leading(*widthBox_) * TwipsPerMm / SketchScale;
    const double down = leading(*lengthBox_) * TwipsPerMm / SketchScale;
    const bool lying = landscape_ && landscape_->isChecked();
    QSizeF sheet = lying ? QSizeF(down, across) : QSizeF(across, down);
    // A negative size keeps the sketch's previous one; a huge one is cut by the frame.
    const QSizeF frame = QSizeF(sketchFrame_->size()) * TwipsPerPixel;
    const QSizeF limit = frame * 4;
    sheet.setWidth(sheet.width() < 0 ? sketch_->sheet().width() : std::min(sheet.width(), limit.width()));
    sheet.setHeight(sheet.height() < 0 ? sketch_->sheet().height() : std::min(sheet.height(), limit.height()));
    const PageMargins& margins = page_.marginsTwips;
    sketch_->setPage(sheet, QMarginsF(margins.left, margins.top, margins.right, margins.bottom));
    // This centres the sheet in the frame; a sheet larger than the frame gets a negative corner.
    const QSizeF corner = (frame - sheet) / 2 / TwipsPerPixel;
    sketch_->setGeometry(qRound(corner.width()), qRound(corner.height()), qRound(sheet.width() / TwipsPerPixel),
                         qRound(sheet.height() / TwipsPerPixel));
}

void PageSetupWindow::applyOptions()
{
    // Any text but 彩色输出 counts as monochrome.
    page_.colourMode = colourBox_->currentText() == QStringLiteral("彩色输出") ? PrinterColorMode::Color
                                                                               : PrinterColorMode::Monochrome;
    takeOption(QualityRows, qualityBox_->currentText(), page_.printQualityCode);
    takeOption(DuplexRows, duplexBox_->currentText(), page_.printDuplexCode);
    takeOption(BinRows, binBox_->currentText(), page_.printPaperBinCode);
    // Floor here, not half-even as in sizeChanged: 297 mm is stored as 16,839 twips, not 16,840.
    if (const auto twips = twipsOf(leading(*lengthBox_), [](double v) { return std::floor(v); }))
        page_.paperLengthTwips = *twips;
    if (const auto twips = twipsOf(leading(*widthBox_), [](double v) { return std::floor(v); }))
        page_.paperWidthTwips = *twips;
    page_.paperName = paperBox_->currentText();
    // No print of fewer than one copy.
    const double copies = Numbers::roundHalfEven(Numbers::leadingNumber(copiesBox_->currentText()));
    // Half-even rounding, then 1 to 32,767: "0" gives 1 and "2.5" gives 2.
    page_.printCopies = PageInt(std::clamp(copies, 1.0, 32767.0));
    tellPrinter([this] { printer_.setCopies(page_.printCopies); });
    // A typed name not in the list gives -1, and then no paper code is sent; 自定义大小 sends the
    // user-defined code.
    page_.paperListIndex = paperBox_->findText(paperBox_->currentText(), Qt::MatchExactly);
    if (page_.paperListIndex >= 0 && page_.paperListIndex < papers_.size())
        tellPrinter([this] { printer_.setPaperSize(papers_[page_.paperListIndex].code); });
    else if (page_.paperListIndex >= 0)
        tellPrinter([this] { printer_.setPaperSize(UserDefinedPaperCode); });
    tellPrinter([this] { page_.paperSizeCode = printer_.paperSize(); });
    tellPrinter([this] {
        printer_.setWidth(page_.paperWidthTwips);
        printer_.setHeight(page_.paperLengthTwips);
    });
}

bool PageSetupWindow::savePageSettings()
{
    // One value to check: the text read, the name used in the message, the lowest value allowed,
    // and the field it is stored in.
    struct Entry {
        QString text;
        const char16_t* name;
        PageInt low;
        PageInt* target;
        PageInt value = 0;
    };
    // The sizes are read from the boxes' leading numbers, the margins from their whole text. Sizes
    // go from 0 and margins from -MaxPaperMm, both up to MaxPaperMm.
    Entry entries[] = {
        {Numbers::format(leading(*widthBox_)), u"宽度", 0, &page_.paperWidthMm},
        {Numbers::format(leading(*lengthBox_)), u"长度", 0, &page_.paperLengthMm},
        {marginBoxes_[LeftMargin]->text(), u"左边距", -MaxPaperMm, &page_.marginsMm.left},
        {marginBoxes_[RightMargin]->text(), u"右边距", -MaxPaperMm, &page_.marginsMm.right},
        {marginBoxes_[TopMargin]->text(), u"上边距", -MaxPaperMm, &page_.marginsMm.top},
        {marginBoxes_[BottomMargin]->text(), u"下边距", -MaxPaperMm, &page_.marginsMm.bottom},
    };
    // Every value is read before any is stored: a value that cannot be saved changes nothing.
    for (Entry& e : entries) {
        try {
            e.value = Numbers::wholeNumber(e.text);
        } catch (const std::exception&) {
            // A text that cannot be read is set below the lowest value, so the range check below
            // refuses it.
            e.value = e.low - 1;
        }
        if (e.value < e.low || e.value > MaxPaperMm) {
            MsgBox(QStringLiteral("%1应是 %2 到 %3 之间的毫米数，请重新填写！")
                       .arg(QString::fromUtf16(e.name))
                       .arg(e.low)
                       .arg(MaxPaperMm));
            return false;
        }
    }
    const PageOrientation orientation = portrait_->isChecked() ? PageOrientation::Portrait : PageOrientation::Landscape;
    const PageMargins margins{entries[2].value, entries[3].value, entries[4].value, entries[5].value};
    // The length is entry 1 and the width entry 0. A refused left margin is reported as the left
    // and right pair; any other as the top and bottom pair.
    if (const auto refused = UnprintableMargin(margins, orientation, entries[1].value, entries[0].value)) {
        MsgBox(*refused == LeftMargin ? QStringLiteral("左右边距太大，纸上没有留下打印的地方，请重新填写！")
                                      : QStringLiteral("上下边距太大，纸上没有留下打印的地方，请重新填写！"));
        return false;
    }
    page_.orientation = orientation;
    for (const Entry& e : entries)
        *e.target = e.value;
    // The twips are worked out again from the stored millimetres, so they match page.dat.
    page_.marginsTwips = page_.marginsMm.inTwips();
    page_.printerName = printerBox_->currentText();
    // A page.dat that cannot be written is only reported: the settings still stand and the window
    // still closes.
    if (!page_.save())
        MsgBox(QStringLiteral("页面设置不能保存到 page.dat！"));
    return true;
}

void PageSetupWindow::confirm()
{
    applyOptions();
    if (!savePageSettings())
        return;
    if (document_.relayout)
        document_.relayout();
    // Set before close(), so closeEvent keeps the edited settings.
    accepted_ = true;
    close();
}

void PageSetupWindow::printDocument()
{
    applyOptions();
    if (!savePageSettings())
        return;
    accepted_ = true;
    close();
    // For the paper mode the left and right margins are 0; the top and bottom margins are kept.
    const bool paperWidth = document_.paperMode && document_.paperMode() == PaperMode::Paper;
    const PageMargins& margins = page_.marginsTwips;
    // The window is gone from the screen: Esc stops the job.
    StopKey stop;
    // stop lives until PrintDocument returns, so the lambda that captures it by reference stays
    // valid for the whole job.
    PrintDocument(printer_, page_, document_.text(), paperWidth ? 0 : margins.left, margins.top,
                  paperWidth ? 0 : margins.right, margins.bottom,
                  {.name = document_.name ? document_.name() : QString(),
                   .strip = document_.strip ? document_.strip() : ProgressStrip::none(),
                   .stopped = [&stop] { return stop.requested(); }});
}

void PageSetupWindow::closeEvent(QCloseEvent* event)
{
    // Cancel, the title bar's close button and every other close put page_ back as it was opened;
    // the printer is not told again.
    if (!accepted_)
        page_ = opened_;
    QWidget::closeEvent(event);
}
