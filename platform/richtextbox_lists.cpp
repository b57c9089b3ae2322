// Bullet lists held as lists of a bounded length, also where text goes into a paragraph with a
// bullet.
#include "richtextbox_private.h"

#include "platform/rtf/textformat.h"

#include <QTextBlock>
#include <QTextDocument>

namespace RichText {

ListBuilder::ListBuilder(const QTextListFormat& format, QTextList* list) : format_(format), list_(list) {}

void ListBuilder::add(const QTextBlock& block)
{
    // The current list takes the block only while it has fewer than TextFormat::MaxListItems
    // items; a null list, or one since deleted (the QPointer then reads null), falls through.
    if (list_ && list_->count() < TextFormat::MaxListItems) {
        list_->add(block);
        return;
    }
    // Otherwise the block starts a new list in the stored format, and the blocks added after it
    // join that list.
    list_ = QTextCursor(block).createList(format_);
}

ListedInsertion::ListedInsertion(const QTextCursor& cursor, QStringView content)
{
    const QTextBlock block = cursor.document()->findBlock(cursor.selectionStart());
    QTextList* list = block.textList();
    // Nothing is recorded unless the selection starts in a bulleted paragraph and the content
    // brings a paragraph separator; from_ then stays -1 and finish does nothing.
    if (!list || !content.contains(QChar::ParagraphSeparator))
        return;
    list_ = list;
    format_ = list->format();
    from_ = block.position();
    QTextBlockFormat plain = block.blockFormat();
    // Clearing the object index takes the paragraph out of its list while the text goes in; the
    // list's format was saved first so finish can build matching lists.
    plain.clearProperty(QTextFormat::ObjectIndex);
    QTextCursor(block).setBlockFormat(plain);
}

void ListedInsertion::finish(const QTextCursor& cursor)
{
    if (from_ < 0)
        return;
    ListBuilder lists(format_, list_);
    const QTextBlock last = cursor.block();
    // Walks from the paragraph's block up to and including the cursor's block.
    for (QTextBlock block = cursor.document()->findBlock(from_);; block = block.next()) {
        lists.add(block);
        if (block == last)
            break;
    }
}

} // namespace RichText
