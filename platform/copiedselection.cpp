#include "platform/copiedselection.h"

#include "conversion/progress.h"
#include "platform/aside.h"
#include "platform/copydocuments.h"
#include "platform/documentpreparation.h"
#include "platform/rtf/textformat.h"

#include <QCoreApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <chrono>
#include <exception>
#include <thread>

namespace RichText {

namespace {

const QString HtmlType = QStringLiteral("text/html");
const QString PlainType = QStringLiteral("text/plain");
constexpr int MeanwhileMilliseconds = 30;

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
    return RichText::plainTextOf(doc);
}

QByteArray htmlOf(const QTextDocumentFragment& fragment)
{
    if (!holdsStandIns(fragment))
        return fragment.toHtml().toUtf8();
    QTextDocument doc;
    QTextCursor(&doc).insertFragment(fragment);
    return RichText::htmlOf(doc).toUtf8();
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

} // namespace

// Work that one or more waiters wait for, aside on a worker or on the window's thread a step at a
// time; the first to see it done takes its result on the window's thread.
struct CopiedSelection::Work {
    // A wait given up (its waiter failed) still ends with the thread.
    ~Work()
    {
        if (thread.joinable())
            thread.join();
    }
    std::atomic<bool> done{false};
    Progress progress{0};
    std::thread thread;
    // A step of work on the window's thread: false once done.
    std::function<bool()> step;
    // What ended the work on the window's thread instead, thrown to whoever takes its result.
    std::exception_ptr failure;
    std::function<void()> deliver;
};

namespace {

// Lets the event loop run, without user input, until the work is done, each waiter taking a step
// of work on the window's thread in turn; the strip shows how far it got. While the application
// goes (a clipboard manager takes the content then) it only works or waits.
template <typename Work>
void await(Work& work, const StripFinder& strip)
{
    const UnderWay underWay;
    const auto stepped = [&work] {
        if (work.step && !work.step())
            work.done.store(true, std::memory_order_release);
    };
    if (QCoreApplication::closingDown()) {
        while (!work.done.load(std::memory_order_acquire)) {
            stepped();
            if (!work.step)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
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
    const QEventLoop::ProcessEventsFlags waiting = work.step
        ? QEventLoop::ExcludeUserInputEvents
        : QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents;
    while (!work.done.load(std::memory_order_acquire)) {
        stepped();
        QCoreApplication::processEvents(waiting);
    }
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
    // What was made for a long selection is let go aside where it is plain, as giving it back
    // takes long; a fragment, which holds a document, goes here. A paste that still waits for
    // the work holds it all until then. When the application goes, it goes with it.
    if (QCoreApplication::closingDown() || content_.use_count() > 1)
        return;
    struct Plain {
        QString plainText;
        QByteArray plainBytes;
        QByteArray html;
    } plain{content_->plainText.value_or(QString()), content_->plainBytes.value_or(QByteArray()),
            content_->html.value_or(QByteArray())};
    content_.reset();
    const qint64 bytes = 2 * plain.plainText.size() + plain.plainBytes.size() + plain.html.size();
    letGoAside(std::move(plain), bytes);
}

template <typename Value>
Value CopiedSelection::made(
    std::optional<Value> Content::*slot,
    const std::function<std::shared_ptr<Work>(std::shared_ptr<std::optional<Value>> result)>& start) const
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
                if (work->thread.joinable())
                    work->thread.join();
                content->running.reset();
                work->deliver();
            }
            continue;
        }
        auto result = std::make_shared<std::optional<Value>>();
        Content* const into = content.get();
        std::shared_ptr<Work> work = start(result);
        if (!work) {
            into->*slot = result->has_value() ? std::move(**result) : Value();
            break;
        }
        work->deliver = [into, slot, result, running = work.get()] {
            if (running->failure)
                std::rethrow_exception(running->failure);
            into->*slot = result->has_value() ? std::move(**result) : Value();
        };
        content->running = std::move(work);
    }
    return *((*content).*slot);
}

template <typename Value>
Value CopiedSelection::madeAside(std::optional<Value> Content::*slot, double nanoseconds,
                                 std::function<Value(Progress&)> make) const
{
    return made<Value>(slot,
                       [make, nanoseconds](std::shared_ptr<std::optional<Value>> result) -> std::shared_ptr<Work> {
                           if (!costsAside(nanoseconds)) {
                               Progress progress{0};
                               try {
                                   *result = make(progress);
                               } catch (const std::bad_alloc&) {
                                   // Nothing to give: the clipboard gives the format empty.
                               }
                               return nullptr;
                           }
                           auto work = std::make_shared<Work>();
                           Work* const running = work.get();
                           work->thread = threadAside([running, result, make, wake = wakerOfThisThread()] {
                               try {
                                   *result = make(running->progress);
                               } catch (const std::bad_alloc&) {
                                   // Nothing to give: the clipboard gives the format empty.
                               }
                               running->done.store(true, std::memory_order_release);
                               wake();
                           });
                           return work;
                       });
}

namespace {

// Work on the window's thread that makes a value a step at a time.
template <typename Value, typename Work>
std::shared_ptr<Work> workOnWindow(std::shared_ptr<Making<Value>> making, std::shared_ptr<std::optional<Value>> result)
{
    auto work = std::make_shared<Work>();
    Work* const running = work.get();
    work->step = [running, making, result] {
        try {
            if (making->step()) {
                running->progress = making->progress();
                return true;
            }
            *result = making->take();
        } catch (const std::bad_alloc&) {
            running->failure = std::current_exception();
        }
        return false;
    };
    return work;
}

} // namespace

QTextDocumentFragment CopiedSelection::fragment() const
{
    const Content& c = *content_;
    return made<QTextDocumentFragment>(&Content::fragment, [&c](auto result) {
        return workOnWindow<QTextDocumentFragment, Work>(fragmentMaking(c.text, c.from, c.length, c.formats),
                                                         std::move(result));
    });
}

const QHash<QString, QImage>& CopiedSelection::pictures() const { return content_->formats.pictures; }

QStringList CopiedSelection::formats() const { return {HtmlType, PlainType}; }

bool CopiedSelection::hasFormat(const QString& mimeType) const { return mimeType == HtmlType || mimeType == PlainType; }

// What is asked of a copy taken as Text is made from its Text; what is asked of a copy holding a
// table is made at once from its fragment.
QVariant CopiedSelection::retrieveData(const QString& mimeType, QMetaType type) const
{
    const Content& c = *content_;
    const bool bytes = type.id() == QMetaType::QByteArray; // other programs ask for UTF-8
    if (!c.ofText) {
        if (mimeType == HtmlType)
            return madeAside<QByteArray>(&Content::html, 0,
                                         [copied = *c.fragment](Progress&) { return htmlOf(copied); });
        if (mimeType != PlainType)
            return {};
        const QString plain = madeAside<QString>(&Content::plainText, 0,
                                                 [copied = *c.fragment](Progress&) { return plainTextOf(copied); });
        return bytes ? QVariant(plain.toUtf8()) : QVariant(plain);
    }
    if (mimeType == HtmlType) {
        try {
            return made<QByteArray>(&Content::html, [&c](auto result) {
                return workOnWindow<QByteArray, Work>(htmlMaking(c.text, c.from, c.length, c.formats),
                                                      std::move(result));
            });
        } catch (const std::bad_alloc&) {
            // Nothing to give: the clipboard gives the format empty.
            return QByteArray();
        }
    }
    if (mimeType != PlainType)
        return {};
    const auto selected
        = [text = c.text, from = c.from, length = c.length] { return QStringView(text).sliced(from, length); };
    const double nanoseconds = double(c.length) * WorkRate::Scan;
    if (bytes)
        return madeAside<QByteArray>(&Content::plainBytes, nanoseconds, [selected](Progress& progress) {
            return plainTextOf(selected(), progress).toUtf8();
        });
    return madeAside<QString>(&Content::plainText, nanoseconds,
                              [selected](Progress& progress) { return plainTextOf(selected(), progress); });
}

} // namespace RichText
