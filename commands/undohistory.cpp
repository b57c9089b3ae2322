#include "commands/undohistory.h"

#include "conversion/apperror.h"
#include "platform/aside.h"
#include "platform/richtextbox.h"

#include <QScopeGuard>
#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace {

// A replacement in a text: `removed` characters at `position` give way to `inserted`.
struct Splice {
    qsizetype position = 0;
    qsizetype removed = 0;
    QString inserted;
};

qsizetype resultLength(QStringView base, const Splice& s) { return base.size() - s.removed + s.inserted.size(); }

// The characters [from, to) of base after the splice, as far as that text reaches: the pieces of
// base and of the inserted text they are made of, in order, without a copy.
std::vector<QStringView> sliceViews(QStringView base, const Splice& s, qsizetype from, qsizetype to)
{
    to = std::min(to, resultLength(base, s));
    from = std::clamp<qsizetype>(from, 0, std::max<qsizetype>(to, 0));
    std::vector<QStringView> pieces;
    const qsizetype insertedEnd = s.position + s.inserted.size();
    if (from < s.position)
        pieces.push_back(base.sliced(from, std::min(to, s.position) - from));
    if (from < insertedEnd && to > s.position) {
        const qsizetype start = std::max(from, s.position);
        pieces.push_back(QStringView(s.inserted).sliced(start - s.position, std::min(to, insertedEnd) - start));
    }
    if (to > insertedEnd) {
        const qsizetype start = std::max(from, insertedEnd);
        pieces.push_back(base.sliced(start + s.removed - s.inserted.size(), to - start));
    }
    return pieces;
}

// The same characters as one string.
QString slice(QStringView base, const Splice& s, qsizetype from, qsizetype to)
{
    const std::vector<QStringView> pieces = sliceViews(base, s, from, to);
    QString out;
    out.reserve(std::accumulate(pieces.begin(), pieces.end(), qsizetype(0),
                                [](qsizetype size, QStringView piece) { return size + piece.size(); }));
    for (QStringView piece : pieces)
        out += piece;
    return out;
}

// True when two texts made of pieces hold the same characters.
bool samePieces(const std::vector<QStringView>& a, const std::vector<QStringView>& b)
{
    auto x = a.begin();
    auto y = b.begin();
    QStringView p = x != a.end() ? *x : QStringView();
    QStringView q = y != b.end() ? *y : QStringView();
    for (;;) {
        while (p.isEmpty() && x != a.end() && ++x != a.end())
            p = *x;
        while (q.isEmpty() && y != b.end() && ++y != b.end())
            q = *y;
        if (p.isEmpty() || q.isEmpty())
            return p.isEmpty() && q.isEmpty();
        const qsizetype n = std::min(p.size(), q.size());
        if (p.first(n) != q.first(n))
            return false;
        p = p.sliced(n);
        q = q.sliced(n);
    }
}

// The same for a whole text kept by a record: base itself, shared, when that is all of it.
QString sliceOf(const QString& base, const Splice& s, qsizetype from, qsizetype to)
{
    if (s.removed == 0 && s.inserted.isEmpty() && from <= 0 && to >= base.size())
        return base;
    return slice(base, s, from, to);
}

// One splice of base that does what first does and then second on first's result.
Splice compose(QStringView base, const Splice& first, const Splice& second)
{
    if (first.removed == 0 && first.inserted.isEmpty())
        return second;
    const qsizetype low = std::min(first.position, second.position);
    const qsizetype high = std::max(first.position + first.inserted.size(), second.position + second.removed);
    const QString middle = slice(base, first, low, high);
    Splice result;
    result.position = low;
    result.removed = high - first.inserted.size() + first.removed - low;
    result.inserted
        = middle.left(second.position - low) + second.inserted + middle.mid(second.position + second.removed - low);
    return result;
}

// True when the position falls between the CR and the LF of a paragraph break, where the
// control cannot put a caret.
bool insideBreak(QStringView text, qsizetype at)
{
    return at > 0 && at < text.size() && text[at - 1] == u'\r' && text[at] == u'\n';
}

// True when the control can make the splice s of current (within the text, not inside a break)
// and it gives the same text as the splice target.
bool spliceGives(QStringView current, const Splice& s, const Splice& target)
{
    if (s.position < 0 || s.removed < 0 || s.position + s.removed > current.size())
        return false;
    if (insideBreak(current, s.position) || insideBreak(current, s.position + s.removed))
        return false;
    if (resultLength(current, s) != resultLength(current, target))
        return false;
    const qsizetype low = std::min(s.position, target.position);
    const qsizetype high = std::max(s.position + s.removed, target.position + target.removed);
    const qsizetype end = high - s.removed + s.inserted.size();
    return samePieces(sliceViews(current, s, low, end), sliceViews(current, target, low, end));
}

// What an undo or redo does to the text, decided from the text before it changes (so that no
// copy of the text is held while the control edits it).
struct Step {
    enum Kind { Remove, PutBack, Restore } kind = Restore;
    int start = 0;
    int length = 0;
    QString text;
    int caret = 0;
    bool changesText = true;
};

// Restoring the splice target replaces only the stretch where the two texts differ, so that the
// formatting around it stays; the caret then goes to caret.
Step restoreStep(QStringView current, const Splice& target, int caret)
{
    Step step{Step::Restore, 0, 0, {}, caret, false};
    const QStringView removed = current.sliced(target.position, target.removed);
    const qsizetype shorter = std::min(removed.size(), target.inserted.size());
    const qsizetype prefix
        = std::mismatch(removed.begin(), removed.begin() + shorter, target.inserted.cbegin()).first - removed.begin();
    const qsizetype suffix
        = std::mismatch(removed.rbegin(), removed.rbegin() + (shorter - prefix), target.inserted.crbegin()).first
        - removed.rbegin();
    if (prefix == removed.size() && prefix == target.inserted.size())
        return step;
    step.changesText = true;
    const qsizetype differing = target.inserted.size() - prefix - suffix;
    if (differing >= RichTextBox::LargeText && 2 * differing >= target.inserted.size()) {
        // Most of a long text: put back whole, the text the record keeps shared, not a copy of
        // its middle.
        step.start = int(target.position);
        step.length = int(target.removed);
        step.text = target.inserted;
        return step;
    }
    step.start = int(target.position + prefix);
    qsizetype end = target.position + target.removed - suffix;
    step.text = target.inserted.sliced(prefix, differing);
    // The stretch must not end just before an LF: on either side it may close a paragraph break.
    if (end < current.size() && current[end] == u'\n') {
        step.text += u'\n';
        ++end;
    }
    step.length = int(end - step.start);
    return step;
}

// Works out an undo or redo step, aside when reading through the text costs more than the budget.
template <typename Work>
auto computeAside(const RichTextBox& editor, Work work)
{
    return runAsideIfCostly(editor.TextLength(), WorkRate::Scan, work);
}

void run(RichTextBox& box, const Step& step)
{
    switch (step.kind) {
    case Step::Remove:
        box.setSelStart(step.start);
        box.setSelLength(step.length);
        box.setSelText(QString());
        break;
    case Step::PutBack:
        box.setSelStart(step.start);
        box.setSelLength(0);
        box.setSelText(step.text);
        box.setSelStart(step.start);
        // A re-inserted span longer than one character, unless it is just a paragraph break,
        // stands selected; otherwise the caret goes after it.
        if (step.text.size() > 1 && step.text != QStringLiteral("\r\n"))
            box.setSelLength(int(step.text.size()));
        else
            box.setSelStart(box.SelStart() + int(step.text.size()));
        break;
    case Step::Restore:
        if (step.changesText)
            box.rewriteRange(step.start, step.length, step.text);
        box.setSelStart(step.caret);
        break;
    }
}

// The editor's changes since the last record, taken back: the last record's text as a splice of
// the current one.
Splice sinceLastRecord(const RichTextBox& editor)
{
    const TextChange& change = editor.pendingTextChange();
    return {change.position, change.insertedLength, change.removed};
}

} // namespace

UndoHistory::UndoHistory(RichTextBox& editor) : editor_(editor)
{
    editor_.trackTextChanges();
    editor_.keepReplacedContent();
    settledRevision_ = editor_.contentRevision();
}

void UndoHistory::record()
{
    undoFailed_ = redoFailed_ = false;
    if (!recording)
        return;
    if (commandRunning_) {
        commandRecorded_ = true;
        return;
    }
    lastTypedInto_.reset();
    takeRecord();
}

void UndoHistory::takeRecord()
{
    const bool edited = editor_.contentRevision() != settledRevision_;
    TextChange change = editor_.takeTextChange();
    std::optional<std::vector<ReplacedContent>> content = editor_.takeReplacedContent();
    if (!undoList.isEmpty() && (!edited || changesNothing(change, content))) {
        settle();
        return;
    }
    // A saved state that was undone cannot be redone any more.
    if (savedAt_ > undoList.size())
        savedAt_.reset();
    redoList.clear();
    UndoRecord entry;
    entry.selStartBefore = standingCaret_;
    entry.selStart = editor_.SelStart();
    entry.textLength = editor_.TextLength();
    // The first record is the base: nothing before it to differ from.
    if (!undoList.isEmpty()) {
        entry.position = change.position;
        entry.removedLength = int(change.removed.size());
        entry.insertedLength = change.insertedLength;
        entry.changedText = std::move(change.removed);
        if (content && !content->empty())
            entry.changedContent = std::make_shared<std::vector<ReplacedContent>>(std::move(*content));
    }
    undoList.append(std::move(entry));
    settle();
    keepContentWithinBudget();
}

bool UndoHistory::changesNothing(const TextChange& change,
                                 const std::optional<std::vector<ReplacedContent>>& content) const
{
    return leavesText(change) && (content ? content->empty() : editor_.holdsPlainText());
}

// A change taken is trimmed to the characters that differ, unless it is long: a long one of the
// same length may still give back the very text it replaced (a conversion that found nothing to
// convert).
bool UndoHistory::leavesText(const TextChange& change) const
{
    if (change.isEmpty())
        return true;
    if (change.removed.size() < RichTextBox::LargeText || change.removed.size() != change.insertedLength)
        return false;
    return runAsideIfCostly(change.removed.size(), WorkRate::Scan, [&, text = editor_.Text()] {
        return QStringView(text).sliced(change.position, change.insertedLength) == change.removed;
    });
}

void UndoHistory::settle()
{
    editor_.takeTextChange();
    editor_.takeReplacedContent();
    standingCaret_ = editor_.SelStart();
    settledRevision_ = editor_.contentRevision();
}

void UndoHistory::afterStep(bool taken)
{
    if (taken)
        settle();
    if (undoFailed_ || redoFailed_)
        savedAt_.reset();
}

void UndoHistory::markSaved()
{
    // The next box typed into starts a step of its own: the saved state stays one to come back to.
    lastTypedInto_.reset();
    takeRecord();
    savedAt_ = undoList.size();
}

void UndoHistory::forgetSaved() { savedAt_.reset(); }

// Whether the document changed since the last record is told by what the editor gathered of its
// changes: formats the window sets only to show the document (the margins of the paper modes)
// are none.
bool UndoHistory::atSavedState() const
{
    return savedAt_ == undoList.size() && editor_.pendingTextChange().isEmpty() && editor_.replacedContentCount() == 0;
}

// The oldest records give up the content they keep first: undoing them then gives back their
// text alone, and the state saved may no longer come back as it was.
void UndoHistory::keepContentWithinBudget()
{
    qsizetype bytes = contentBytes(undoList) + contentBytes(redoList);
    for (UndoRecord& r : undoList) {
        if (bytes <= ContentBudget)
            break;
        bytes -= contentBytes(r);
        if (std::exchange(r.changedContent, nullptr))
            savedAt_.reset();
    }
}

void UndoHistory::beginCommand()
{
    commandRunning_ = true;
    commandRecorded_ = false;
}

void UndoHistory::endCommand(std::optional<ToolId> typedInto)
{
    commandRunning_ = false;
    if (!std::exchange(commandRecorded_, false))
        return;
    if (typedInto && typedInto == lastTypedInto_ && editor_.pendingTextChange().isEmpty()) {
        // The last record gives back what stood before the typing began; what it gives when it
        // is redone is taken when it is undone.
        settle();
        return;
    }
    record();
    lastTypedInto_ = typedInto;
}

void UndoHistory::clear()
{
    undoList.clear();
    redoList.clear();
    lastTypedInto_.reset();
    savedAt_.reset();
    editor_.takeReplacedContent();
}

QStringList UndoHistory::undoTexts() const
{
    QStringList texts(undoList.size());
    if (undoList.isEmpty())
        return texts;
    QString text = editor_.Text();
    const TextChange& change = editor_.pendingTextChange();
    text.replace(change.position, change.insertedLength, change.removed);
    for (qsizetype i = undoList.size() - 1; i >= 0; --i) {
        texts[i] = text;
        text.replace(undoList[i].position, undoList[i].insertedLength, undoList[i].changedText);
    }
    return texts;
}

// The redo list's last record follows the undo list's last; each earlier one follows the next.
QStringList UndoHistory::redoTexts() const
{
    QStringList texts(redoList.size());
    QString text = undoList.isEmpty() ? editor_.Text() : undoTexts().constLast();
    for (qsizetype i = redoList.size() - 1; i >= 0; --i) {
        text.replace(redoList[i].position, redoList[i].removedLength, redoList[i].changedText);
        texts[i] = text;
    }
    return texts;
}

qsizetype UndoHistory::memoryBytes() const
{
    qsizetype bytes = 0;
    for (const QList<UndoRecord>* list : {&undoList, &redoList}) {
        bytes += list->capacity() * qsizetype(sizeof(UndoRecord));
        for (const UndoRecord& r : *list)
            bytes += r.changedText.capacity() * qsizetype(sizeof(QChar));
        bytes += contentBytes(*list);
    }
    return bytes;
}

qsizetype UndoHistory::contentBytes(const UndoRecord& record)
{
    qsizetype bytes = 0;
    if (record.changedContent)
        for (const ReplacedContent& content : *record.changedContent)
            bytes += content.memoryBytes();
    return bytes;
}

qsizetype UndoHistory::contentBytes(const QList<UndoRecord>& list)
{
    qsizetype bytes = 0;
    for (const UndoRecord& r : list)
        bytes += contentBytes(r);
    return bytes;
}

bool UndoHistory::putsBackContent(const UndoRecord& record) const
{
    return record.changedContent && editor_.pendingTextChange().isEmpty();
}

// The last record of `from` puts its own content back in place of what stands there (standing
// length characters at its position); the record moves to `to`, keeping what it replaced.
void UndoHistory::putBackContent(QList<UndoRecord>& from, QList<UndoRecord>& to, int standing, int caret)
{
    const UndoRecord& record = from.last();
    UndoRecord moved = record;
    moved.changedText = sliceOf(editor_.Text(), {}, record.position, qsizetype(record.position) + standing);
    moved.changedContent
        = std::make_shared<std::vector<ReplacedContent>>(editor_.putBack(std::move(*record.changedContent)));
    // A step that changed formats alone leaves the selection it was made on.
    if (record.removedLength != 0 || record.insertedLength != 0)
        editor_.setSelStart(caret);
    to.append(std::move(moved));
    from.removeLast();
    editor_.takeTextChange();
    editor_.takeReplacedContent();
}

void UndoHistory::undo()
{
    lastTypedInto_.reset();
    const qsizetype records = undoList.size();
    const auto stepped = qScopeGuard([&] { afterStep(undoList.size() != records); });
    try {
        if (undoList.size() > 1) {
            recording = false;
            const UndoRecord& last = undoList.last();
            const UndoRecord& before = undoList.at(undoList.size() - 2);
            if (putsBackContent(last)) {
                putBackContent(undoList, redoList, last.insertedLength, last.selStartBefore);
                recording = true;
                editor_.setFocus();
                return;
            }
            // On millions of characters the splices take a while: worked out aside.
            const auto [step, inserted] = computeAside(
                editor_, [current = editor_.Text(), toLast = sinceLastRecord(editor_), last = last, before = before] {
                    const Splice toBefore
                        = compose(current, toLast, {last.position, last.insertedLength, last.changedText});
                    // What the record inserted, kept for redoing it.
                    QString inserted
                        = sliceOf(current, toLast, last.position, qsizetype(last.position) + last.insertedLength);
                    if (before.textLength < last.textLength) {
                        const int d = last.textLength - before.textLength;
                        const int from = last.selStart - d;
                        return std::pair{spliceGives(current, {from, d, {}}, toBefore)
                                             ? Step{Step::Remove, from, d, {}}
                                             : restoreStep(current, toBefore, last.selStartBefore),
                                         std::move(inserted)};
                    }
                    const int d = before.textLength - last.textLength;
                    QString s = slice(current, toBefore, last.selStart, qsizetype(last.selStart) + d);
                    return std::pair{spliceGives(current, {last.selStart, 0, s}, toBefore)
                                         ? Step{Step::PutBack, last.selStart, 0, std::move(s)}
                                         : restoreStep(current, toBefore, last.selStartBefore),
                                     std::move(inserted)};
                });
            if (step.kind == Step::Remove) {
                editor_.HideSelection(true);
                const auto showAgain = qScopeGuard([&] { editor_.HideSelection(false); });
                run(editor_, step);
            } else {
                run(editor_, step);
            }
            UndoRecord undone = last;
            undone.changedText = inserted;
            redoList.append(std::move(undone));
            undoList.removeLast();
            // The text is now the earlier record's: nothing differs from it.
            editor_.takeTextChange();
        }
    } catch (const AppError&) {
        undoFailed_ = true;
    }
    recording = true;
    editor_.setFocus();
}

void UndoHistory::redo()
{
    lastTypedInto_.reset();
    const qsizetype records = redoList.size();
    const auto stepped = qScopeGuard([&] { afterStep(redoList.size() != records); });
    try {
        if (!redoList.isEmpty() && recording) {
            recording = false;
            const UndoRecord& redone = redoList.last();
            if (putsBackContent(redone)) {
                putBackContent(redoList, undoList, redone.removedLength, redone.selStart);
                recording = true;
                editor_.setFocus();
                return;
            }
            const auto [step, removed]
                = computeAside(editor_, [current = editor_.Text(), toLast = sinceLastRecord(editor_), redone = redone] {
                      const int n = int(current.size());
                      const Splice toRedone
                          = compose(current, toLast, {redone.position, redone.removedLength, redone.changedText});
                      // What the record removed, kept for undoing it again.
                      QString removed = sliceOf(current, toLast, redone.position,
                                                qsizetype(redone.position) + redone.removedLength);
                      if (redone.textLength < n) {
                          const int d = n - redone.textLength;
                          return std::pair{spliceGives(current, {redone.selStart, d, {}}, toRedone)
                                               ? Step{Step::Remove, redone.selStart, d, {}}
                                               : restoreStep(current, toRedone, redone.selStart),
                                           std::move(removed)};
                      }
                      const int from = redone.selStart - (redone.textLength - n);
                      QString s = from >= 0 ? slice(current, toRedone, from, redone.selStart) : QString();
                      return std::pair{from >= 0 && spliceGives(current, {from, 0, s}, toRedone)
                                           ? Step{Step::PutBack, from, 0, std::move(s)}
                                           : restoreStep(current, toRedone, redone.selStart),
                                       std::move(removed)};
                  });
            run(editor_, step);
            UndoRecord done = redone;
            done.changedText = removed;
            undoList.append(std::move(done));
            redoList.removeLast();
            editor_.takeTextChange();
        }
    } catch (const AppError&) {
        redoFailed_ = true;
    }
    recording = true;
    editor_.setFocus();
}
