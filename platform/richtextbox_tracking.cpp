// Following Text by its differences: the control keeps Text exact at every edit and gathers
// what changed since the caller last took it.
#include "richtextbox_private.h"

#include "platform/aside.h"
#include "platform/documentpreparation.h"

#include <QTextDocument>
#include <algorithm>
#include <utility>

namespace RichText {

std::pair<qsizetype, qsizetype> commonEnds(QStringView a, QStringView b, Progress* done)
{
    const qsizetype shorter = std::min(a.size(), b.size());
    const auto tell = [&](qsizetype compared) {
        if (done)
            *done = int(1000 * compared / std::max<qsizetype>(1, shorter));
    };
    // A piece at a time, so that the progress shows: the start, then the end of what is left.
    qsizetype prefix = 0;
    for (bool same = true; same && prefix < shorter; tell(prefix)) {
        const qsizetype end = std::min(shorter, prefix + ScanPiece);
        const qsizetype at = std::mismatch(a.begin() + prefix, a.begin() + end, b.begin() + prefix).first - a.begin();
        same = at == end;
        prefix = at;
    }
    qsizetype suffix = 0;
    for (bool same = true; same && prefix + suffix < shorter; tell(prefix + suffix)) {
        const qsizetype end = std::min(shorter - prefix, suffix + ScanPiece);
        const qsizetype at
            = std::mismatch(a.rbegin() + suffix, a.rbegin() + end, b.rbegin() + suffix).first - a.rbegin();
        same = at == end;
        suffix = at;
    }
    return {prefix, suffix};
}

TextChange changeBetween(const TextChange& pending, const QString& before, const QString& after, Progress* done)
{
    return changeBetween(pending, before, after, commonEnds(before, after, done));
}

TextChange changeBetween(const TextChange& pending, const QString& before, const QString& after,
                         std::pair<qsizetype, qsizetype> ends)
{
    const auto [prefix, suffix] = ends;
    if (prefix == before.size() && prefix == after.size())
        return pending;
    return followedBy(pending, before, int(prefix), int(before.size() - prefix - suffix),
                      int(after.size() - prefix - suffix));
}

} // namespace RichText

void RichTextBox::trackTextChanges()
{
    d->tracking = true;
    d->text = GapText(d->blocks.text(document()));
    d->textRevision = d->revision;
    d->change = {};
    ++d->changeSerial;
}

const TextChange& RichTextBox::pendingTextChange() const { return d->change; }

quint64 RichTextBox::contentRevision() const { return d->contentRevision; }

void RichTextBox::setProgressStrip(ProgressStrip* strip) { d->strip = strip; }

void RichTextBox::makeRoomForEdit()
{
    if (!d->tracking || d->textRevision != d->revision || d->text.hasGap()
        || !costsAside(d->text.size(), WorkRate::Scan))
        return;
    const auto [anchor, position] = selection();
    const int from = textPosition(std::min(anchor, position));
    const int to = textPosition(std::max(anchor, position));
    // While the text's copy with room is made aside, edits near one another are held beside the
    // text: a key waits for no copy of millions of characters.
    d->roomAhead.prepare(d->text.unpatched());
    if (!d->roomAhead.ready(d->text.unpatched()) && d->text.holdsEdit(from, to))
        return;
    giveTextRoom(from);
}

void RichTextBox::giveTextRoom(int position) const
{
    QString before = d->text.unpatched();
    const qsizetype at
        = d->text.holdsEdits() ? d->text.patchPosition() : std::clamp<qsizetype>(position, 0, before.size());
    d->text.takeRoom(d->roomAhead.take(before, at, d->strip ? *d->strip : ProgressStrip::none()));
    // The last holder of the text before lets it go aside.
    if (before.isDetached()) {
        const qint64 bytes = before.size() * qint64(sizeof(QChar));
        letGoAside(std::move(before), bytes);
    }
}

// A long text that a whole change left in one string is copied with room for edits at once,
// aside, while the user looks at it: the first key need not wait for the copy.
void RichTextBox::prepareRoomForEdit()
{
    if (d->tracking && !d->text.hasGap() && costsAside(d->text.size(), WorkRate::Scan))
        d->roomAhead.prepare(d->text.unpatched());
}

// Edits that undid each other in part leave only what still differs. A change of a long text
// stays as it is: it was found the least already, or holds a whole text shared with others.
TextChange RichTextBox::takeTextChange()
{
    TextChange change = std::exchange(d->change, {});
    ++d->changeSerial;
    if (change.removed.size() >= LargeText || change.insertedLength >= LargeText)
        return change;
    const auto [prefix, suffix]
        = RichText::commonEnds(change.removed, d->text.mid(change.position, change.insertedLength));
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
    noteTextChange(0, int(d->text.size()), d->blocks.text(document()));
    d->textRevision = d->revision;
}

// Replaces [position, position + removedLength) of the kept Text by inserted, and adds the
// replacement to the change since the last take: only the characters that really differ.
void RichTextBox::noteTextChange(int position, int removedLength, QString inserted)
{
    const bool whole = position == 0 && removedLength == d->text.size();
    const QString removed = whole ? d->text.whole() : d->text.mid(position, removedLength);
    const auto [prefix, suffix] = RichText::commonEnds(removed, inserted);
    if (prefix == removedLength && prefix == inserted.size())
        return;
    const int at = position + int(prefix);
    const int removedCount = removedLength - int(prefix + suffix);
    const int insertedCount = int(inserted.size() - prefix - suffix);
    d->change = RichText::followedBy(d->change, d->text, at, removedCount, insertedCount);
    ++d->changeSerial;
    if (whole) {
        // A whole new text: taken over, no copy of a possibly huge string.
        RichText::discardText(std::exchange(d->text, GapText(std::move(inserted))).whole());
        prepareRoomForEdit();
        return;
    }
    d->text.replace(at, removedCount, QStringView(inserted).sliced(prefix, insertedCount));
}
