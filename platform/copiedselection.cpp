#include "platform/copiedselection.h"

#include "conversion/progress.h"
#include "platform/aside.h"
#include "platform/documentpreparation.h"
#include "platform/rtf/textformat.h"
#include "richtextbox_private.h"

#include <QCoreApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTimer>
#include <chrono>
#include <thread>

namespace RichText {

namespace {

const QString HtmlType = QStringLiteral("text/html");
const QString PlainType = QStringLiteral("text/plain");
constexpr int MeanwhileMilliseconds = 30;

// Other programs get the characters the stand-ins of a copy stand for: in its plain text at the
// stand-ins' places, in its HTML (which keeps every stand-in character in the order of the text)
// as character references.
QString plainTextOf(const QTextDocument& doc)
{
    QString text = doc.toPlainText();
    QChar* const characters = text.data();
    forEachStandIn(&doc, text, 0, [&](int position, char16_t c) { characters[position] = c; });
    return text;
}

QString htmlOf(const QTextDocument& doc)
{
    QString html = doc.toHtml();
    const QString raw = doc.toRawText();
    QHash<int, char16_t> stoodFor;
    forEachStandIn(&doc, raw, 0, [&](int position, char16_t c) { stoodFor.insert(position, c); });
    QString result;
    result.reserve(html.size() + 8 * stoodFor.size());
    qsizetype copied = 0;
    qsizetype inText = raw.indexOf(QChar(TextFormat::StandIn));
    for (qsizetype at = html.indexOf(QChar(TextFormat::StandIn)); at >= 0 && inText >= 0;
         at = html.indexOf(QChar(TextFormat::StandIn), at + 1),
                   inText = raw.indexOf(QChar(TextFormat::StandIn), inText + 1)) {
        const char16_t c = stoodFor.value(int(inText));
        if (!c)
            continue;
        result.append(QStringView(html).sliced(copied, at - copied))
            .append(QStringLiteral("&#x%1;").arg(int(c), 0, 16));
        copied = at + 1;
    }
    return result.append(QStringView(html).sliced(copied));
}

bool holdsStandIns(const QTextDocumentFragment& fragment)
{
    return fragment.toRawText().contains(QChar(TextFormat::StandIn));
}

QString plainTextOf(const QTextDocumentFragment& fragment)
{
    if (!holdsStandIns(fragment))
        return fragment.toPlainText();
    QTextDocument doc;
    QTextCursor(&doc).insertFragment(fragment);
    return plainTextOf(doc);
}

QByteArray htmlOf(const QTextDocumentFragment& fragment)
{
    if (!holdsStandIns(fragment))
        return fragment.toHtml().toUtf8();
    QTextDocument doc;
    QTextCursor(&doc).insertFragment(fragment);
    return htmlOf(doc).toUtf8();
}

// The plain text of a piece of Text as a fragment of the document gives it: a line end where a
// paragraph ends (CR LF there) and a blank for a no-break space.
QString plainTextOf(QStringView text, Progress& progress)
{
    constexpr qsizetype Step = 1 << 20;
    QString plain(text.size(), Qt::Uninitialized);
    QChar* const begin = plain.data();
    QChar* out = begin;
    for (qsizetype at = 0; at < text.size(); at += Step) {
        const qsizetype end = std::min(text.size(), at + Step);
        for (qsizetype i = at; i < end; ++i) {
            const QChar c = text[i];
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                continue;
            *out++ = c == QChar::Nbsp ? QChar(u' ') : c;
        }
        progress = int(1000 * end / text.size());
    }
    plain.truncate(out - begin);
    return plain;
}

// Gives a document built from a selection's Text the formats the selection had.
void giveFormats(QTextDocument& doc, QStringView text, const CopiedFormats& formats)
{
    QTextCursor cursor(&doc);
    if (!formats.opening.properties().isEmpty())
        cursor.setBlockCharFormat(formats.opening);
    // The document holds a paragraph break of Text, CR LF, as one character.
    qsizetype textAt = 0;
    int documentAt = 0;
    const auto documentPosition = [&](qsizetype target) {
        for (; textAt < target; ++textAt, ++documentAt)
            if (text[textAt] == u'\r' && textAt + 1 < text.size() && text[textAt + 1] == u'\n')
                ++textAt;
        return documentAt;
    };
    for (const CopiedFormats::Characters& run : formats.characters) {
        cursor.setPosition(documentPosition(run.at));
        cursor.setPosition(documentPosition(run.at + run.length), QTextCursor::KeepAnchor);
        cursor.setCharFormat(run.format);
    }
    std::vector<QTextList*> lists(formats.lists.size(), nullptr);
    for (const CopiedFormats::Paragraphs& run : formats.paragraphs) {
        QTextBlock block = doc.findBlockByNumber(int(run.first));
        cursor.setPosition(block.position());
        cursor.setPosition(doc.findBlockByNumber(int(run.first + run.count - 1)).position(), QTextCursor::KeepAnchor);
        cursor.setBlockFormat(run.format);
        if (run.list < 0)
            continue;
        QTextList*& list = lists[run.list];
        for (qsizetype i = 0; i < run.count && block.isValid(); ++i, block = block.next()) {
            if (list)
                list->add(block);
            else
                list = QTextCursor(block).createList(formats.lists[run.list]);
        }
    }
}

// A selection as a fragment of a document built from its Text as the control builds its own,
// with the formats it had.
QTextDocumentFragment fragmentOf(QStringView text, const CopiedFormats& formats, Progress& progress)
{
    QTextDocument doc;
    doc.setUndoRedoEnabled(false);
    insertPlainText(doc, text, TextSource::Program, progress);
    giveFormats(doc, text, formats);
    QTextCursor all(&doc);
    all.select(QTextCursor::Document);
    return all.selection();
}

// A fragment made on a worker thread for a paste on the window's: its document makes the frame
// that holds its text when it is first read, which only the thread it belongs to may do.
QTextDocumentFragment fragmentToPaste(QStringView text, const CopiedFormats& formats, Progress& progress)
{
    const QTextDocumentFragment fragment = fragmentOf(text, formats, progress);
    QTextDocument reader;
    QTextCursor(&reader).insertFragment(fragment);
    return fragment;
}

// Work on a worker thread that one or more waiters wait for; the first to see it done takes its
// result on the window's thread.
struct Work {
    std::atomic<bool> done{false};
    Progress progress{0};
    std::thread thread;
    std::function<void()> deliver;
};

// Lets the event loop run, without user input, until the work is done; the strip shows how far it
// got. While the application goes (a clipboard manager takes the content then) it only waits.
void await(const Work& work, const StripFinder& strip)
{
    if (QCoreApplication::closingDown()) {
        while (!work.done.load(std::memory_order_acquire))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return;
    }
    if (ProgressStrip* shown = strip ? strip() : nullptr) {
        shown->show();
        shown->setFill(0);
    }
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (ProgressStrip* shown = strip ? strip() : nullptr)
            shown->setFill(shown->width() * work.progress / 1000);
    });
    tick.start(MeanwhileMilliseconds);
    while (!work.done.load(std::memory_order_acquire))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    if (ProgressStrip* shown = strip ? strip() : nullptr)
        shown->setFill(shown->width());
}

} // namespace

struct CopiedSelection::Content {
    // A selection taken as Text: the whole Text and where the selection lies in it.
    bool ofText = false;
    QString text;
    qsizetype from = 0;
    qsizetype length = 0; // characters of the selection in the document
    CopiedFormats formats;
    // Made when first asked for; the fragment of a selection holding a table is there from the
    // start.
    std::optional<QTextDocumentFragment> fragment;
    std::optional<QString> plainText;
    std::optional<QByteArray> plainBytes;
    std::optional<QByteArray> html;
    std::shared_ptr<Work> running;

    qint64 bytesHeld() const
    {
        const qint64 documentBytes = fragment ? 8 * length : 0;
        return documentBytes + (plainText ? 2 * plainText->size() : 0) + (plainBytes ? plainBytes->size() : 0)
            + (html ? html->size() : 0);
    }
};

CopiedSelection::CopiedSelection(const QString& text, qsizetype from, qsizetype length, CopiedFormats formats,
                                 StripFinder strip)
    : content_(std::make_shared<Content>()), strip_(std::move(strip))
{
    content_->ofText = true;
    content_->text = text;
    content_->from = from;
    content_->length = length;
    content_->formats = std::move(formats);
}

CopiedSelection::CopiedSelection(const QTextDocumentFragment& fragment, qsizetype length,
                                 QHash<QString, QImage> pictures, StripFinder strip)
    : content_(std::make_shared<Content>()), strip_(std::move(strip))
{
    content_->length = length;
    content_->fragment = fragment;
    content_->formats.pictures = std::move(pictures);
}

CopiedSelection::~CopiedSelection()
{
    // What was made for a long selection is let go aside: giving it back takes long. A paste that
    // still waits for it holds it until then. When the application goes, it goes with it.
    if (QCoreApplication::closingDown())
        return;
    const qint64 bytes = content_->bytesHeld();
    letGoAside(std::move(content_), bytes);
}

template <typename Value>
Value CopiedSelection::made(std::optional<Value> Content::*slot, double nanoseconds,
                            std::function<Value(Progress&)> make) const
{
    // This copy may be dropped while the work is waited for (another program takes the clipboard
    // over): what the wait needs is held here.
    const std::shared_ptr<Content> content = content_;
    const StripFinder strip = strip_;
    while (!((*content).*slot)) {
        if (const std::shared_ptr<Work> work = content->running) {
            await(*work, strip);
            // A wait further in may have taken the result already.
            if (content->running == work) {
                work->thread.join();
                content->running.reset();
                work->deliver();
            }
            continue;
        }
        if (!costsAside(nanoseconds)) {
            Progress progress{0};
            try {
                (*content).*slot = make(progress);
            } catch (const std::bad_alloc&) {
                (*content).*slot = Value();
            }
            break;
        }
        auto work = std::make_shared<Work>();
        auto result = std::make_shared<std::optional<Value>>();
        Content* const into = content.get();
        work->deliver = [into, slot, result] { into->*slot = result->has_value() ? std::move(**result) : Value(); };
        Work* const running = work.get();
        work->thread = std::thread([running, result, make] {
            try {
                *result = make(running->progress);
            } catch (const std::bad_alloc&) {
                // Nothing to give: the clipboard gives the format empty.
            }
            running->done.store(true, std::memory_order_release);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
        });
        content->running = std::move(work);
    }
    return *((*content).*slot);
}

QTextDocumentFragment CopiedSelection::fragment() const
{
    const Content& c = *content_;
    return made<QTextDocumentFragment>(
        &Content::fragment, double(c.length) * WorkRate::Build,
        [text = c.text, from = c.from, length = c.length, formats = c.formats](Progress& progress) {
            return fragmentToPaste(QStringView(text).sliced(from, length), formats, progress);
        });
}

const QHash<QString, QImage>& CopiedSelection::pictures() const { return content_->formats.pictures; }

QStringList CopiedSelection::formats() const { return {HtmlType, PlainType}; }

bool CopiedSelection::hasFormat(const QString& mimeType) const { return mimeType == HtmlType || mimeType == PlainType; }

// What is asked of a copy taken as Text is made from its Text, aside when long; what is asked of a
// copy holding a table is made on the window's thread, as its fragment was.
QVariant CopiedSelection::retrieveData(const QString& mimeType, QMetaType type) const
{
    const Content& c = *content_;
    const bool bytes = type.id() == QMetaType::QByteArray; // other programs ask for UTF-8
    if (!c.ofText) {
        if (mimeType == HtmlType)
            return made<QByteArray>(&Content::html, 0, [copied = *c.fragment](Progress&) { return htmlOf(copied); });
        if (mimeType != PlainType)
            return {};
        const QString plain
            = made<QString>(&Content::plainText, 0, [copied = *c.fragment](Progress&) { return plainTextOf(copied); });
        return bytes ? QVariant(plain.toUtf8()) : QVariant(plain);
    }
    const auto selected
        = [text = c.text, from = c.from, length = c.length] { return QStringView(text).sliced(from, length); };
    if (mimeType == HtmlType) {
        return made<QByteArray>(&Content::html, double(c.length) * WorkRate::Build,
                                [selected, formats = c.formats](Progress& progress) {
                                    const QTextDocumentFragment fragment = fragmentOf(selected(), formats, progress);
                                    return htmlOf(fragment);
                                });
    }
    if (mimeType != PlainType)
        return {};
    const double nanoseconds = double(c.length) * WorkRate::Scan;
    if (bytes)
        return made<QByteArray>(&Content::plainBytes, nanoseconds,
                                [selected](Progress& progress) { return plainTextOf(selected(), progress).toUtf8(); });
    return made<QString>(&Content::plainText, nanoseconds,
                         [selected](Progress& progress) { return plainTextOf(selected(), progress); });
}

} // namespace RichText
