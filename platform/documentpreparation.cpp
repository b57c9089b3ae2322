#include "platform/documentpreparation.h"

#include "conversion/progress.h"
#include "platform/aside.h"
#include "platform/lazytextlayout.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QThread>

namespace RichText {

namespace {

constexpr qsizetype SliceCharacters = 1 << 20;

bool hasLoneLineFeed(QStringView text)
{
    for (qsizetype at = text.indexOf(u'\n'); at >= 0; at = text.indexOf(u'\n', at + 1))
        if (at == 0 || text[at - 1] != u'\r')
            return true;
    return false;
}

} // namespace

void insertPlainText(QTextDocument& document, QStringView text, TextSource source, Progress& progress)
{
    QTextCursor cursor(&document);
    // Every slice in the format the first has: after a stand-in, the cursor's format is its mark.
    const QTextCharFormat format = cursor.charFormat();
    // In one edit: after an insertion outside of one the cursor finds its place on the screen,
    // which shapes the whole paragraph it ends in; for a file of one long line, every slice
    // would shape all the slices before it again.
    cursor.beginEditBlock();
    qsizetype at = 0;
    while (at < text.size()) {
        // A slice ending between CR and LF would count the break twice.
        qsizetype end = std::min(text.size(), at + SliceCharacters);
        if (end < text.size() && text[end - 1] == u'\r' && text[end] == u'\n')
            ++end;
        // The document takes CR LF, a lone CR and (as a file's line end) a lone LF for paragraph
        // breaks itself; only a lone LF the program wrote, a line break within its paragraph,
        // and the characters that go in as stand-ins need the text to be rewritten.
        const QStringView slice = text.sliced(at, end - at);
        if ((source == TextSource::Program && hasLoneLineFeed(slice)) || needsStandIns(slice))
            insertDocumentText(cursor, toDocumentText(slice, source), format);
        else
            cursor.insertText(slice.toString(), format);
        progress = int(900 * end / text.size());
        at = end;
    }
    cursor.endEditBlock();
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

bool readsBackUnchanged(QStringView text)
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

void discardText(QString text)
{
    if (!text.isDetached())
        return;
    const qint64 bytes = text.size() * qint64(sizeof(QChar));
    letGoAside(std::move(text), bytes);
}

void discardDocument(std::unique_ptr<QTextDocument> document)
{
    if (!document || document->parent() || !costsAside(document->characterCount(), WorkRate::TearDown))
        return;
    QTextDocument* const dropped = document.release();
    QThread* const worker = QThread::create([dropped] { delete dropped; });
    dropped->moveToThread(worker);
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

PreparedDocument prepareDocument(const DocumentBuilder& build, const QTextDocument& shown,
                                 const std::optional<TextBefore>& before, ProgressStrip& strip)
{
    Progress progress{0};
    QThread* const home = QThread::currentThread();
    const QFont font = shown.defaultFont();
    const QSizeF page = shown.pageSize();
    const QTextOption options = shown.defaultTextOption();
    const LazyTextLayout::FontMeasure measure = LazyTextLayout::measureOf(font);
    return runAside(
        [&] {
            PreparedDocument prepared;
            auto document = std::make_unique<QTextDocument>();
            document->setUndoRedoEnabled(false);
            document->setDefaultFont(font);
            std::optional<QString> inserted = build(*document, progress);
            splitLongParagraphs(document.get(), 0, document->characterCount());
            document->setUndoRedoEnabled(true);
            progress = 950;
            // Estimated here for the page it will be shown on, the layout costs nothing there.
            document->setPageSize(page);
            document->setDefaultTextOption(options);
            document->setDocumentLayout(new LazyTextLayout(document.get(), measure));
            prepared.blocks.rebuild(document.get());
            if (before) {
                QString text = inserted && readsBackUnchanged(*inserted) ? std::move(*inserted)
                                                                         : prepared.blocks.text(document.get());
                prepared.change = changeBetween(before->pending, before->text, text);
                prepared.text = std::move(text);
                prepared.textRevision = before->revision;
                prepared.changeSerial = before->changeSerial;
            }
            // Handed over to the thread that shows it.
            document->moveToThread(home);
            prepared.document = std::move(document);
            return prepared;
        },
        [&] { strip.setFill(strip.width() * progress / 1000); });
}

} // namespace RichText
