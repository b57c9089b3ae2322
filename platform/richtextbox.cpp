// The control itself: document wiring, the selection-change event, mouse, drops and painting.
#include "richtextbox_private.h"

#include "platform/core/apperror.h"
#include "platform/core/numbers.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>

namespace {

QFont defaultDocumentFont()
{
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(10.5);
    return font;
}

int buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int shiftCode(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
        | (modifiers & Qt::AltModifier ? 4 : 0);
}

// Drop effects as the program counts them: 1 copy, 2 move.
int offeredEffect(Qt::DropActions actions)
{
    return (actions & Qt::CopyAction ? 1 : 0) | (actions & Qt::MoveAction ? 2 : 0);
}

} // namespace

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent), d(new Private)
{
    setFont(defaultDocumentFont());
    attachDocument(document());
    setAcceptDrops(false);
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextBox::onOutsideChange);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextBox::onOutsideChange);
    connect(this, &QTextEdit::textChanged, this, &RichTextBox::onOutsideChange);
    // A found match stays visible while another window has the focus.
    QPalette colours = palette();
    colours.setBrush(QPalette::Inactive, QPalette::Highlight, colours.brush(QPalette::Active, QPalette::Highlight));
    colours.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                     colours.brush(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
    const QTextCursor cursor = textCursor();
    d->reported = {cursor.anchor(), cursor.position(), d->revision};
}

RichTextBox::~RichTextBox() { delete d; }

void RichTextBox::attachDocument(QTextDocument* document)
{
    document->setDefaultFont(defaultDocumentFont());
    connect(document, &QTextDocument::contentsChange, this, &RichTextBox::onContentsChange);
}

void RichTextBox::onContentsChange(int, int charsRemoved, int charsAdded)
{
    if ((charsRemoved || charsAdded) && !d->formatting)
        ++d->revision;
}

void RichTextBox::onOutsideChange()
{
    if (d->depth == 0)
        reportChange();
}

void RichTextBox::reportChange()
{
    const QTextCursor cursor = textCursor();
    const Private::State now{cursor.anchor(), cursor.position(), d->revision};
    if (now == d->reported)
        return;
    d->reported = now;
    emit SelChange();
}

// Swaps in a document built elsewhere; this control becomes its owner.
void RichTextBox::replaceDocument(QTextDocument* document)
{
    ChangeGuard guard(this);
    document->setParent(this);
    attachDocument(document);
    const QTextOption::WrapMode wrap = wordWrapMode();
    setDocument(document);
    setWordWrapMode(wrap);
    applyRightMargin();
    ++d->revision;
}

bool RichTextBox::event(QEvent* event)
{
    ChangeGuard guard(this);
    return QTextEdit::event(event);
}

bool RichTextBox::viewportEvent(QEvent* event)
{
    bool handled = false;
    bool clicked = false;
    {
        ChangeGuard guard(this);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPointF at = viewport()->mapTo(this, mouse->position());
            const double dpiX = logicalDpiX();
            const double dpiY = logicalDpiY();
            if (mouse->button() == Qt::LeftButton)
                d->leftPressInside = true;
            emit MouseDown(buttonCode(mouse->button()), shiftCode(mouse->modifiers()),
                           float(Numbers::pixelsToTwips(at.x(), dpiX)), float(Numbers::pixelsToTwips(at.y(), dpiY)));
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            clicked = mouse->button() == Qt::LeftButton && d->leftPressInside
                && viewport()->rect().contains(mouse->position().toPoint());
            if (mouse->button() == Qt::LeftButton)
                d->leftPressInside = false;
            break;
        }
        default:
            break;
        }
        handled = QTextEdit::viewportEvent(event);
    }
    if (clicked)
        emit Click();
    return handled;
}

// While the program hides the selection, the document is painted without selection or caret.
void RichTextBox::paintEvent(QPaintEvent* event)
{
    if (!d->selectionHidden) {
        QTextEdit::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    const int dx = horizontalScrollBar()->value();
    const int dy = verticalScrollBar()->value();
    painter.translate(-dx, -dy);
    const QRect area = event->rect().translated(dx, dy);
    painter.setClipRect(area);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.clip = area;
    document()->documentLayout()->draw(&painter, context);
}

// The program shows its own menu on a right-button press; QTextEdit's would come on top of it.
void RichTextBox::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

bool RichTextBox::acceptsManualDrag(QDropEvent* event)
{
    int effect = offeredEffect(event->possibleActions());
    emit OLEDragOver(event->mimeData(), &effect);
    if (effect & 1)
        event->setDropAction(Qt::CopyAction);
    else if (effect & 2)
        event->setDropAction(Qt::MoveAction);
    else
        return false;
    event->accept();
    return true;
}

void RichTextBox::dragEnterEvent(QDragEnterEvent* event)
{
    switch (d->oleDropMode) {
    case 1:
        if (!acceptsManualDrag(event))
            event->ignore();
        break;
    case 2: QTextEdit::dragEnterEvent(event); break;
    default: event->ignore(); break;
    }
}

void RichTextBox::dragMoveEvent(QDragMoveEvent* event)
{
    switch (d->oleDropMode) {
    case 1:
        if (!acceptsManualDrag(event))
            event->ignore();
        break;
    case 2: QTextEdit::dragMoveEvent(event); break;
    default: event->ignore(); break;
    }
}

void RichTextBox::dropEvent(QDropEvent* event)
{
    switch (d->oleDropMode) {
    case 1:
        event->acceptProposedAction();
        emit OLEDragDrop(event->mimeData());
        break;
    case 2: QTextEdit::dropEvent(event); break;
    default: event->ignore(); break;
    }
}

// Pictures arrive on the clipboard and in drops as image data, which QTextEdit would not insert.
bool RichTextBox::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasImage() || QTextEdit::canInsertFromMimeData(source);
}

void RichTextBox::insertFromMimeData(const QMimeData* source)
{
    if (source->hasImage() && !source->hasText() && !source->hasHtml()) {
        const QImage picture = qvariant_cast<QImage>(source->imageData());
        if (!picture.isNull())
            insertPicture(picture);
        return;
    }
    QTextEdit::insertFromMimeData(source);
}

int RichTextBox::RightMargin() const { return d->rightMargin; }

void RichTextBox::setRightMargin(int twips)
{
    if (twips < 0)
        throw AppError(ErrorNumber::InvalidPropertyValue);
    d->rightMargin = twips;
    applyRightMargin();
}

void RichTextBox::applyRightMargin()
{
    if (d->rightMargin == 0) {
        setLineWrapMode(QTextEdit::WidgetWidth);
        return;
    }
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    setLineWrapColumnOrWidth(std::max(1, Numbers::twipsToPixels(d->rightMargin, logicalDpiX())));
}

QColor RichTextBox::BackColor() const { return palette().color(QPalette::Base); }

void RichTextBox::setBackColor(const QColor& color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, color);
    setPalette(colours);
}

int RichTextBox::OLEDropMode() const { return d->oleDropMode; }

void RichTextBox::setOLEDropMode(int mode)
{
    if (mode < 0 || mode > 2)
        throw AppError(ErrorNumber::InvalidPropertyValue);
    d->oleDropMode = mode;
    setAcceptDrops(mode != 0);
}

void RichTextBox::Cut()
{
    ChangeGuard guard(this);
    cut();
}

void RichTextBox::Copy() { copy(); }

void RichTextBox::Paste()
{
    ChangeGuard guard(this);
    paste();
}

bool RichTextBox::CanUndo() const { return document()->isUndoAvailable(); }
bool RichTextBox::CanRedo() const { return document()->isRedoAvailable(); }

void RichTextBox::HideSelection(bool hide)
{
    if (d->selectionHidden == hide)
        return;
    d->selectionHidden = hide;
    viewport()->update();
}
