#include "printing/pagesetupwindow.h"

#include "conversion/numbers.h"
#include "platform/printer.h"
#include "platform/prompt.h"
#include "platform/settingsfile.h"
#include "platform/windowplacement.h"
#include "printing/pagemodel.h"
#include "printing/pagerender.h"

#include <QCloseEvent>
#include <QAbstractItemView>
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

constexpr double TwipsPerMm = 56.7;
constexpr double TwipsPerPixel = 15.0;
constexpr double SketchScale = 12.0;
const QString CustomSize = QStringLiteral("自定义大小");

enum Side { Left, Right, Top, Bottom };

struct OptionRow {
    const char16_t* text;
    PageInt code;
};

const OptionRow QualityRows[] = {{u"草稿", -1}, {u"一般", -2}, {u"标准", -3}, {u"精细", -4}};
const OptionRow DuplexRows[] = {{u"单面打印", 1}, {u"双面水平", 2}, {u"双面垂直", 3}};
const OptionRow BinRows[] = {{u"自动选择", 7},   {u"上层纸盒", 1},   {u"下层纸盒", 2},           {u"中间纸盒", 3},
                             {u"手动插入", 4},   {u"信封进纸器", 5}, {u"信封进纸器手动插入", 6}, {u"拖拉进纸器", 8},
                             {u"小型进纸器", 9}, {u"大型纸盒", 10},  {u"大容量进纸器", 11},      {u"附加卡式纸盒", 14}};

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

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(qRound(left / TwipsPerPixel), qRound(top / TwipsPerPixel), qRound(width / TwipsPerPixel),
                 qRound(height / TwipsPerPixel));
}

template <typename W>
W* place(W* widget, int left, int top, int width, int height)
{
    widget->setGeometry(twipsRect(left, top, width, height));
    return widget;
}

// A twips value of millimetres that fits the page model, rounded as `round` says.
std::optional<PageInt> twipsOf(double mm, double (*round)(double))
{
    const double twips = round(mm * TwipsPerMm);
    if (!(std::abs(twips) <= double(INT32_MAX)))
        return std::nullopt;
    return PageInt(twips);
}

double leading(const QLineEdit& box) { return Numbers::leadingNumber(box.text()); }

// Up and down arrows against a box: each step moves its whole number by 1 within 0 to `maximum`,
// as if the user had typed it.
void addSpinner(QWidget* parent, QLineEdit* box, int maximum, int left, int top, int height)
{
    const auto step = [box, maximum](int by) {
        const double whole = Numbers::roundHalfEven(leading(*box)) + by;
        box->setText(QString::number(int(std::clamp(whole, 0.0, double(maximum)))));
        emit box->textEdited(box->text());
    };
    auto* up = place(new QToolButton(parent), left, top, 255, height / 2);
    auto* down = place(new QToolButton(parent), left, top + height / 2, 255, height - height / 2);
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
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.rect = box->rect();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    const int chrome = box->width() - field.width() + 2; // the text keeps a pixel from either side
    const int limit = qRound(limitTwips / TwipsPerPixel) - box->x();
    const auto needs = [box, chrome](const QString& text) {
        return box->fontMetrics().horizontalAdvance(text) + chrome;
    };
    int width = box->width();
    for (int i = 0; i < box->count(); ++i) {
        if (needs(box->itemText(i)) <= limit)
            width = std::max(width, needs(box->itemText(i)));
    }
    box->resize(width, box->height());
    box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + 2 * box->view()->frameWidth());
    const auto tip = [box, needs] {
        box->setToolTip(needs(box->currentText()) > box->width() ? box->currentText() : QString());
    };
    QObject::connect(box, &QComboBox::currentTextChanged, box, tip);
    tip();
}

// Whole millimetres of a driver size in tenths, halves up.
int wholeMm(int tenths) { return int(std::floor((tenths + 5) / 10.0)); }

} // namespace

void PageSketch::setPage(const QSizeF& sheet, const QMarginsF& margins)
{
    sheet_ = sheet;
    margins_ = margins;
    update();
}

QRectF PageSketch::marginRectangle() const
{
    return QRectF(QPointF(margins_.left() / SketchScale, margins_.top() / SketchScale),
                  QPointF(sheet_.width() - margins_.right() / SketchScale,
                          sheet_.height() - margins_.bottom() / SketchScale));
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

struct PageSetupWindow::ModelSnapshot {
    PageInt numbers[22];
    QString printerName, paperName;

    static PageInt* const* fields()
    {
        static PageInt* const all[22] = {&MarginLeftMm,     &MarginRightMm,      &MarginTopMm,         &MarginBottomMm,
                                         &MarginLeftTwips,  &MarginRightTwips,   &MarginTopTwips,      &MarginBottomTwips,
                                         &PageOrientation,  &PaperLengthMm,      &PaperWidthMm,        &PaperLengthTwips,
                                         &PaperWidthTwips,  &PaperSizeCode,      &PaperListIndex,      &SavedPaperSizeCode,
                                         &SavedPaperListIndex, &PrintCopies,     &PrintColorMode,      &PrintQualityCode,
                                         &PrintDuplexCode,  &PrintPaperBinCode};
        return all;
    }
    ModelSnapshot() : printerName(PrinterName), paperName(PaperName)
    {
        for (int i = 0; i < 22; ++i)
            numbers[i] = *fields()[i];
    }
    void restore() const
    {
        for (int i = 0; i < 22; ++i)
            *fields()[i] = numbers[i];
        PrinterName = printerName;
        PaperName = paperName;
    }
};

PageSetupWindow::PageSetupWindow(Printer& printer, Document document, QWidget* parent)
    : QWidget(parent, Qt::Window), printer_(printer), document_(std::move(document)),
      opened_(std::make_unique<ModelSnapshot>())
{
    setWindowTitle(QStringLiteral("墨舟页面及打印设置"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    setFixedSize(twipsRect(0, 0, 7560, 4755).size());
    buildControls();
    loadSettings();
}

PageSetupWindow::~PageSetupWindow() = default;

void PageSetupWindow::showPrintButton(bool shown) { print_->setVisible(shown); }

void PageSetupWindow::buildControls()
{
    const auto label = [this](const QString& text, int l, int t, int w, int h, bool heading = false) {
        QLabel* shown = place(new QLabel(text, this), l, t, w + 200, h + 30);
        if (heading)
            shown->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128)"));
        return shown;
    };
    const auto combo = [this](bool editable, const QStringList& items, const QString& text, int l, int t, int w) {
        auto* box = place(new QComboBox(this), l, t, w, 300);
        box->setEditable(editable);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems(items);
        if (editable)
            box->setEditText(text);
        else
            box->setCurrentText(text);
        return box;
    };

    label(QStringLiteral("打印机"), 210, 240, 705, 195, true);
    printerBox_ = combo(true, {}, {}, 960, 180, 3615);
    label(QStringLiteral("纸张类型"), 210, 690, 825, 255, true);
    paperBox_ = combo(true, {}, {}, 960, 600, 3615);
    paperBox_->setToolTip(QStringLiteral("可在下面长度和宽度中调整自定义尺寸"));
    label(QStringLiteral("尺寸(毫米):"), 210, 1080, 1125, 225, true);
    label(QStringLiteral("长度"), 1350, 1080, 390, 255);
    lengthBox_ = place(new QLineEdit(this), 1800, 1020, 630, 276);
    lengthBox_->setToolTip(QStringLiteral("调整纸张长度"));
    label(QStringLiteral("宽度"), 3030, 1080, 420, 255);
    widthBox_ = place(new QLineEdit(this), 3480, 1020, 600, 285);
    widthBox_->setToolTip(QStringLiteral("调整纸张宽度"));

    label(QStringLiteral("颜色模式"), 210, 1560, 765, 285, true);
    colourBox_ = combo(false, {QStringLiteral("单色输出"), QStringLiteral("彩色输出")}, QStringLiteral("彩色输出"), 990,
                       1500, 1575);
    label(QStringLiteral("打印质量"), 2700, 1560, 765, 285, true);
    qualityBox_ = combo(false, optionTexts(QualityRows), QStringLiteral("标准"), 3480, 1500, 1095);
    label(QStringLiteral("进纸方式"), 210, 1980, 765, 285, true);
    binBox_ = combo(false, optionTexts(BinRows), QStringLiteral("自动选择"), 990, 1920, 1575);
    label(QStringLiteral("双面打印"), 2700, 1980, 765, 285, true);
    duplexBox_ = combo(false, optionTexts(DuplexRows), QStringLiteral("单面打印"), 3480, 1920, 1095);

    // Short of the labels of the next column and of the sketch's frame.
    fitItems(colourBox_, 2640);
    fitItems(binBox_, 2640);
    fitItems(qualityBox_, 4710);
    fitItems(duplexBox_, 4710);

    label(QStringLiteral("页边距设置(毫米)"), 210, 2490, 1605, 285, true);
    auto* marginFrame = place(new QGroupBox(this), 270, 2760, 2325, 1845);
    marginFrame->lower();
    const struct {
        const char16_t* caption;
        int top;
        Side side;
    } marginRows[] = {{u"上边距", 2970, Top}, {u"下边距", 3360, Bottom}, {u"左边距", 3750, Left}, {u"右边距", 4140, Right}};
    for (const auto& row : marginRows) {
        label(QString::fromUtf16(row.caption), 450, row.top + 60, 585, 255);
        QLineEdit* box = place(new QLineEdit(QStringLiteral("1"), this), 1170, row.top, 570, 270);
        marginBoxes_[row.side] = box;
        connect(box, &QLineEdit::textChanged, this, [this, side = row.side] { marginEdited(side); });
    }

    label(QStringLiteral("打印份数"), 3060, 2640, 795, 195, true);
    copiesBox_ = combo(true, {}, QStringLiteral("1"), 3810, 2580, 600);
    label(QStringLiteral("打印方向"), 3030, 3270, 1335, 285, true);
    auto* orientationFrame = place(new QGroupBox(this), 3060, 3510, 1485, 1095);
    orientationFrame->lower();
    portrait_ = place(new QRadioButton(QStringLiteral("竖放"), this), 3360, 3720, 900, 300);
    landscape_ = place(new QRadioButton(QStringLiteral("横放"), this), 3360, 4140, 900, 300);
    portrait_->setChecked(true);
    connect(portrait_, &QRadioButton::toggled, this, &PageSetupWindow::redrawSketch);

    auto* frame = place(new QGroupBox(QStringLiteral("设置预览"), this), 4770, 210, 2595, 3465);
    sketchFrame_ = frame;
    sketch_ = new PageSketch(frame);
    auto* scale = new QLabel(QStringLiteral("显示比例 1:12"), frame);
    scale->setGeometry(twipsRect(780, 3120, 1335, 225));
    scale->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128)"));

    confirm_ = place(new QPushButton(QStringLiteral("确 认"), this), 4650, 4230, 870, 324);
    cancel_ = place(new QPushButton(QStringLiteral("取 消"), this), 5610, 4230, 870, 324);
    print_ = place(new QPushButton(QStringLiteral("打 印"), this), 6570, 4230, 870, 324);
    print_->hide();

    addSpinner(this, lengthBox_, 1000, 2431, 1020, 276);
    addSpinner(this, widthBox_, 1000, 4081, 1020, 285);
    addSpinner(this, copiesBox_->lineEdit(), 100, 4411, 2580, 300);
    addSpinner(this, marginBoxes_[Top], 100, 1741, 2970, 270);
    addSpinner(this, marginBoxes_[Bottom], 100, 1741, 3360, 270);
    addSpinner(this, marginBoxes_[Left], 100, 1741, 3750, 270);
    addSpinner(this, marginBoxes_[Right], 100, 1741, 4140, 270);
    connect(confirm_, &QPushButton::clicked, this, &PageSetupWindow::confirm);
    connect(cancel_, &QPushButton::clicked, this, &QWidget::close);
    connect(print_, &QPushButton::clicked, this, &PageSetupWindow::printDocument);

    connect(printerBox_, &QComboBox::editTextChanged, this, &PageSetupWindow::printerChanged);
    connect(paperBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && index >= 0)
            paperChosen(index);
    });
    connect(paperBox_->lineEdit(), &QLineEdit::textEdited, this, &PageSetupWindow::paperTyped);
    connect(lengthBox_, &QLineEdit::textChanged, this, [this] { sizeChanged(true); });
    connect(widthBox_, &QLineEdit::textChanged, this, [this] { sizeChanged(false); });
    connect(lengthBox_, &QLineEdit::textEdited, this, [this] { sizeEdited(true); });
    connect(widthBox_, &QLineEdit::textEdited, this, [this] { sizeEdited(false); });
}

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
    const std::optional<QByteArray> bytes = SettingsFile::readStart(PageFileName, MaxPageFileBytes, 1);
    if (bytes) {
        const PageFileFields f = parsePageFile(*bytes);
        PageInt* const targets[9] = {&MarginLeftMm,  &MarginRightMm, &MarginTopMm,        &MarginBottomMm,     &PageOrientation,
                                     &PaperLengthMm, &PaperWidthMm,  &SavedPaperSizeCode, &SavedPaperListIndex};
        for (int i = 0; i < std::min(f.count, 9); ++i)
            *targets[i] = f.numbers[i];
        if (f.count > 9)
            PrinterName = f.printerName;
        if (f.count > 10)
            savedPaperName = f.paperName;
    }
    const PageInt margins[4] = {MarginLeftMm, MarginRightMm, MarginTopMm, MarginBottomMm};
    for (int side = Left; side <= Bottom; ++side)
        marginBoxes_[side]->setText(QString::number(margins[side]));
    if (PrintCopies != 0)
        tellPrinter([&] { copiesBox_->setEditText(QString::number(printer_.copies())); });
    // Nothing saved yet means portrait.
    (PageOrientation == 2 ? landscape_ : portrait_)->setChecked(true);

    QStringList printers;
    tellPrinter([&] { printers = printer_.printerNames(); });
    QString printerName = PrinterName;
    if (printerName.isEmpty())
        tellPrinter([&] { printerName = printer_.deviceName(); });
    filling_ = true;
    printerBox_->addItems(printers);
    printerBox_->setEditText(printerName);
    filling_ = false;
    printerChanged();

    if (!savedPaperName.isEmpty()) {
        filling_ = true;
        const int index = paperBox_->findText(savedPaperName, Qt::MatchExactly);
        paperBox_->setCurrentIndex(index);
        paperBox_->setEditText(savedPaperName);
        filling_ = false;
        lengthBox_->setText(QString::number(PaperLengthMm));
        widthBox_->setText(QString::number(PaperWidthMm));
        tellPrinter([this] { printer_.setPaperSize(SavedPaperSizeCode); });
    } else {
        // A first run starts on the printer's own default paper: CUPS lists papers by name, so
        // the first of the list is seldom the one in use.
        std::optional<int> standard;
        if (!bytes)
            tellPrinter([&] { standard = printer_.defaultPaper(printerBox_->currentText()); });
        const int k = standard.value_or(std::max<PageInt>(SavedPaperListIndex, 0));
        filling_ = true;
        paperBox_->setCurrentIndex(k < paperBox_->count() ? k : -1);
        filling_ = false;
        if (k < papers_.size()) {
            tellPrinter([&] { printer_.setPaperSize(papers_[k].code); });
            fillSizeBoxes(k);
        }
        PaperLengthMm = PageInt(leading(*lengthBox_));
        PaperWidthMm = PageInt(leading(*widthBox_));
    }
    PrinterName = printerBox_->currentText();
    tellPrinter([this] {
        printer_.setWidth(PaperWidthTwips);
        printer_.setHeight(PaperLengthTwips);
    });
    PaperListIndex = paperBox_->currentIndex();
    if (PaperListIndex >= 0 && PaperListIndex < papers_.size())
        tellPrinter([this] { printer_.setPaperSize(papers_[PaperListIndex].code); });
    redrawSketch();
    // Also when no paper was chosen on the way, without a printer.
    WindowPlacement::centre(*this);
}

void PageSetupWindow::printerChanged()
{
    if (filling_)
        return;
    tellPrinter([this] { printer_.selectPrinter(printerBox_->currentText()); });
    fillPaperList();
}

void PageSetupWindow::fillPaperList()
{
    filling_ = true;
    paperBox_->clear();
    papers_.clear();
    std::optional<QList<PrinterPaper>> papers;
    tellPrinter([&] { papers = printer_.papers(printerBox_->currentText()); });
    for (const PrinterPaper& paper : papers.value_or(QList<PrinterPaper>())) {
        paperBox_->addItem(paper.name);
        papers_.append({paper.code, paper.tenthsMm});
    }
    paperBox_->addItem(CustomSize);
    paperBox_->setCurrentIndex(-1);
    filling_ = false;
    // The second entry is the one chosen after every change of printer.
    if (paperBox_->count() > 1)
        paperBox_->setCurrentIndex(1);
}

void PageSetupWindow::fillSizeBoxes(int index)
{
    if (index < 0 || index >= papers_.size())
        return;
    lengthBox_->setText(QString::number(wholeMm(papers_[index].tenthsMm.height())));
    widthBox_->setText(QString::number(wholeMm(papers_[index].tenthsMm.width())));
}

void PageSetupWindow::paperChosen(int index)
{
    PaperListIndex = index;
    const bool driverPaper = index < papers_.size();
    if (driverPaper) {
        tellPrinter([&] { printer_.setPaperSize(papers_[index].code); });
        fillSizeBoxes(index);
    } else {
        tellPrinter([this] { printer_.setPaperSize(UserDefinedPaperCode); });
    }
    PrinterName = printerBox_->currentText();
    tellPrinter([this] {
        printer_.setWidth(PaperWidthTwips);
        printer_.setHeight(PaperLengthTwips);
    });
    if (driverPaper)
        tellPrinter([&] { printer_.setPaperSize(papers_[index].code); });
    tellPrinter([this] { PaperSizeCode = printer_.paperSize(); });
    redrawSketch();
    WindowPlacement::centre(*this);
}

// Typing in the paper box commits no paper: the size boxes show the committed paper's size again.
void PageSetupWindow::paperTyped()
{
    fillSizeBoxes(PaperListIndex);
    redrawSketch();
    WindowPlacement::centre(*this);
}

void PageSetupWindow::marginEdited(int side)
{
    QLineEdit& box = *marginBoxes_[side];
    if (box.text().isEmpty()) {
        box.setText(QStringLiteral("0")); // runs this again for "0"
        return;
    }
    PageInt* const mm[4] = {&MarginLeftMm, &MarginRightMm, &MarginTopMm, &MarginBottomMm};
    PageInt* const twips[4] = {&MarginLeftTwips, &MarginRightTwips, &MarginTopTwips, &MarginBottomTwips};
    const double whole = Numbers::roundHalfEven(leading(box));
    // A margin the page model cannot hold is left as it was; 确 认 refuses it with a message.
    if (std::abs(whole) <= MaxPaperMm) {
        *mm[side] = PageInt(whole);
        *twips[side] = Numbers::mmToTwips(*mm[side]);
    }
    redrawSketch();
}

void PageSetupWindow::sizeChanged(bool length)
{
    const std::optional<PageInt> twips = twipsOf(leading(length ? *lengthBox_ : *widthBox_), Numbers::roundHalfEven);
    if (twips)
        (length ? PaperLengthTwips : PaperWidthTwips) = *twips;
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
        PaperListIndex = paperBox_->currentIndex();
        tellPrinter([this] { printer_.setPaperSize(UserDefinedPaperCode); });
    }
    tellPrinter([&] { length ? printer_.setHeight(PaperLengthTwips) : printer_.setWidth(PaperWidthTwips); });
    tellPrinter([this] { PaperSizeCode = printer_.paperSize(); });
}

void PageSetupWindow::redrawSketch()
{
    if (!sketch_)
        return;
    const double across = leading(*widthBox_) * TwipsPerMm / SketchScale;
    const double down = leading(*lengthBox_) * TwipsPerMm / SketchScale;
    const bool lying = landscape_ && landscape_->isChecked();
    QSizeF sheet = lying ? QSizeF(down, across) : QSizeF(across, down);
    // A negative size keeps the sketch's previous one; a huge one is cut by the frame.
    const QSizeF frame = QSizeF(sketchFrame_->size()) * TwipsPerPixel;
    const QSizeF limit = frame * 4;
    sheet.setWidth(sheet.width() < 0 ? sketch_->sheet().width() : std::min(sheet.width(), limit.width()));
    sheet.setHeight(sheet.height() < 0 ? sketch_->sheet().height() : std::min(sheet.height(), limit.height()));
    sketch_->setPage(sheet, QMarginsF(MarginLeftTwips, MarginTopTwips, MarginRightTwips, MarginBottomTwips));
    const QSizeF corner = (frame - sheet) / 2 / TwipsPerPixel;
    sketch_->setGeometry(qRound(corner.width()), qRound(corner.height()), qRound(sheet.width() / TwipsPerPixel),
                         qRound(sheet.height() / TwipsPerPixel));
}

void PageSetupWindow::applyOptions()
{
    PrintColorMode = colourBox_->currentText() == QStringLiteral("彩色输出") ? 2 : 1;
    takeOption(QualityRows, qualityBox_->currentText(), PrintQualityCode);
    takeOption(DuplexRows, duplexBox_->currentText(), PrintDuplexCode);
    takeOption(BinRows, binBox_->currentText(), PrintPaperBinCode);
    if (const auto twips = twipsOf(leading(*lengthBox_), [](double v) { return std::floor(v); }))
        PaperLengthTwips = *twips;
    if (const auto twips = twipsOf(leading(*widthBox_), [](double v) { return std::floor(v); }))
        PaperWidthTwips = *twips;
    PaperName = paperBox_->currentText();
    // No print of fewer than one copy.
    const double copies = Numbers::roundHalfEven(Numbers::leadingNumber(copiesBox_->currentText()));
    PrintCopies = PageInt(std::clamp(copies, 1.0, 32767.0));
    tellPrinter([this] { printer_.setCopies(PrintCopies); });
    PaperListIndex = paperBox_->findText(paperBox_->currentText(), Qt::MatchExactly);
    if (PaperListIndex >= 0 && PaperListIndex < papers_.size())
        tellPrinter([this] { printer_.setPaperSize(papers_[PaperListIndex].code); });
    else if (PaperListIndex >= 0)
        tellPrinter([this] { printer_.setPaperSize(UserDefinedPaperCode); });
    tellPrinter([this] { PaperSizeCode = printer_.paperSize(); });
    tellPrinter([this] {
        printer_.setWidth(PaperWidthTwips);
        printer_.setHeight(PaperLengthTwips);
    });
}

bool PageSetupWindow::savePageSettings()
{
    struct Entry {
        QString text;
        const char16_t* name;
        PageInt low;
        PageInt* target;
        PageInt value = 0;
    };
    Entry entries[] = {
        {Numbers::format(leading(*widthBox_)), u"宽度", 0, &PaperWidthMm},
        {Numbers::format(leading(*lengthBox_)), u"长度", 0, &PaperLengthMm},
        {marginBoxes_[Left]->text(), u"左边距", -MaxPaperMm, &MarginLeftMm},
        {marginBoxes_[Right]->text(), u"右边距", -MaxPaperMm, &MarginRightMm},
        {marginBoxes_[Top]->text(), u"上边距", -MaxPaperMm, &MarginTopMm},
        {marginBoxes_[Bottom]->text(), u"下边距", -MaxPaperMm, &MarginBottomMm},
    };
    // Every value is read before any is stored: a value that cannot be saved changes nothing.
    for (Entry& e : entries) {
        try {
            e.value = Numbers::wholeNumber(e.text);
        } catch (const std::exception&) {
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
    const PageInt orientation = portrait_->isChecked() ? 1 : 2;
    const PageInt margins[4] = {entries[2].value, entries[3].value, entries[4].value, entries[5].value};
    if (const auto refused = UnprintableMargin(margins, orientation, entries[1].value, entries[0].value)) {
        MsgBox(*refused == LeftMargin ? QStringLiteral("左右边距太大，纸上没有留下打印的地方，请重新填写！")
                                      : QStringLiteral("上下边距太大，纸上没有留下打印的地方，请重新填写！"));
        return false;
    }
    PageOrientation = orientation;
    for (const Entry& e : entries)
        *e.target = e.value;
    MarginLeftTwips = Numbers::mmToTwips(MarginLeftMm);
    MarginRightTwips = Numbers::mmToTwips(MarginRightMm);
    MarginTopTwips = Numbers::mmToTwips(MarginTopMm);
    MarginBottomTwips = Numbers::mmToTwips(MarginBottomMm);
    PrinterName = printerBox_->currentText();
    if (!WritePageSettings())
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
    const bool paperWidth = document_.paperMode && document_.paperMode() == PaperMode::Paper;
    PrintDocument(printer_, document_.text(), paperWidth ? 0 : MarginLeftTwips, MarginTopTwips,
                  paperWidth ? 0 : MarginRightTwips, MarginBottomTwips);
}

void PageSetupWindow::closeEvent(QCloseEvent* event)
{
    if (!accepted_)
        opened_->restore();
    QWidget::closeEvent(event);
}
