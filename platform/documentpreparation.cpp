#include "platform/documentpreparation.h"

#include "conversion/progress.h"
#include "platform/aside.h"
#include "platform/lazytextlayout.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <thread>

namespace RichText {

namespace {

constexpr qsizetype SliceCharacters = 1 << 20;

TextChange differences(const QString& before, const QString& after)
{
    const auto [prefix, suffix] = commonEnds(before, after);
    TextChange change;
    if (prefix == before.size() && prefix == after.size())
        return change;
    change.position = int(prefix);
    change.removed = before.mid(prefix, before.size() - prefix - suffix);
    change.insertedLength = int(after.size() - prefix - suffix);
    return change;
}

} // namespace

void insertPlainText(QTextDocument& document, QStringView text, TextSource source, Progress& progress)
{
    QTextCursor cursor(&document);
    qsizetype at = 0;
    while (at < text.size()) {
        // A slice ending between CR and LF would count the break twice.
        qsizetype end = std::min(text.size(), at + SliceCharacters);
        if (end < text.size() && text[end - 1] == u'\r' && text[end] == u'\n')
            ++end;
        cursor.insertText(toDocumentText(text.sliced(at, end - at), source));
        progress = int(900 * end / text.size());
        at = end;
    }
}

void discardText(QString text)
{
    if (text.size() < RichTextBox::LargeText || !text.isDetached())
        return;
    std::thread([dropped = std::move(text)]() mutable { dropped = QString(); }).detach();
}

void discardDocument(std::unique_ptr<QTextDocument> document)
{
    if (!document || document->parent() || document->characterCount() < RichTextBox::LargeText)
        return;
    QTextDocument* const dropped = document.release();
    QThread* const worker = QThread::create([dropped] { delete dropped; });
    dropped->moveToThread(worker);
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

PreparedDocument prepareDocument(const DocumentBuilder& build, const QFont& font,
                                 const std::optional<TextBefore>& before, ProgressStrip& strip)
{
    Progress progress{0};
    QThread* const home = QThread::currentThread();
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
            document->setDocumentLayout(new LazyTextLayout(document.get()));
            prepared.blocks.rebuild(document.get());
            if (before) {
                QString text = prepared.blocks.text(document->toRawText());
                prepared.text = inserted && *inserted == text ? std::move(*inserted) : std::move(text);
                prepared.change = differences(before->text, *prepared.text);
                prepared.textRevision = before->revision;
            }
            // Handed over to the thread that shows it.
            document->moveToThread(home);
            prepared.document = std::move(document);
            return prepared;
        },
        [&] { strip.setFill(strip.width() * progress / 1000); });
}

} // namespace RichText
