#include "app/documentarea.h"

#include "app/ruler.h"
#include "conversion/apperror.h"
#include "conversion/numbers.h"
#include "platform/activebar.h"
#include "platform/richtextbox.h"
#include "platform/rtf/textformat.h"
#include "printing/pagemodel.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <optional>

namespace {

constexpr int RulerHeightPixels = 22;
constexpr int MarkerWidthPixels = 9;
constexpr int MarkerHeightPixels = 7;
constexpr int ProgressStripWidthTwips = 4500;
constexpr int ProgressStripHeightTwips = 240;
constexpr int GuideLineWidthTwips = 10;
constexpr int BackdropRiseTwips = 1000;

// A marker: a small triangle whose upright side stands on the margin.
QPixmap markerPicture(bool atLeft, bool pointingDown)
{
    QPixmap picture(MarkerWidthPixels, MarkerHeightPixels);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const int right = MarkerWidthPixels - 1;
    const int bottom = MarkerHeightPixels - 1;
    const int side = atLeft ? 0 : right;
    const int far = atLeft ? right : 0;
    const QPoint corners[3] = {{side, 0}, {side, bottom}, {far, pointingDown ? 0 : bottom}};
    painter.setPen(Qt::black);
    painter.setBrush(Qt::gray);
    painter.drawPolygon(corners, 3);
    return picture;
}

QColor ofRole(const QWidget* w, QPalette::ColorRole role) { return w->palette().color(role); }

void fill(QWidget* w, const QColor& colour)
{
    QPalette colours = w->palette();
    colours.setColor(QPalette::Window, colour);
    w->setPalette(colours);
    w->setAutoFillBackground(true);
}

int indentTwips(const QTextBlockFormat& format, int property, double margin)
{
    return format.hasProperty(property) ? format.intProperty(property)
                                        : int(std::lround(margin / TextFormat::UnitsPerTwip));
}

bool hasIndents(const QTextBlockFormat& format, int left, int right)
{
    return indentTwips(format, TextFormat::LeftIndentTwips, format.leftMargin()) == left
        && indentTwips(format, TextFormat::RightIndentTwips, format.rightMargin()) == right;
}

} // namespace

// Sends the editor's moves and sizes and the markers' mouse events to the area.
class DocumentAreaEvents : public QObject {
public:
    explicit DocumentAreaEvents(DocumentArea* area) : QObject(area), area_(area) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &area_->editor_) {
            if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && !area_->placing_) {
                area_->placing_ = true;
                area_->placeDocument();
                area_->placing_ = false;
            }
            return false;
        }
        for (MarginSide side : {LeftMargin, RightMargin})
            for (QLabel* marker : area_->markers_[side]) {
                if (watched != marker)
                    continue;
                switch (event->type()) {
                case QEvent::MouseButtonPress: area_->markerPressed(side); break;
                case QEvent::MouseMove: area_->markerHovered(side); break;
                case QEvent::MouseButtonRelease: area_->markerReleased(); break;
                default: break;
                }
            }
        return false;
    }

private:
    DocumentArea* area_;
};

DocumentArea::DocumentArea(QMainWindow& window, MainBar bar, RichTextBox& editor, PageSettings& page)
    : QObject(&window), window_(window), bar_(bar), editor_(editor), page_(page)
{
    QWidget* area = bar_.control().clientArea();
    auto* events = new DocumentAreaEvents(this);
    editor_.installEventFilter(events);

    backdrop_ = new QLabel(area);
    fill(backdrop_, ofRole(&window_, QPalette::Mid));
    backdrop_->lower();

    // Band 标尺 holds a strip that keeps the band's room. Over it, as a child of the band, a view
    // stands over the client area's columns whatever the band's indent, and in the view the
    // ruler holder stands where the editor stands, scrolled with it.
    const Band rulerBand = bar_.band(BandId::Ruler);
    auto* rulerStrip = new QWidget;
    rulerStrip->setObjectName(QStringLiteral("rulerStrip"));
    rulerStrip->setFixedHeight(RulerHeightPixels);
    rulerStrip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    rulerBand.host(rulerStrip);
    auto* rulerView = new QWidget(rulerBand.widget());
    rulerHolder_ = new QWidget(rulerView);
    rulerHolder_->setObjectName(QStringLiteral("rulerHolder"));
    rulerHolder_->resize(window_.width(), RulerHeightPixels);
    ruler_ = new Ruler(rulerHolder_);
    ruler_->resize(window_.width(), RulerHeightPixels);
    for (MarginSide side : {LeftMargin, RightMargin}) {
        QWidget* holder = markerHolders_[side] = new QWidget(rulerHolder_);
        holder->resize(MarkerWidthPixels, RulerHeightPixels);
        holder->hide();
        for (MarkerEnd end : {TopMarker, BottomMarker}) {
            const bool atTop = end == TopMarker;
            QLabel* marker = markers_[side][end] = new QLabel(holder);
            marker->setPixmap(markerPicture(side == LeftMargin, atTop));
            marker->setGeometry(0, atTop ? 0 : RulerHeightPixels - MarkerHeightPixels, MarkerWidthPixels,
                                MarkerHeightPixels);
            marker->setMouseTracking(true);
            marker->installEventFilter(events);
        }
    }

    guideLine_ = new QWidget(area);
    fill(guideLine_, Qt::black);
    guideLine_->hide();

    scrollBar_ = new QScrollBar(Qt::Horizontal);
    scrollBar_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    scrollBar_->setSingleStep(150);
    scrollBar_->setPageStep(1500);
    scrollBar_->setMaximum(0);
    bar_.band(BandId::Scroll).host(scrollBar_);
    connect(scrollBar_, &QScrollBar::valueChanged, this, &DocumentArea::scrolled);

    // The strip floats over the bottom bands, centred, once a long operation shows it.
    progressFrame_ = new QFrame(&window_);
    progressFrame_->setObjectName(QStringLiteral("progressStrip"));
    progressFrame_->setFrameShape(QFrame::Box);
    fill(progressFrame_, ofRole(&window_, QPalette::Base));
    progressFrame_->resize(toPixels(ProgressStripWidthTwips), toPixels(ProgressStripHeightTwips));
    progressFill_ = new QWidget(progressFrame_);
    fill(progressFill_, ofRole(&window_, QPalette::Highlight));
    progressFill_->setGeometry(0, 0, 0, progressFrame_->height());
    progressFrame_->hide();
    strip_ = std::make_unique<WindowProgressStrip>(progressFrame_, progressFill_);
}

DocumentArea::~DocumentArea() = default;

int DocumentArea::toPixels(double twips) const { return Numbers::twipsToPixels(twips, window_.logicalDpiX()); }

double DocumentArea::toTwips(int pixels) const { return Numbers::pixelsToTwips(pixels, window_.logicalDpiX()); }

void DocumentArea::placeDocument()
{
    QWidget* area = bar_.control().clientArea();
    if (editor_.parentWidget() != area)
        return;
    // Without a width of its own in the mode (no mode, no paper, or a width past 32 bits, which
    // the mode itself refuses) the editor fills the client area.
    int pixels = area->width();
    try {
        const std::optional<std::int32_t> twips = EditorWidthInMode(page_, mode_);
        if (twips && *twips >= 0)
            pixels = toPixels(*twips);
    } catch (const AppError& error) {
        if (error.failure() != Failure::Overflow)
            throw;
    }
    const QRect wanted(-toPixels(scrollBar_->value()), 0, pixels, area->height());
    if (editor_.geometry() != wanted)
        editor_.setGeometry(wanted);
}

void DocumentArea::arrange()
{
    bar_.control().LayoutBands();
    placeDocument();
    // Without a mode the ruler follows the window's width, as leaving a mode sets it.
    if (mode_ == PaperMode::None) {
        rulerHolder_->resize(window_.width(), rulerHolder_->height());
        ruler_->resize(window_.width(), ruler_->height());
    }
    placeBackdrop();
    placeRulerHolder();
    placeScrollBarAndProgressStrip();
}

void DocumentArea::placeBackdrop()
{
    const QRect document = editor_.geometry();
    const int left = toPixels(Numbers::pixelsToTwips(window_.x(), window_.logicalDpiX()) + 20);
    const int rise = toPixels(BackdropRiseTwips);
    backdrop_->setGeometry(left, document.y() - rise, 2 * document.width(), document.height() + rise);
}

// The view in band 标尺 covers the client area's columns over the band's strip; in it the ruler
// holder stands at the editor's left.
void DocumentArea::placeRulerHolder()
{
    QWidget* view = rulerHolder_->parentWidget();
    const QWidget* band = view->parentWidget();
    const auto* strip = band->findChild<QWidget*>(QStringLiteral("rulerStrip"), Qt::FindDirectChildrenOnly);
    const QWidget* area = bar_.control().clientArea();
    const int left = area->mapTo(&window_, QPoint()).x() - band->mapTo(&window_, QPoint()).x();
    const QRect wanted(left, strip->y(), area->width(), strip->height());
    if (view->geometry() != wanted)
        view->setGeometry(wanted);
    if (rulerHolder_->pos() != QPoint(editor_.x(), 0))
        rulerHolder_->move(editor_.x(), 0);
}

// The strip stands centred below the scroll bar.
void DocumentArea::placeScrollBarAndProgressStrip()
{
    const double dpi = window_.logicalDpiX();
    const double scrollTop = Numbers::pixelsToTwips(scrollBar_->mapTo(&window_, QPoint()).y(), dpi);
    const double stripHeight = Numbers::pixelsToTwips(progressFrame_->height(), dpi);
    const double bandHeight = bar_.band(BandId::Scroll).Height();
    const double top = scrollTop + (stripHeight + bandHeight) / 2 + 50;
    progressFrame_->move((window_.width() - progressFrame_->width()) / 2, toPixels(top));
    progressFrame_->raise();
}

void DocumentArea::showRuler(bool shown) { rulerHolder_->setVisible(shown); }

void DocumentArea::scrolled()
{
    if (mode_ != PaperMode::None)
        emit scrolledInPaperMode();
    placeDocument();
    placeRulerHolder();
}

void DocumentArea::markerPressed(MarginSide side)
{
    const int x = markerHolders_[side]->x() + rulerHolder_->x();
    guideLine_->setGeometry(x, editor_.y(), std::max(1, toPixels(GuideLineWidthTwips)), editor_.height());
    guideLine_->show();
    guideLine_->raise();
}

void DocumentArea::markerHovered(MarginSide side)
{
    const QString tip = side == LeftMargin ? QStringLiteral("左边距%1毫米").arg(page_.marginsMm.left)
                                           : QStringLiteral("右边距%1毫米").arg(page_.marginsMm.right);
    for (QLabel* marker : markers_[side])
        marker->setToolTip(tip);
}

void DocumentArea::markerReleased() { guideLine_->hide(); }

// ---- Paper-size modes ---------------------------------------------------------------------------

void DocumentArea::setMode(PaperMode mode)
{
    mode_ = mode;
    emit paperModeChanged(mode);
}

// Shows every paragraph with the margins added to its own indents, or (with none) with
// its own indents again. While the margins are added, the own indents are kept aside in the
// paragraph's format, so that leaving the mode gives them back and a save writes them. Each
// paragraph is changed through a cursor of its own: the caret and the selection stay where they
// are, and the selection-change recorder does not see it (selecting the whole text would have it
// give the whole text the font box's font). Paragraphs that show what they should are left
// alone, so leaving a mode costs nothing on a text that no mode changed.
void DocumentArea::showIndents(const PageMargins* added)
{
    // What a paragraph's format should be; nothing when it is that already.
    const auto shown = [&](QTextBlockFormat format) -> std::optional<QTextBlockFormat> {
        const bool kept = format.hasProperty(TextFormat::OwnLeftIndentTwips);
        const int left = TextFormat::ownLeftIndent(format);
        const int right = TextFormat::ownRightIndent(format);
        if (!added) {
            if (!kept)
                return std::nullopt;
            format.clearProperty(TextFormat::OwnLeftIndentTwips);
            format.clearProperty(TextFormat::OwnRightIndentTwips);
            TextFormat::setLeftIndent(format, left);
            TextFormat::setRightIndent(format, right);
            return format;
        }
        if (kept && hasIndents(format, left + int(added->left), right + int(added->right)))
            return std::nullopt;
        format.setProperty(TextFormat::OwnLeftIndentTwips, left);
        format.setProperty(TextFormat::OwnRightIndentTwips, right);
        TextFormat::setLeftIndent(format, left + int(added->left));
        TextFormat::setRightIndent(format, right + int(added->right));
        return format;
    };
    // Every paragraph has one of the block formats the document registered: when each of those
    // shows what it should, no paragraph needs a look.
    const QList<QTextFormat> formats = editor_.document()->allFormats();
    if (std::none_of(formats.cbegin(), formats.cend(), [&](const QTextFormat& format) {
            return format.isBlockFormat() && shown(format.toBlockFormat());
        }))
        return;
    const QSignalBlocker quiet(&editor_);
    QTextCursor cursor(editor_.document());
    bool editing = false;
    int walked = 0;
    for (QTextBlock block = editor_.document()->begin(); block.isValid(); block = block.next()) {
        // Millions of paragraphs take seconds: the window repaints meanwhile.
        if (++walked % 1024 == 0)
            strip_->yield();
        const std::optional<QTextBlockFormat> format = shown(block.blockFormat());
        if (!format)
            continue;
        if (!editing) {
            cursor.beginEditBlock();
            editing = true;
        }
        cursor.setPosition(block.position());
        cursor.setBlockFormat(*format);
    }
    if (editing)
        cursor.endEditBlock();
}

void DocumentArea::caretToStart()
{
    editor_.setSelStart(0);
    editor_.setSelLength(0);
}

void DocumentArea::setRulerWidth(double twips)
{
    rulerHolder_->resize(toPixels(twips), rulerHolder_->height());
    ruler_->resize(toPixels(twips), ruler_->height());
}

void DocumentArea::setScrollMaximum(double editorWidth)
{
    scrollBar_->setMaximum(PaperScrollMaximum(editorWidth, toTwips(window_.frameGeometry().width())));
}

void DocumentArea::placeMarkers(double leftTwips, double rightTwips)
{
    markerHolders_[LeftMargin]->move(toPixels(leftTwips), markerHolders_[LeftMargin]->y());
    markerHolders_[RightMargin]->move(toPixels(rightTwips), markerHolders_[RightMargin]->y());
    for (QWidget* holder : markerHolders_)
        holder->show();
}

void DocumentArea::hideMarkers()
{
    for (QWidget* holder : markerHolders_)
        holder->hide();
}

// The editor at its width in the mode, the ruler 250 narrower. Without a page width the editor
// keeps the width it has. Returns the editor's width.
double DocumentArea::layOutModeWidths(PaperMode mode)
{
    const std::optional<std::int32_t> width = EditorWidthInMode(page_, mode);
    if (!width)
        return toTwips(editor_.width());
    if (*width < 0)
        throw AppError(Failure::InvalidPropertyValue);
    placeDocument();
    editor_.setRightMargin(0);
    setRulerWidth(*width - PaperModeExtraTwips);
    return *width;
}

// The editor back at the window's width: the bar fills the client area with it again.
void DocumentArea::layOutWindowWidth()
{
    editor_.setRightMargin(0);
    placeDocument();
    setRulerWidth(toTwips(window_.width()));
    hideMarkers();
    showIndents(nullptr);
    scrollBar_->setMaximum(0);
}

void DocumentArea::toggle(PaperMode mode)
{
    emit fileListMustClose();
    page_.paperSizeCode = page_.savedPaperSizeCode;
    setMode(mode_ == mode ? PaperMode::None : mode);
    if (mode == PaperMode::Paper)
        applyPaperSizeLayout();
    else
        applyNetSizeLayout();
}

void DocumentArea::applyPaperSizeLayout()
{
    if (mode_ == PaperMode::Paper) {
        const double width = layOutModeWidths(PaperMode::Paper);
        const double markerWidth = toTwips(markerHolders_[RightMargin]->width());
        const PageMargins& margins = page_.marginsTwips;
        placeMarkers(margins.left, width - margins.right - markerWidth - PaperModeExtraTwips);
        setScrollMaximum(width);
        scrollBar_->setMinimum(0);
        showIndents(&margins);
    } else {
        layOutWindowWidth();
    }
    caretToStart();
}

void DocumentArea::applyNetSizeLayout()
{
    if (mode_ == PaperMode::Net) {
        const double width = layOutModeWidths(PaperMode::Net);
        setScrollMaximum(width);
        const double markerWidth = toTwips(markerHolders_[RightMargin]->width());
        placeMarkers(0, width - markerWidth - PaperModeExtraTwips);
        showIndents(nullptr);
    } else {
        layOutWindowWidth();
    }
    caretToStart();
}

void DocumentArea::cancel()
{
    setMode(PaperMode::None);
    editor_.setRightMargin(0);
    placeDocument();
    setRulerWidth(toTwips(window_.width()));
    hideMarkers();
    showIndents(nullptr);
    caretToStart();
    scrollBar_->setMaximum(0);
}

void DocumentArea::leaveModes()
{
    setMode(PaperMode::None);
    hideMarkers();
    showIndents(nullptr);
    placeDocument();
}
