#include "platform/documentpreparation.h"

#include "conversion/progress.h"
#include "platform/aside.h"
#include "platform/lazytextlayout.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <deque>

namespace RichText {

namespace {

// Characters put into a document in one step of its filling: a few milliseconds' worth.
constexpr qsizetype SliceCharacters = 1 << 15;

// The shares of the strip the steps of a preparation reach: filling, splitting long paragraphs,
// reading the blocks, and the rest.
constexpr int FilledAt = 800;
constexpr int SplitAt = 850;
constexpr int WalkedAt = 900;

bool hasLoneLineFeed(QStringView text)
{
    for (qsizetype at = text.indexOf(u'\n'); at >= 0; at = text.indexOf(u'\n', at + 1))
        if (at == 0 || text[at - 1] != u'\r')
            return true;
    return false;
}

// The layout of a document being taken apart: it lays nothing out.
class NoLayout : public QAbstractTextDocumentLayout {
public:
    using QAbstractTextDocumentLayout::QAbstractTextDocumentLayout;
    void draw(QPainter*, const PaintContext&) override {}
    int hitTest(const QPointF&, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame*) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock&) const override { return {}; }

protected:
    void documentChanged(int, int, int) override {}
};

// Documents let go of, taken apart on the window's thread while its event loop runs, a few
// milliseconds at a time: their text goes from the end a slice at a time until deleting what is
// left costs less than the budget. Undo stays on, which keeps Qt from compacting what is left
// after every slice, and what it would take back is forgotten after each.
class TearDown : public QObject {
public:
    explicit TearDown(QObject* parent) : QObject(parent)
    {
        timer_.setInterval(0);
        connect(&timer_, &QTimer::timeout, this, &TearDown::step);
    }

    void add(std::unique_ptr<QTextDocument> document, LaidOut laidOut)
    {
        const auto layouts
            = document->findChildren<QAbstractTextDocumentLayout*>(QString(), Qt::FindDirectChildrenOnly);
        if (auto* lazy = layouts.isEmpty() ? nullptr : qobject_cast<LazyTextLayout*>(layouts.front()))
            lazy->letGo();
        // Another layout goes at once with the layouts of all the paragraphs: where it has laid out
        // all of them, that would take longer than the window may stand still.
        else if (laidOut == LaidOut::Partly || layouts.isEmpty())
            document->setDocumentLayout(new NoLayout(document.get()));
        document->setUndoRedoEnabled(true);
        documents_.push_back(std::move(document));
        timer_.start();
    }

private:
    static constexpr int StepMilliseconds = 10;
    static constexpr int RemovedCharacters = 1 << 16;

    void step()
    {
        QElapsedTimer took;
        took.start();
        while (!documents_.empty() && took.elapsed() < StepMilliseconds) {
            QTextDocument& document = *documents_.front();
            const int end = document.characterCount() - 1;
            if (!costsAside(end, WorkRate::TearDown)) {
                documents_.pop_front();
                continue;
            }
            QTextCursor cursor(&document);
            cursor.beginEditBlock();
            cursor.setPosition(std::max(0, end - RemovedCharacters));
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            cursor.endEditBlock();
            document.clearUndoRedoStacks();
            // What cannot be removed so (a table that a removal from its middle leaves whole) goes at once.
            if (document.characterCount() - 1 >= end)
                documents_.pop_front();
        }
        if (documents_.empty())
            timer_.stop();
    }

    std::deque<std::unique_ptr<QTextDocument>> documents_;
    QTimer timer_;
};

} // namespace

PlainTextFilling::PlainTextFilling(QString text, TextSource source, qsizetype from, qsizetype length)
    : text_(std::move(text)), source_(source), from_(from), end_(length < 0 ? text_.size() : from + length), at_(from)
{}

bool PlainTextFilling::fillSome(QTextDocument& document)
{
    if (!cursor_) {
        cursor_.emplace(&document);
        // Every slice in the format the first has: after a stand-in, the cursor's format is its mark.
        format_ = cursor_->charFormat();
        // In one edit: after an insertion outside of one the cursor finds its place on the screen,
        // which shapes the whole paragraph it ends in; for a file of one long line, every slice
        // would shape all the slices before it again.
        cursor_->beginEditBlock();
    }
    if (at_ < end_) {
        // Read through a view: the text may be shared, and is never copied.
        const QStringView text(text_);
        // A slice ending between CR and LF would count the break twice.
        qsizetype end = std::min(end_, at_ + SliceCharacters);
        if (end < end_ && text[end - 1] == u'\r' && text[end] == u'\n')
            ++end;
        // The document takes CR LF, a lone CR and (as a file's line end) a lone LF for paragraph
        // breaks itself; only a lone LF the program wrote, a line break within its paragraph,
        // and the characters that go in as stand-ins need the text to be rewritten.
        const QStringView slice = text.sliced(at_, end - at_);
        if ((source_ == TextSource::Program && hasLoneLineFeed(slice)) || needsStandIns(slice))
            insertDocumentText(*cursor_, toDocumentText(slice, source_), format_);
        else
            cursor_->insertText(slice.toString(), format_);
        at_ = end;
    }
    if (at_ < end_)
        return true;
    cursor_->endEditBlock();
    return false;
}

int PlainTextFilling::progress() const { return end_ > from_ ? int(1000 * (at_ - from_) / (end_ - from_)) : 1000; }

std::optional<QString> PlainTextFilling::takeText()
{
    if (from_ > 0 || end_ < text_.size())
        return std::nullopt;
    return std::exchange(text_, QString());
}

QString withParagraphLineEnds(QString text)
{
    if (!hasLoneLineFeed(text))
        return text;
    QString result;
    result.reserve(text.size() + text.size() / 16);
    qsizetype copied = 0;
    for (qsizetype at = text.indexOf(u'\n'); at >= 0; at = text.indexOf(u'\n', at + 1)) {
        if (at > 0 && text[at - 1] == u'\r')
            continue;
        result.append(QStringView(text).sliced(copied, at - copied)).append(u'\r');
        copied = at;
    }
    return result.append(QStringView(text).sliced(copied));
}

namespace {

bool pieceReadsBackUnchanged(QStringView text)
{
    const qsizetype size = text.size();
    if (size == 0)
        return true;
    // Without a branch per character, in the characters' own width, so that the compiler looks
    // at many characters at a time.
    const char16_t* const c = text.utf16();
    const auto loneCr
        = [](char16_t here, char16_t next) { return char16_t(char16_t(here == u'\r') & char16_t(next != u'\n')); };
    char16_t found = loneCr(c[size - 1], 0);
    for (qsizetype i = 0; i + 1 < size; ++i)
        found |= loneCr(c[i], c[i + 1]);
    return found == 0;
}

} // namespace

bool readsBackUnchanged(QStringView text, Progress* done)
{
    // A piece at a time, so that the progress shows. A piece ends on no CR: whether a CR is lone
    // is told by the character after it.
    for (qsizetype from = 0; from < text.size();) {
        qsizetype end = std::min(text.size(), from + ScanPiece);
        while (end < text.size() && text[end - 1] == u'\r')
            ++end;
        if (!pieceReadsBackUnchanged(text.sliced(from, end - from)))
            return false;
        from = end;
        if (done)
            *done = int(1000 * from / text.size());
    }
    return true;
}

void discardText(QString text)
{
    if (!text.isDetached())
        return;
    const qint64 bytes = text.size() * qint64(sizeof(QChar));
    letGoAside(std::move(text), bytes);
}

void discardDocument(std::unique_ptr<QTextDocument> document, LaidOut laidOut)
{
    QCoreApplication* const application = QCoreApplication::instance();
    if (!document || document->parent() || !application || QCoreApplication::closingDown()
        || !costsAside(document->characterCount(), WorkRate::TearDown))
        return;
    static QPointer<TearDown> tearDown;
    if (!tearDown)
        tearDown = new TearDown(application);
    tearDown->add(std::move(document), laidOut);
}

PreparedDocument prepareDocument(DocumentFilling& filling, const QTextDocument& shown,
                                 const std::optional<TextBefore>& before, ProgressStrip& strip, const KnownText& known)
{
    int done = 0;
    WindowSlices slices([&] { strip.setFill(strip.width() * done / 1000); });
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(shown.defaultFont());
    while (filling.fillSome(*document)) {
        done = filling.progress() * FilledAt / 1000;
        slices.stepDone();
    }
    done = FilledAt;
    LongParagraphSplit split(document.get(), 0, document->characterCount());
    while (split.splitSome())
        slices.stepDone();
    document->setUndoRedoEnabled(true);
    done = SplitAt;
    BlockWalk walk(document.get());
    while (walk.walkSome())
        slices.stepDone();
    done = WalkedAt;
    document->setPageSize(shown.pageSize());
    document->setDefaultTextOption(shown.defaultTextOption());
    const LazyTextLayout::FontMeasure measure = LazyTextLayout::measureOf(document->defaultFont());
    const double width = LazyTextLayout::contentWidthOf(*document);
    // From here on plain numbers and strings: aside where they take long.
    PreparedDocument prepared;
    BlockLengths blocks = walk.take();
    LazyTextLayout::Estimates estimates = runAsideIfCostly(qint64(blocks.lengths.size()), WorkRate::Scan, [&] {
        prepared.blocks.rebuild(blocks);
        return LazyTextLayout::estimated(std::move(blocks.lengths), measure, width);
    });
    // Estimated for the page it will be shown on, the layout costs nothing there.
    document->setDocumentLayout(new LazyTextLayout(document.get(), std::move(estimates)));
    if (before) {
        // The rest of the strip: reading the text for lone CRs, then comparing it with the one before.
        Progress read{0};
        Progress compared{0};
        const auto showComparing
            = [&] { strip.setFill(strip.width() * (WalkedAt + (1000 - WalkedAt) * (read + compared) / 2000) / 1000); };
        std::optional<QString> inserted = filling.takeText();
        const bool kept = inserted
            && (known.readsBack ? *known.readsBack
                                : runAsideIfCostly(
                                    inserted->size(), WorkRate::Scan,
                                    [&] { return readsBackUnchanged(*inserted, &read); }, showComparing));
        QString text = kept ? std::move(*inserted) : prepared.blocks.text(document.get(), slices);
        read = 1000;
        prepared.change = kept && known.commonEnds
            ? changeBetween(before->pending, before->text, text, *known.commonEnds)
            : runAsideIfCostly(
                text.size() + before->text.size(), WorkRate::Scan,
                [&] { return changeBetween(before->pending, before->text, text, &compared); }, showComparing);
        prepared.text = std::move(text);
        prepared.textRevision = before->revision;
        prepared.changeSerial = before->changeSerial;
    }
    prepared.document = std::move(document);
    return prepared;
}

} // namespace RichText
