#include "printing/previewwindow.h"

#include "conversion/apperror.h"
#include "conversion/numbers.h"
#include "platform/activebar.h"
#include "platform/printer.h"
#include "platform/prompt.h"
#include "platform/windowplacement.h"
#include "printing/pagemodel.h"
#include "printing/settingsinforce.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <cmath>
#include <functional>

namespace {

constexpr int TwipsPerPixel = 15;
// The scroll bars are 250 twips thick.
constexpr int BarThickness = 17;
// What one line of a wheel's turn scrolls.
constexpr int WheelLinePixels = 20;
constexpr int ZoomEntries = 20;
constexpr int HundredPercentEntry = 10;

using enum PreviewTool;

ToolLayout tool(PreviewTool id, const QString& name)
{
    ToolLayout t;
    t.key = PreviewBar::keyOf(id);
    t.name = name;
    return t;
}

ToolLayout button(PreviewTool id, const QString& name, const QString& tip = {}, const QString& themeIcon = {})
{
    ToolLayout t = tool(id, name);
    t.tip = tip;
    t.themeIcon = themeIcon;
    t.captionShown = true;
    return t;
}

ToolLayout ofKind(ToolKind kind, PreviewTool id, const QString& name, const QString& caption = {})
{
    ToolLayout t = tool(id, name);
    t.caption = caption;
    t.kind = kind;
    return t;
}

ToolLayout separator()
{
    ToolLayout t;
    t.kind = ToolKind::Separator;
    return t;
}

// A tool of the bar with nothing to do.
ToolLayout hiddenButton(PreviewTool id, const QString& name)
{
    ToolLayout t = tool(id, name);
    t.hidden = true;
    return t;
}

BarLayout previewBarLayout()
{
    BandLayout tools;
    tools.key = PreviewBar::keyOf(PreviewBand::Tools);
    tools.name = QStringLiteral("barPreview");
    tools.caption = QStringLiteral("Preview");
    tools.dock = BandDock::Top;
    tools.tools = {
        button(Print, QStringLiteral("打印"), {}, QStringLiteral("document-print")),
        separator(),
        button(ZoomIn, QStringLiteral("放大"), QStringLiteral("点左键可放大"), QStringLiteral("zoom-in")),
        button(ZoomOut, QStringLiteral("缩小"), QStringLiteral("点右键可缩小"), QStringLiteral("zoom-out")),
        separator(),
        ofKind(ToolKind::Combo, ZoomBox, QStringLiteral("比例")),
        separator(),
        ofKind(ToolKind::Edit, PageCount, QStringLiteral("总页"), QStringLiteral("总页")),
        button(PreviousPage, QStringLiteral("上一页"), {}, QStringLiteral("go-previous")),
        button(NextPage, QStringLiteral("下一页"), {}, QStringLiteral("go-next")),
        ofKind(ToolKind::Combo, PageBox, QStringLiteral("预览")),
        hiddenButton(Spare, QStringLiteral("按钮27")),
        button(Close, QStringLiteral("关闭"), {}, QStringLiteral("window-close")),
    };
    BandLayout status;
    status.key = PreviewBar::keyOf(PreviewBand::Status);
    status.name = QStringLiteral("状态");
    status.caption = QStringLiteral("Status Bar");
    status.kind = BandKind::StatusBar;
    status.dock = BandDock::Bottom;
    const QString blanks = QStringLiteral("    ");
    const struct {
        PreviewTool id;
        QString name;
        QString caption;
    } panes[] = {
        {StatusLead, QStringLiteral("按钮28"), {}},
        {PaperTypeLabel, QStringLiteral("纸张类型"), QStringLiteral("纸张类型:")},
        {Paper, QStringLiteral("纸张"), QStringLiteral("纸张")},
        {PaperGap, QStringLiteral("按钮42"), blanks},
        {PaperSizeLabel, QStringLiteral("纸张尺寸"), QStringLiteral("纸张尺寸:")},
        {Length, QStringLiteral("长度"), QStringLiteral("长度")},
        {Width, QStringLiteral("宽度"), QStringLiteral("宽度")},
        {SizeGap, QStringLiteral("按钮43"), blanks},
        {MarginsLabel, QStringLiteral("页边距"), QStringLiteral("页边距:")},
        {PreviewTool::TopMargin, QStringLiteral("上边距"), QStringLiteral("上")},
        {PreviewTool::BottomMargin, QStringLiteral("下边距"), QStringLiteral("下")},
        {PreviewTool::LeftMargin, QStringLiteral("左边距"), QStringLiteral("左")},
        {PreviewTool::RightMargin, QStringLiteral("右边距"), QStringLiteral("右")},
    };
    for (const auto& pane : panes)
        status.tools.append(ofKind(ToolKind::Pane, pane.id, pane.name, pane.caption));
    return BarLayout{{tools, status}, {}};
}

QComboBox& comboOf(const Tool& tool) { return *qobject_cast<QComboBox*>(tool.widget()); }

// The page's edge and its shadow on the grey: the page reads as a sheet.
class SheetShadow : public QWidget {
public:
    static constexpr int Depth = 4;
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect sheet = rect().adjusted(0, 0, -Depth, -Depth);
        painter.fillRect(sheet.translated(Depth, Depth), QColor(150, 150, 150));
        painter.setPen(QColor(110, 110, 110));
        painter.drawRect(sheet.adjusted(0, 0, -1, -1));
    }
};

// The page on view, drawn as far as it is in sight: a page of a large paper at a large zoom is
// never held whole.
class PageView : public QWidget {
public:
    using Draw = std::function<void(QPainter&, const QRect&)>;
    PageView(QWidget* parent, Draw draw) : QWidget(parent), draw_(std::move(draw)) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        draw_(painter, event->rect());
    }

private:
    Draw draw_;
};

// The shadow stands behind the page, its edge round it and its shadow below and to the right.
void standBehind(QWidget& shadow, QWidget& page)
{
    shadow.setGeometry(page.geometry().adjusted(-1, -1, SheetShadow::Depth, SheetShadow::Depth));
    shadow.stackUnder(&page);
}

QString millimetres(const QString& prefix, PageInt mm) { return prefix + QString::number(mm) + QStringLiteral("毫米"); }

// The page number a text names for stepping; none when the text is no number.
std::optional<int> pageNumberOf(const QString& text)
{
    try {
        return Numbers::wholeNumber(text);
    } catch (const AppError&) {
        return std::nullopt;
    }
}

} // namespace

PreviewWindow::PreviewWindow(Printer& printer, const PageSettings& page, QWidget* parent)
    : QMainWindow(parent), printer_(printer), page_(page), bar_(*new ActiveBar(this, previewBarLayout()))
{
    setWindowTitle(QStringLiteral("打印预览"));
    for (const Tool& pane : bar_.band(PreviewBand::Status).tools())
        pane.widget()->setMinimumWidth(0);
    auto* pageCount = qobject_cast<QLineEdit*>(bar_.tool(PageCount).widget());
    pageCount->setReadOnly(true);
    pageCount->setFocusPolicy(Qt::NoFocus);
    pageCount->setFixedWidth(pageCount->fontMetrics().horizontalAdvance(QStringLiteral("共00000页")) + 12);

    const QSize screen = WindowPlacement::screenArea(*this).size();
    WindowPlacement::place(*this, QPoint(0, 0), screen - QSize(20 / TwipsPerPixel, 420 / TwipsPerPixel));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(204, 226, 252));
    setPalette(colours);

    zoomListFilling_ = true;
    fillZoomList();
    zoomPercent_ = 100;
    zoomListFilling_ = false;

    viewport_ = new QWidget;
    viewport_->setAutoFillBackground(true);
    QPalette grey = viewport_->palette();
    grey.setColor(QPalette::Window, QColor(224, 224, 224));
    viewport_->setPalette(grey);
    sheetShadow_ = new SheetShadow(viewport_);
    pageView_ = new PageView(viewport_, [this](QPainter& painter, const QRect& exposed) {
        pages_.draw(painter, pageIndex_, zoomPercent_ / 100.0, exposed);
    });
    pageView_->setCursor(Qt::PointingHandCursor);
    pageView_->installEventFilter(this);
    horizontalBar_ = new QScrollBar(Qt::Horizontal, viewport_);
    verticalBar_ = new QScrollBar(Qt::Vertical, viewport_);
    for (QScrollBar* scrollBar : {horizontalBar_, verticalBar_}) {
        // The page moves when the thumb is let go, not while it is dragged.
        scrollBar->setTracking(false);
        scrollBar->hide();
        scrollBar->installEventFilter(this);
    }
    connect(horizontalBar_, &QScrollBar::valueChanged, this,
            [this](int value) { pageView_->move(-value, pageView_->y()); });
    connect(verticalBar_, &QScrollBar::valueChanged, this,
            [this](int value) { pageView_->move(pageView_->x(), -value); });
    viewport_->installEventFilter(this);
    bar_.control().setClientControl(viewport_);

    writeStatusPanes();

    connect(&bar_.control(), &ActiveBar::ToolClick, this, &PreviewWindow::toolClick);
    connect(&bar_.control(), &ActiveBar::ComboSelChange, this, &PreviewWindow::comboSelChange);
    connect(&bar_.control(), &ActiveBar::TextChange, this, &PreviewWindow::textChange);
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::preview(const QTextDocument& document, int left, int top, int right, int bottom,
                            ProgressStrip& strip, const QString& documentName)
{
    documentName_ = documentName;
    pages_ = PreviewPages();
    pageView_->update();
    writeStatusPanes();
    pages_ = PreviewRichText(printer_, page_, document, left, top, right, bottom, strip);
    pageView_->resize(pages_.pixelSize());
    pageView_->move(0, 0);
    activate();
}

void PreviewWindow::writeStatusPanes()
{
    const auto caption = [this](PreviewTool pane, const QString& text) { bar_.tool(pane).setCaption(text); };
    const PageSettings shown = SettingsInForce(page_, printer_);
    const bool portrait = shown.orientation == PageOrientation::Portrait;
    const bool landscape = shown.orientation == PageOrientation::Landscape;
    if (portrait || landscape) {
        caption(Length, millimetres(QStringLiteral(" 长"), portrait ? shown.paperLengthMm : shown.paperWidthMm));
        caption(Width, millimetres(QStringLiteral("宽"), portrait ? shown.paperWidthMm : shown.paperLengthMm));
    } else {
        caption(Length, QStringLiteral("长度"));
        caption(Width, QStringLiteral("宽度"));
    }
    caption(Paper,
            shown.paperName + u' '
                + (portrait        ? QStringLiteral("竖放")
                       : landscape ? QStringLiteral("横放")
                                   : QString()));
    caption(PreviewTool::TopMargin, millimetres(QStringLiteral("上"), shown.marginsMm.top));
    caption(PreviewTool::BottomMargin, millimetres(QStringLiteral("下"), shown.marginsMm.bottom));
    caption(PreviewTool::LeftMargin, millimetres(QStringLiteral("左"), shown.marginsMm.left));
    caption(PreviewTool::RightMargin, millimetres(QStringLiteral("右"), shown.marginsMm.right));
}

void PreviewWindow::fillZoomList()
{
    const Tool zoom = bar_.tool(ZoomBox);
    comboOf(zoom).clear();
    for (int percent = 200; percent >= 10; percent -= 10)
        zoom.AddItem(QString::number(percent) + u'%');
    selectZoom(HundredPercentEntry);
}

// Choosing an entry from code does what the user's choice does.
void PreviewWindow::selectZoom(int listIndex)
{
    const Tool zoom = bar_.tool(ZoomBox);
    comboOf(zoom).setCurrentIndex(listIndex);
    comboSelChange(zoom);
}

void PreviewWindow::activate()
{
    if (pages_.count() == 0)
        return;
    pageIndex_ = 0;
    centrePage();
    pictureShow();
    bar_.tool(PageCount).setText(QStringLiteral("共%1页").arg(pages_.count()));
    const Tool pageBox = bar_.tool(PageBox);
    comboOf(pageBox).clear();
    pageBox.setText(QStringLiteral("1"));
    QStringList numbers;
    numbers.reserve(pages_.count());
    for (int page = 1; page <= pages_.count(); ++page)
        numbers.append(QString::number(page));
    pageBox.AddItems(numbers);
}

QImage PreviewWindow::shownPage() const { return pages_.page(pageIndex_, zoomPercent_ / 100.0); }

void PreviewWindow::pictureShow()
{
    if (pages_.count() == 0)
        return;
    pageView_->resize(pages_.pixelSize(zoomPercent_ / 100.0));
    pageView_->update();
    updateScrollBars();
}

void PreviewWindow::centrePage()
{
    const QSize page = pageView_->size();
    const QSize room = viewport_->size();
    pageView_->move(page.width() > room.width() ? 0 : (room.width() - page.width()) / 2,
                    page.height() > room.height() ? 0 : (room.height() - page.height()) / 2);
}

// A view that grows or shrinks keeps a page that fits it in its middle.
void PreviewWindow::centreWherePageFits()
{
    const QSize page = pageView_->size();
    const QSize room = viewport_->size();
    QPoint at = pageView_->pos();
    if (page.width() <= room.width())
        at.setX((room.width() - page.width()) / 2);
    if (page.height() <= room.height())
        at.setY((room.height() - page.height()) / 2);
    pageView_->move(at);
}

void PreviewWindow::updateScrollBars()
{
    const QSize page = pageView_->size();
    const QSize room = viewport_->contentsRect().size();
    const auto fit = [](QScrollBar& bar, int pageLength, int outer, int inner) {
        if (pageLength <= outer) {
            bar.hide();
            return;
        }
        // The other bar's thickness more, so that the page's last strip scrolls out from under it.
        bar.setRange(0, pageLength - inner + BarThickness);
        bar.setSingleStep(pageLength - inner);
        // The thumb is to its trough as the part in view is to the page.
        bar.setPageStep(inner);
        bar.show();
    };
    fit(*verticalBar_, page.height(), viewport_->height(), room.height());
    fit(*horizontalBar_, page.width(), viewport_->width(), room.width());
}

void PreviewWindow::placeScrollBars()
{
    const QSize room = viewport_->contentsRect().size();
    verticalBar_->setGeometry(room.width() - BarThickness, 0, BarThickness, room.height() - BarThickness);
    horizontalBar_->setGeometry(0, room.height() - BarThickness, room.width() - BarThickness, BarThickness);
    verticalBar_->raise();
    horizontalBar_->raise();
    updateScrollBars();
}

void PreviewWindow::zoomIn()
{
    const int index = comboOf(bar_.tool(ZoomBox)).currentIndex();
    if (index <= 0)
        return;
    zoomPercent_ += 10;
    selectZoom(index - 1);
}

void PreviewWindow::zoomOut()
{
    const int index = comboOf(bar_.tool(ZoomBox)).currentIndex();
    if (index + 1 >= ZoomEntries)
        return;
    zoomPercent_ -= 10;
    selectZoom(index + 1);
}

void PreviewWindow::comboSelChange(const Tool& tool)
{
    if (zoomListFilling_)
        return;
    // A page chosen from the page list also changes the page box's text.
    if (PreviewBar::idOf(tool) == PageBox)
        textChange(tool);
    const QString entry = bar_.tool(ZoomBox).Text();
    zoomPercent_ = int(Numbers::leadingNumber(entry));
    pictureShow();
    centrePage();
}

void PreviewWindow::textChange(const Tool&)
{
    const double entered = Numbers::roundHalfEven(Numbers::leadingNumber(bar_.tool(PageBox).Text()));
    if (entered < 1 || entered > pages_.count())
        return;
    showPage(int(entered) - 1);
}

void PreviewWindow::showPage(int index)
{
    pageIndex_ = index;
    pictureShow();
}

void PreviewWindow::stepPage(int step)
{
    const std::optional<int> current = pageNumberOf(bar_.tool(PageBox).Text());
    if (!current)
        return;
    const qint64 page = qint64(*current) + step;
    if (page < 1 || page > pages_.count())
        return;
    bar_.tool(PageBox).setText(QString::number(page));
    showPage(int(page) - 1);
}

void PreviewWindow::toolClick(const Tool& tool)
{
    switch (PreviewBar::idOf(tool)) {
    case Print: printPageOnView(); break;
    case ZoomIn: zoomIn(); break;
    case ZoomOut: zoomOut(); break;
    case Close: close(); break;
    case NextPage: stepPage(1); break;
    case PreviousPage: stepPage(-1); break;
    default: break;
    }
}

// The page on view prints as 打 印 of the page setup prints its pages: its text where the page
// shows it on the paper, whatever the zoom.
void PreviewWindow::printPageOnView()
{
    if (pages_.count() == 0)
        return;
    if (printer_.deviceName().isEmpty()) {
        MsgBox(QStringLiteral("没有安装默认打印机!"));
        return;
    }
    try {
        pages_.print(printer_, page_, pageIndex_, documentName_);
    } catch (const AppError&) {
        MsgBox(QStringLiteral("打印遇到问题，不能完成！"));
    }
}

bool PreviewWindow::event(QEvent* event)
{
    // Coming back from another window of the program shows page 1 again.
    if (event->type() == QEvent::WindowDeactivate)
        leftForAnotherWindow_ = true;
    else if (event->type() == QEvent::WindowActivate && leftForAnotherWindow_) {
        leftForAnotherWindow_ = false;
        activate();
    }
    return QMainWindow::event(event);
}

// However the page moved, the thumbs stand where the page's part in view is.
void PreviewWindow::barsFollowPage()
{
    const QSignalBlocker across(horizontalBar_);
    const QSignalBlocker down(verticalBar_);
    horizontalBar_->setValue(-pageView_->x());
    verticalBar_->setValue(-pageView_->y());
}

// A turn of the wheel scrolls a few lines, as it does in a document; a bar's own wheel step would
// be its arrows' step, the whole overhang.
void PreviewWindow::scrollByWheel(const QWheelEvent& wheel)
{
    QPoint pixels = wheel.pixelDelta();
    if (pixels.isNull())
        pixels = wheel.angleDelta() * QApplication::wheelScrollLines() * WheelLinePixels
            / QWheelEvent::DefaultDeltasPerStep;
    if (pixels.y() != 0 && turnPageByWheel(pixels.y() < 0 ? 1 : -1))
        return;
    for (const auto& [bar, delta] : {std::pair{horizontalBar_, pixels.x()}, std::pair{verticalBar_, pixels.y()}})
        if (bar->isVisible() && delta != 0)
            bar->setValue(bar->value() - delta);
}

// Past the bottom of a page the wheel goes on to the top of the next one, as 下一页 does, and past
// the top of a page back to the bottom of the one before, as if the pages stood one under another.
bool PreviewWindow::turnPageByWheel(int step)
{
    QScrollBar& bar = *verticalBar_;
    if (bar.isVisible() && bar.value() != (step > 0 ? bar.maximum() : bar.minimum()))
        return false;
    const int before = pageIndex_;
    stepPage(step);
    if (pageIndex_ == before)
        return false;
    if (bar.isVisible())
        bar.setValue(step > 0 ? bar.minimum() : bar.maximum());
    return true;
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewport_ && event->type() == QEvent::Resize) {
        placeScrollBars();
        centreWherePageFits();
    } else if (watched == pageView_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        standBehind(*sheetShadow_, *pageView_);
        barsFollowPage();
    } else if (event->type() == QEvent::Wheel
               && (watched == viewport_ || watched == pageView_ || watched == horizontalBar_
                   || watched == verticalBar_)) {
        scrollByWheel(*static_cast<QWheelEvent*>(event));
        return true;
    } else if (watched == pageView_ && event->type() == QEvent::MouseButtonPress) {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        if (button == Qt::LeftButton)
            zoomIn();
        else if (button == Qt::RightButton)
            zoomOut();
    }
    return QMainWindow::eventFilter(watched, event);
}
