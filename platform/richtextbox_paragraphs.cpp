// Long paragraphs held as several blocks: splitting and joining them, and the keys and
// pastes that must treat such a paragraph as one.
#include "richtextbox_private.h"

#include "platform/copiedselection.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <vector>

namespace RichText {

bool continuesParagraph(const QTextBlock& block) { return block.blockFormat().boolProperty(ContinuesParagraph); }

namespace {

// Blocks looked at or split between two looks at the clock.
constexpr int SplitsPerStep = 512;

} // namespace

void splitLongParagraphs(QTextDocument* doc, int from, int to)
{
    LongParagraphSplit split(doc, from, to);
    while (split.splitSome()) {
    }
}

LongParagraphSplit::LongParagraphSplit(QTextDocument* doc, int from, int to)
    : doc_(doc), cursor_(doc), block_(doc->findBlock(from)), position_(block_.position()), to_(to)
{
    cursor_.beginEditBlock();
}

// Positions follow from the lengths walked: asking each block for its own walks the document's tree.
bool LongParagraphSplit::splitSome()
{
    for (int step = 0; step < SplitsPerStep && block_.isValid(); ++step) {
        if (at_ < 0) {
            if (position_ > to_)
                break;
            if (block_.length() - 1 <= LongParagraph) {
                position_ += block_.length();
                block_ = block_.next();
                continue;
            }
            continuation_ = block_.blockFormat();
            continuation_.setProperty(ContinuesParagraph, true);
            continuation_.clearProperty(QTextFormat::ObjectIndex); // one bullet for the whole paragraph
            end_ = position_ + block_.length() - 1;
            at_ = position_ + ChunkLength;
        }
        if (end_ - at_ > 0) {
            if (doc_->characterAt(at_ - 1).isHighSurrogate())
                ++at_;
            cursor_.setPosition(at_);
            cursor_.insertBlock(continuation_, cursor_.charFormat());
            ++end_;
            ++to_;
            at_ += ChunkLength + 1;
            continue;
        }
        at_ = -1;
        block_ = doc_->findBlock(end_);
        position_ = block_.position() + block_.length();
        block_ = block_.next();
    }
    if (block_.isValid() && (at_ >= 0 || position_ <= to_))
        return true;
    cursor_.endEditBlock();
    return false;
}

void startOwnParagraphs(QTextDocument* doc, int from, int to)
{
    QTextCursor cursor(doc);
    for (QTextBlock block = doc->findBlock(from).next(); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (!continuesParagraph(block))
            continue;
        QTextBlockFormat format = block.blockFormat();
        format.clearProperty(ContinuesParagraph);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
}

void joinParagraphs(QTextDocument* doc)
{
    std::vector<int> separators;
    for (QTextBlock block = doc->begin().next(); block.isValid(); block = block.next()) {
        if (continuesParagraph(block))
            separators.push_back(block.position() - 1);
    }
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (auto it = separators.rbegin(); it != separators.rend(); ++it) {
        cursor.setPosition(*it);
        cursor.deleteChar();
    }
    cursor.endEditBlock();
}

} // namespace RichText

namespace {

bool isContinuationStart(const QTextCursor& cursor)
{
    return cursor.atBlockStart() && cursor.block().previous().isValid() && RichText::continuesParagraph(cursor.block());
}

bool isBeforeContinuation(const QTextCursor& cursor)
{
    return cursor.atBlockEnd() && cursor.block().next().isValid()
        && RichText::continuesParagraph(cursor.block().next());
}

// Keys that may change the text: those that type, delete, paste or cut.
bool mayEdit(const QKeyEvent& event)
{
    const int key = event.key();
    return !event.text().isEmpty() || key == Qt::Key_Backspace || key == Qt::Key_Delete
        || event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Cut);
}

} // namespace

void RichTextBox::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty() || event->replacementLength() > 0)
        makeRoomForEdit();
    QTextEdit::inputMethodEvent(event);
}

// The separator inside a long paragraph is no character of the text: the keys that move over
// or delete one character step over it first, and Enter starts a paragraph of its own.
void RichTextBox::keyPressEvent(QKeyEvent* event)
{
    if (mayEdit(*event))
        makeRoomForEdit();
    QTextCursor cursor = textCursor();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool plain = !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool caretOnly = !cursor.hasSelection();
    const int key = event->key();
    const auto step = [&](int by, bool extend) {
        cursor.setPosition(cursor.position() + by, extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        setTextCursor(cursor);
    };
    if (plain && isBeforeContinuation(cursor)) {
        if (key == Qt::Key_Right && (shift || caretOnly))
            step(1, shift);
        else if (key == Qt::Key_Delete && !shift && caretOnly)
            step(1, false);
    } else if (plain && isContinuationStart(cursor)) {
        if (key == Qt::Key_Left && (shift || caretOnly))
            step(-1, shift);
        else if (key == Qt::Key_Backspace && !shift && caretOnly)
            step(-1, false);
    }
    if (plain && !shift && (key == Qt::Key_Return || key == Qt::Key_Enter)
        && RichText::continuesParagraph(cursor.block())) {
        QTextBlockFormat format = cursor.blockFormat();
        format.clearProperty(RichText::ContinuesParagraph);
        cursor.insertBlock(format);
        setTextCursor(cursor);
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

// Pictures arrive on the clipboard and in drops as image data, which QTextEdit would not take. A
// copy of this control's offers HTML, which QTextEdit takes, but it would make the copy's text
// first to see whether there is any.
bool RichTextBox::canInsertFromMimeData(const QMimeData* source) const
{
    if (dynamic_cast<const RichText::CopiedSelection*>(source))
        return true;
    return source->hasImage() || QTextEdit::canInsertFromMimeData(source);
}

void RichTextBox::insertFromMimeData(const QMimeData* source)
{
    makeRoomForEdit();
    const std::optional<QString> text = RichText::pastedTextWithStandIns(*source);
    const std::optional<QTextDocumentFragment> pasted
        = text ? std::nullopt : RichText::pastedFragment(*source, [this](const QImage& picture) {
              return RichText::addPicture(document(), d->pictureSerial, picture);
          });
    if (!text && !pasted)
        return;
    QTextCursor cursor = textCursor();
    const int from = cursor.selectionStart();
    editKeeping(from, cursor.selectionEnd(), [&] {
        cursor.beginEditBlock();
        // Plain text takes the cursor's format.
        RichText::takeTextFormat(cursor);
        if (text)
            RichText::insertDocumentText(cursor, RichText::toDocumentText(*text, RichText::TextSource::File),
                                         cursor.charFormat());
        else
            cursor.insertFragment(*pasted);
        RichText::startOwnParagraphs(document(), from, cursor.position());
        RichText::splitLongParagraphs(document(), from, cursor.position());
        cursor.endEditBlock();
        return cursor.position();
    });
    setTextCursor(cursor);
    ensureCursorVisible();
}
