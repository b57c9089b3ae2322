// Following Text by its differences: the control keeps Text exact at every edit and gathers
// what changed since the caller last took it.
#include "richtextbox_private.h"

#include <QTextDocument>
#include <algorithm>
#include <utility>

namespace RichText {

// How many characters two texts share at their start, and then at their end.
std::pair<qsizetype, qsizetype> commonEnds(QStringView a, QStringView b)
{
    const qsizetype shorter = std::min(a.size(), b.size());
    const qsizetype prefix = std::mismatch(a.begin(), a.begin() + shorter, b.begin()).first - a.begin();
    const qsizetype suffix = std::mismatch(a.rbegin(), a.rbegin() + (shorter - prefix), b.rbegin()).first - a.rbegin();
    return {prefix, suffix};
}

} // namespace RichText

void RichTextBox::trackTextChanges()
{
    d->tracking = true;
    d->text = d->blocks.text(document()->toRawText());
    d->textRevision = d->revision;
    d->change = {};
}

const TextChange& RichTextBox::pendingTextChange() const { return d->change; }

// Edits that undid each other in part leave only what still differs.
TextChange RichTextBox::takeTextChange()
{
    TextChange change = std::exchange(d->change, {});
    const auto [prefix, suffix] =
        RichText::commonEnds(change.removed, QStringView(d->text).sliced(change.position, change.insertedLength));
    if (prefix + suffix > 0) {
        change.position += int(prefix);
        change.insertedLength -= int(prefix + suffix);
        change.removed = change.removed.sliced(prefix, change.removed.size() - prefix - suffix);
    }
    return change;
}

// The edit's blocks are read again from the document; the Text around them stays. Where the
// document reported its change in a way that does not add up, Text is rebuilt and compared.
void RichTextBox::followEdit(const RichText::TextSpan& before, int from, int charsAdded)
{
    const RichText::TextSpan after = d->blocks.span(from, from + charsAdded, document()->characterCount());
    if (d->textRevision + 1 != d->revision || after.textStart != before.textStart) {
        resyncText();
        return;
    }
    QString inserted = d->blocks.spanText(document(), after);
    const int removedLength = before.textEnd - before.textStart;
    if (inserted.size() != after.textEnd - after.textStart
        || d->text.size() - removedLength + inserted.size() != TextLength()) {
        resyncText();
        return;
    }
    noteTextChange(before.textStart, removedLength, std::move(inserted));
    d->textRevision = d->revision;
}

void RichTextBox::resyncText()
{
    noteTextChange(0, int(d->text.size()), d->blocks.text(document()->toRawText()));
    d->textRevision = d->revision;
}

// Replaces [position, position + removedLength) of the kept Text by inserted, and adds the
// replacement to the change since the last take: only the characters that really differ.
void RichTextBox::noteTextChange(int position, int removedLength, QString inserted)
{
    const auto [prefix, suffix] = RichText::commonEnds(QStringView(d->text).sliced(position, removedLength), inserted);
    if (prefix == removedLength && prefix == inserted.size())
        return;
    position += int(prefix);
    removedLength -= int(prefix + suffix);
    if (prefix + suffix > 0)
        inserted = inserted.sliced(prefix, inserted.size() - prefix - suffix);

    TextChange& change = d->change;
    if (change.isEmpty()) {
        change.position = position;
        change.removed = d->text.mid(position, removedLength);
        change.insertedLength = int(inserted.size());
    } else {
        // One stretch covering both, in the earlier text's characters.
        const int changeEnd = change.position + change.insertedLength;
        const int low = std::min(change.position, position);
        const int high = std::max(changeEnd, position + removedLength);
        if (low < change.position)
            change.removed.prepend(QStringView(d->text).sliced(low, change.position - low));
        if (high > changeEnd)
            change.removed.append(QStringView(d->text).sliced(changeEnd, high - changeEnd));
        change.position = low;
        change.insertedLength = high - low - removedLength + int(inserted.size());
    }
    if (removedLength == d->text.size()) {
        d->text = std::move(inserted); // a whole new text: no copy of a possibly huge string
        return;
    }
    d->text.remove(position, removedLength);
    d->text.insert(position, inserted);
}
