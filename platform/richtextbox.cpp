// The control itself: document wiring, the selection-change event, mouse, drops and painting.
#include "richtextbox_private.h"

#include "conversion/apperror.h"
#include "conversion/numbers.h"
#include "platform/aside.h"
#include "platform/documentpreparation.h"
#include "platform/lazytextlayout.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <malloc.h>
#include <memory>
#include <optional>
#include <utility>

namespace {

QFont defaultDocumentFont()
{
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(10.5);
    return font;
}

// A key or an input method that puts text in: a key gives any character but a control one, the
// invisible formatting characters among them, or a paragraph break.
bool typesText(const QEvent* event)
{
    if (event->type() == QEvent::InputMethod)
        return !static_cast<const QInputMethodEvent*>(event)->commitString().isEmpty();
    if (event->type() != QEvent::KeyPress)
        return false;
    const QString text = static_cast<const QKeyEvent*>(event)->text();
    return !text.isEmpty() && (text[0].category() != QChar::Other_Control || text[0] == u'\r' || text[0] == u'\t');
}

// glibc raises its threshold for mapping a block of its own to the size of each such block freed,
// up to 32 MB; from then on the texts and document tables of a large document come from the
// heap, and once dropped they stay there, among small blocks that keep the pages. A fixed
// threshold gives every large block back to the system when it goes.
void returnLargeBlocksToTheSystem()
{
    static const bool fixed = mallopt(M_MMAP_THRESHOLD, 128 * 1024) != 0;
    Q_UNUSED(fixed);
}

} // namespace

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent), d(new Private)
{
    returnLargeBlocksToTheSystem();
    setFont(defaultDocumentFont());
    attachDocument(document());
    setAcceptDrops(false);
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextBox::onCursorMoved);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextBox::onCursorMoved);
    connect(this, &QTextEdit::textChanged, this, &RichTextBox::onTextChanged);
    // A found match stays visible while another window has the focus.
    QPalette colours = palette();
    colours.setBrush(QPalette::Inactive, QPalette::Highlight, colours.brush(QPalette::Active, QPalette::Highlight));
    colours.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                     colours.brush(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
    const QTextCursor cursor = textCursor();
    d->reported = {cursor.anchor(), cursor.position(), d->revision};
}

RichTextBox::~RichTextBox()
{
    disconnect(document(), nullptr, this, nullptr);
    disconnect(this, nullptr, this, nullptr);
    delete d;
}

void RichTextBox::attachDocument(QTextDocument* document, RichText::BlockIndex* blocks)
{
    // The program keeps its own history of the document: Qt's would hold every edit's text and
    // formats again, and keep the text it replaces in the document's buffer, for nothing.
    document->setUndoRedoEnabled(false);
    if (!qobject_cast<LazyTextLayout*>(document->documentLayout()))
        document->setDocumentLayout(new LazyTextLayout(document));
    // Paragraphs run left to right; without this, every relayout after an edit looks for the
    // direction of each following paragraph in its characters.
    QTextOption option = document->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    document->setDefaultTextOption(option);
    if (auto* layout = qobject_cast<LazyTextLayout*>(document->documentLayout()))
        layout->setMarks(&d->marks);
    if (blocks)
        d->blocks = std::move(*blocks);
    else
        d->blocks.rebuild(document);
    connect(document, &QTextDocument::contentsChange, this, &RichTextBox::onContentsChange);
    connect(document, &QTextDocument::contentsChanged, this, &RichTextBox::keepParagraphsWhole);
}

void RichTextBox::onContentsChange(int from, int charsRemoved, int charsAdded)
{
    ++d->contentRevision;
    const bool textEdit = !d->formatting && (charsRemoved || charsAdded);
    // The blocks the edit touched, as they were: their Text is what the edit replaced.
    std::optional<RichText::TextSpan> before;
    if (textEdit && d->tracking && !d->rewriting)
        before = d->blocks.span(from, from + charsRemoved, document()->characterCount() - charsAdded + charsRemoved);
    if (textEdit) {
        if (d->keeping && d->keptEditDepth == 0)
            d->unkeptEdit = true;
        d->editedAt = from;
        d->removedFromParagraphStart = charsRemoved > 0 && d->blocks.startsParagraph(from);
    }
    d->blocks.update(document(), from, charsRemoved, charsAdded);
    if (!textEdit)
        return;
    d->marks.follow(from, charsRemoved, charsAdded);
    ++d->revision;
    if (before)
        followEdit(*before, from, charsAdded);
    // The program's pending selection follows an edit made past it, as a cursor would.
    if (d->selectionPending) {
        const auto follow = [&](int& position) {
            if (position >= from + charsRemoved)
                position += charsAdded - charsRemoved;
            else if (position > from)
                position = from;
        };
        follow(d->pendingAnchor);
        follow(d->pendingPosition);
    }
}

// Once an edit is finished, the paragraph it began in is held as the control holds paragraphs,
// in an edit of its own joined to it:
// - Qt gives what is left of a removal that began at a block's start the format of the block the
//   removal ended in. Where that one continued a long paragraph, the break before the removal
//   would go with it: the remainder starts a paragraph, as the removed text did.
// - Typing, and removals that join two blocks of a long paragraph, make a block longer: one
//   longer than a long paragraph is split again.
void RichTextBox::keepParagraphsWhole()
{
    const int at = std::exchange(d->editedAt, -1);
    const bool removedFromStart = std::exchange(d->removedFromParagraphStart, false);
    const QTextBlock block = at < 0 ? QTextBlock() : document()->findBlock(at);
    if (!block.isValid())
        return;
    const bool startLost = removedFromStart && block.position() == at && RichText::continuesParagraph(block);
    const bool tooLong = block.length() - 1 > RichText::LongParagraph;
    if (!startLost && !tooLong)
        return;
    QTextCursor cursor(block);
    cursor.joinPreviousEditBlock();
    if (startLost) {
        QTextBlockFormat format = block.blockFormat();
        format.clearProperty(RichText::ContinuesParagraph);
        cursor.setBlockFormat(format);
    }
    if (tooLong)
        RichText::splitLongParagraphs(document(), at, at);
    cursor.endEditBlock();
}

// QTextEdit's cursor moved outside any operation of this control: that move is the selection
// now, unless it only followed an edit, which the pending selection has followed too.
void RichTextBox::onCursorMoved()
{
    if (d->depth > 0)
        return;
    if (d->revision == d->pendingRevision)
        d->selectionPending = false;
    reportChange();
}

void RichTextBox::onTextChanged()
{
    if (d->depth == 0)
        reportChange();
}

std::pair<int, int> RichTextBox::selection() const
{
    if (d->selectionPending)
        return {d->pendingAnchor, d->pendingPosition};
    const QTextCursor cursor = textCursor();
    return {cursor.anchor(), cursor.position()};
}

// QTextEdit's own cursor carries the format of the next typed text; a pending selection has
// the format at its position, as QTextEdit's cursor will have once it moves there.
QTextCursor RichTextBox::selectionCursor() const
{
    if (!d->selectionPending)
        return textCursor();
    QTextCursor cursor(document());
    cursor.setPosition(d->pendingAnchor);
    cursor.setPosition(d->pendingPosition, QTextCursor::KeepAnchor);
    return cursor;
}

// Moving QTextEdit's cursor costs a line layout and a scroll; a program that sets positions
// many times in a row pays for that once.
void RichTextBox::select(int anchor, int position)
{
    // Staying put keeps QTextEdit's cursor and with it the format of the next typed text.
    if (selection() == std::pair{anchor, position})
        return;
    d->pendingAnchor = anchor;
    d->pendingPosition = position;
    d->pendingRevision = d->revision;
    d->selectionPending = true;
    if (d->flushQueued)
        return;
    d->flushQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            d->flushQueued = false;
            ChangeGuard guard(this);
            flushSelection();
        },
        Qt::QueuedConnection);
}

void RichTextBox::flushSelection()
{
    if (!d->selectionPending)
        return;
    const QTextCursor cursor = selectionCursor();
    d->selectionPending = false;
    setTextCursor(cursor);
}

void RichTextBox::reportChange()
{
    const auto [anchor, position] = selection();
    const Private::State now{anchor, position, d->revision};
    if (now == d->reported)
        return;
    d->reported = now;
    emit SelChange();
}

std::unique_ptr<QTextDocument> RichTextBox::installPrepared(RichText::PreparedDocument&& prepared)
{
    QTextDocument* document = prepared.document.release();
    ChangeGuard guard(this);
    if (d->keeping && d->keptEditDepth == 0)
        d->unkeptEdit = true;
    d->selectionPending = false;
    QTextDocument* old = this->document();
    disconnect(old, nullptr, this, nullptr);
    if (auto* layout = qobject_cast<LazyTextLayout*>(old->documentLayout()))
        layout->setMarks(nullptr);
    d->marks.clear();
    // Ours, or the one QTextEdit made first: taken out of QTextEdit's hands, which would delete
    // it. A document someone else owns stays theirs.
    std::unique_ptr<QTextDocument> taken;
    const QObject* owner = old->parent();
    if (owner && (owner == this || owner->parent() == this)) {
        old->setParent(nullptr);
        taken.reset(old);
    }
    document->setParent(this);
    attachDocument(document, &prepared.blocks);
    const QTextOption::WrapMode wrap = wordWrapMode();
    setDocument(document);
    // QTextEdit hands the old caret's format on to a document it is given: the text typed next
    // takes the new document's own format at the caret instead.
    setCurrentCharFormat(QTextCursor(document).charFormat());
    setWordWrapMode(wrap);
    applyRightMargin();
    ++d->revision;
    ++d->contentRevision;
    if (d->tracking) {
        if (prepared.text && prepared.textRevision == d->textRevision && prepared.changeSerial == d->changeSerial) {
            // The change was worked out with the document, from the Text and the change kept here then.
            d->change = std::move(prepared.change);
            ++d->changeSerial;
            RichText::discardText(std::exchange(d->text, GapText(std::move(*prepared.text))).whole());
            prepareRoomForEdit();
        } else if (prepared.text) {
            noteTextChange(0, int(d->text.size()), std::move(*prepared.text));
        } else {
            resyncText();
        }
        d->textRevision = d->revision;
    }
    // A new document is a change of the text, for whoever follows the control's text.
    emit textChanged();
    return taken;
}

bool RichTextBox::event(QEvent* event)
{
    ChangeGuard guard(this);
    if (event->type() != QEvent::Paint)
        flushSelection();
    if (typesText(event) && !textCursor().hasSelection()) {
        // Typed after a picture or a stand-in: the text (or the paragraph Return starts) takes
        // its font, not the picture or the mark.
        const QTextCharFormat format = textCursor().charFormat();
        if (RichText::isObjectFormat(format))
            setCurrentCharFormat(RichText::textFormatOf(format));
    }
    return QTextEdit::event(event);
}

bool RichTextBox::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Paint)
        layOutShownText();
    bool handled = false;
    bool clicked = false;
    {
        ChangeGuard guard(this);
        if (event->type() != QEvent::Paint)
            flushSelection();
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPointF at = viewport()->mapTo(this, mouse->position());
            const double dpiX = logicalDpiX();
            const double dpiY = logicalDpiY();
            if (mouse->button() == Qt::LeftButton)
                d->leftPressInside = true;
            ProgramTurn turn(this);
            emit MouseDown(mouse->button(), mouse->modifiers(),
                           QPointF(Numbers::pixelsToTwips(at.x(), dpiX), Numbers::pixelsToTwips(at.y(), dpiY)));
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
        default: break;
        }
        handled = QTextEdit::viewportEvent(event);
    }
    if (clicked)
        emit Click();
    return handled;
}

// Before painting, the paragraphs on screen are laid out; where paragraphs above what the user
// saw turned out taller or shorter than estimated, the view follows, so the text stays put.
void RichTextBox::layOutShownText()
{
    auto* layout = qobject_cast<LazyTextLayout*>(document()->documentLayout());
    if (!layout)
        return;
    QScrollBar* bar = verticalScrollBar();
    for (int round = 0; round < 4; ++round) {
        const double moved = layout->layOutBand(bar->value(), viewport()->height());
        const int shift = int(std::lround(moved));
        if (shift == 0)
            break;
        const QSignalBlocker quiet(bar);
        if (bar->value() + shift > bar->maximum())
            bar->setMaximum(bar->value() + shift);
        bar->setValue(bar->value() + shift);
    }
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
    Qt::DropActions actions = event->possibleActions() & (Qt::CopyAction | Qt::MoveAction);
    {
        ProgramTurn turn(this);
        emit OLEDragOver(event->mimeData(), &actions);
    }
    if (actions & Qt::CopyAction)
        event->setDropAction(Qt::CopyAction);
    else if (actions & Qt::MoveAction)
        event->setDropAction(Qt::MoveAction);
    else
        return false;
    event->accept();
    return true;
}

void RichTextBox::dragEnterEvent(QDragEnterEvent* event)
{
    switch (d->oleDropMode) {
    case DropMode::Manual:
        if (!acceptsManualDrag(event))
            event->ignore();
        break;
    case DropMode::Automatic: QTextEdit::dragEnterEvent(event); break;
    case DropMode::None: event->ignore(); break;
    }
}

void RichTextBox::dragMoveEvent(QDragMoveEvent* event)
{
    switch (d->oleDropMode) {
    case DropMode::Manual:
        if (!acceptsManualDrag(event))
            event->ignore();
        break;
    case DropMode::Automatic: QTextEdit::dragMoveEvent(event); break;
    case DropMode::None: event->ignore(); break;
    }
}

void RichTextBox::dropEvent(QDropEvent* event)
{
    switch (d->oleDropMode) {
    case DropMode::Manual: {
        event->acceptProposedAction();
        ProgramTurn turn(this);
        emit OLEDragDrop(event->mimeData());
        break;
    }
    case DropMode::Automatic: QTextEdit::dropEvent(event); break;
    case DropMode::None: event->ignore(); break;
    }
}

int RichTextBox::RightMargin() const { return d->rightMargin; }

void RichTextBox::setRightMargin(int twips)
{
    if (twips < 0)
        throw AppError(Failure::InvalidPropertyValue);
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

DropMode RichTextBox::OLEDropMode() const { return d->oleDropMode; }

void RichTextBox::setOLEDropMode(DropMode mode)
{
    d->oleDropMode = mode;
    setAcceptDrops(mode != DropMode::None);
}

void RichTextBox::Cut()
{
    makeRoomForEdit();
    ChangeGuard guard(this);
    flushSelection();
    const QTextCursor cursor = textCursor();
    editKeeping(cursor.selectionStart(), cursor.selectionEnd(), [this] {
        cut();
        return textCursor().position();
    });
}

void RichTextBox::Copy()
{
    ChangeGuard guard(this);
    flushSelection();
    copy();
}

void RichTextBox::Paste()
{
    ChangeGuard guard(this);
    flushSelection();
    paste();
}

// Many marks are placed aside, while the window paints the ones there are: nothing changes the
// document or the marks meanwhile.
void RichTextBox::markText(const std::vector<int>& starts, int length, const QTextCharFormat& look)
{
    if (starts.empty())
        return;
    const int first = *std::min_element(starts.begin(), starts.end());
    if (first < 0 || qint64(first) + length < 0)
        throw AppError(Failure::InvalidPropertyValue);
    const int number = d->marks.lookNumber(look);
    const int textLength = TextLength();
    TextMarks::Merged merged = runAsideIfCostly(qint64(starts.size()), WorkRate::Mark, [&] {
        std::vector<std::pair<int, int>> ranges;
        ranges.reserve(starts.size());
        for (const int start : starts)
            ranges.emplace_back(documentPosition(std::min(start, textLength)),
                                documentPosition(int(std::min<qint64>(qint64(start) + length, textLength))));
        return d->marks.with(ranges, number);
    });
    std::vector<TextMarks::Mark> replaced = d->marks.adopt(std::move(merged));
    const qint64 bytes = qint64(replaced.capacity() * sizeof(TextMarks::Mark));
    letGoAside(std::move(replaced), bytes);
    viewport()->update();
}

void RichTextBox::clearMarks()
{
    if (d->marks.isEmpty())
        return;
    d->marks.clear();
    viewport()->update();
}

QList<RichTextBox::TextMark> RichTextBox::marks() const
{
    QList<TextMark> list;
    for (const TextMarks::Mark& mark : d->marks.all()) {
        const int start = textPosition(mark.start);
        list.append({start, textPosition(mark.end) - start, d->marks.look(mark)});
    }
    return list;
}

void RichTextBox::HideSelection(bool hide)
{
    if (d->selectionHidden == hide)
        return;
    d->selectionHidden = hide;
    viewport()->update();
}
