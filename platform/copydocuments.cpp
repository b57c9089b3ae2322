#include "platform/copydocuments.h"

#include "platform/aside.h"
#include "platform/documentpreparation.h"
#include "platform/rtf/textformat.h"
#include "richtextbox_private.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <atomic>
#include <exception>
#include <thread>

namespace RichText {

namespace {

// Runs of formats given, or paragraphs put into lists, in one step.
constexpr int FormatsPerStep = 256;
// Characters of a copy whose HTML one document of its own gives: a few paragraphs, or a part of a
// long one.
constexpr qsizetype HtmlPieceCharacters = 1 << 15;

// Gives a document built from a selection's Text the formats the selection had, a few runs at a
// time.
class FormatGiving {
public:
    FormatGiving(QTextDocument& doc, QStringView text, const CopiedFormats& formats)
        : doc_(doc), text_(text), formats_(formats), cursor_(&doc), lists_(formats.lists.size(), nullptr)
    {
        if (!formats.opening.properties().isEmpty())
            cursor_.setBlockCharFormat(formats.opening);
    }

    // Gives the next formats; false once all are given.
    bool giveSome()
    {
        for (int given = 0; given < FormatsPerStep; ++given) {
            if (character_ < formats_.characters.size())
                giveCharacters(formats_.characters[character_++]);
            else if (paragraph_ < formats_.paragraphs.size())
                giveParagraphs(formats_.paragraphs[paragraph_]);
            else
                return false;
        }
        return true;
    }

private:
    // The document holds a paragraph break of Text, CR LF, as one character.
    int documentPosition(qsizetype target)
    {
        for (; textAt_ < target; ++textAt_, ++documentAt_)
            if (text_[textAt_] == u'\r' && textAt_ + 1 < text_.size() && text_[textAt_ + 1] == u'\n')
                ++textAt_;
        return documentAt_;
    }

    void giveCharacters(const CopiedFormats::Characters& run)
    {
        cursor_.setPosition(documentPosition(run.at));
        cursor_.setPosition(documentPosition(run.at + run.length), QTextCursor::KeepAnchor);
        cursor_.setCharFormat(run.format);
    }

    // A run's paragraphs take its format at once, then join its list one at a time.
    void giveParagraphs(const CopiedFormats::Paragraphs& run)
    {
        if (listed_ == 0) {
            block_ = doc_.findBlockByNumber(int(run.first));
            cursor_.setPosition(block_.position());
            cursor_.setPosition(doc_.findBlockByNumber(int(run.first + run.count - 1)).position(),
                                QTextCursor::KeepAnchor);
            cursor_.setBlockFormat(run.format);
        }
        if (run.list >= 0 && listed_ < run.count && block_.isValid()) {
            QTextList*& list = lists_[run.list];
            if (list)
                list->add(block_);
            else
                list = QTextCursor(block_).createList(formats_.lists[run.list]);
            block_ = block_.next();
            ++listed_;
            return;
        }
        listed_ = 0;
        ++paragraph_;
    }

    QTextDocument& doc_;
    QStringView text_;
    const CopiedFormats& formats_;
    QTextCursor cursor_;
    std::vector<QTextList*> lists_;
    std::size_t character_ = 0;
    std::size_t paragraph_ = 0;
    qsizetype listed_ = 0; // paragraphs of the run put in its list
    QTextBlock block_;
    qsizetype textAt_ = 0;
    int documentAt_ = 0;
};

// A document of a selection, as the control builds its own from the selection's Text, with the
// formats the selection had; built a step at a time.
class CopyDocument {
public:
    CopyDocument(const QString& text, qsizetype from, qsizetype length, CopiedFormats formats)
        : document_(std::make_unique<QTextDocument>()), text_(text), selected_(QStringView(text_).sliced(from, length)),
          formats_(std::move(formats)), filling_(std::in_place, text, TextSource::Program, from, length)
    {
        document_->setUndoRedoEnabled(false);
    }
    ~CopyDocument() { discardDocument(std::move(document_)); }
    CopyDocument(const CopyDocument&) = delete;
    CopyDocument& operator=(const CopyDocument&) = delete;

    // Builds the next part; false once the document is complete.
    bool buildSome()
    {
        if (filling_) {
            if (filling_->fillSome(*document_))
                return true;
            filling_.reset();
            giving_.emplace(*document_, selected_, formats_);
        }
        return giving_->giveSome();
    }
    // Thousandths of the text put in.
    int progress() const { return filling_ ? filling_->progress() : 1000; }
    QTextDocument& document() { return *document_; }

private:
    std::unique_ptr<QTextDocument> document_;
    QString text_;
    QStringView selected_;
    CopiedFormats formats_;
    std::optional<PlainTextFilling> filling_;
    std::optional<FormatGiving> giving_;
};

// The formats of the part [from, to) of a selection's Text, of which `paragraph` is the first
// paragraph's number: placed in the part, as CopiedFormats of a selection of the part alone.
// afterBreak tells a part that begins after a paragraph break. Each run list is read from the
// index given on, which moves past the runs that end in the part.
CopiedFormats formatsOfPart(const CopiedFormats& formats, qsizetype from, qsizetype to, bool afterBreak,
                            qsizetype paragraph, qsizetype paragraphs, std::size_t& characterRun,
                            std::size_t& paragraphRun)
{
    CopiedFormats part;
    part.lists = formats.lists;
    part.pictures = formats.pictures;
    if (from == 0)
        part.opening = formats.opening;
    const auto& characters = formats.characters;
    for (std::size_t i = characterRun; i < characters.size() && characters[i].at < to; ++i) {
        const qsizetype begin = std::max(characters[i].at, from);
        const qsizetype end = std::min(characters[i].at + characters[i].length, to);
        // The break before the part gives its first paragraph the format it opens with.
        if (afterBreak && characters[i].at <= from - 2 && characters[i].at + characters[i].length >= from)
            part.opening = characters[i].format;
        if (begin < end)
            part.characters.push_back({begin - from, end - begin, characters[i].format});
    }
    while (characterRun < characters.size() && characters[characterRun].at + characters[characterRun].length <= to)
        ++characterRun;
    const auto& runs = formats.paragraphs;
    for (std::size_t i = paragraphRun; i < runs.size() && runs[i].first < paragraph + paragraphs; ++i) {
        const qsizetype first = std::max(runs[i].first, paragraph);
        const qsizetype last = std::min(runs[i].first + runs[i].count, paragraph + paragraphs);
        if (first < last)
            part.paragraphs.push_back({first - paragraph, last - first, runs[i].format, runs[i].list});
    }
    while (paragraphRun < runs.size() && runs[paragraphRun].first + runs[paragraphRun].count <= paragraph + paragraphs)
        ++paragraphRun;
    return part;
}

// A selection as a fragment of a document, as a paste inserts it.
class Fragment : public Making<QTextDocumentFragment> {
public:
    Fragment(const QString& text, qsizetype from, qsizetype length, const CopiedFormats& formats)
        : copy_(text, from, length, formats)
    {}
    bool step() override { return copy_.buildSome(); }
    int progress() const override { return copy_.progress(); }
    QTextDocumentFragment take() override
    {
        QTextCursor all(&copy_.document());
        all.select(QTextCursor::Document);
        return all.selection();
    }

private:
    CopyDocument copy_;
};

// A selection's HTML, made from a document of a part of it at a time: the parts' bodies one after
// the other, a paragraph cut between two parts joined again. The parts are put together aside at
// the end: a buffer grown to hundreds of megabytes would be copied whole each time it grows.
class Html : public Making<QByteArray> {
public:
    Html(QString text, qsizetype from, qsizetype length, CopiedFormats formats)
        : text_(std::move(text)), from_(from), length_(length), formats_(std::move(formats))
    {}

    ~Html() override
    {
        if (joining_.joinable())
            joining_.join();
    }

    bool step() override
    {
        if (joined_)
            return !joined_->load(std::memory_order_acquire);
        if (!part_)
            beginPart();
        if (part_->buildSome())
            return true;
        addPart();
        part_.reset();
        if (done_ < length_)
            return true;
        parts_.push_back("<!--EndFragment--></body></html>");
        joinParts();
        return !joined_->load(std::memory_order_acquire);
    }
    int progress() const override { return length_ > 0 ? int(1000 * done_ / length_) : 1000; }
    QByteArray take() override
    {
        if (joining_.joinable())
            joining_.join();
        if (failure_)
            std::rethrow_exception(failure_);
        return std::move(html_);
    }

private:
    // The parts in one piece, aside: the thread lets go of them too.
    void joinParts()
    {
        joined_ = std::make_unique<std::atomic<bool>>(false);
        joining_ = threadAside(
            [parts = std::move(parts_), html = &html_, failure = &failure_, joined = joined_.get()]() mutable {
                try {
                    qsizetype size = 0;
                    for (const QByteArray& part : std::as_const(parts))
                        size += part.size();
                    html->reserve(size);
                    for (const QByteArray& part : std::as_const(parts))
                        html->append(part);
                } catch (const std::bad_alloc&) {
                    *failure = std::current_exception();
                }
                parts.clear();
                joined->store(true, std::memory_order_release);
            });
    }

    QStringView selected() const { return QStringView(text_).sliced(from_, length_); }

    // The next part: the whole paragraphs within a piece's length, or a piece of a longer one.
    void beginPart()
    {
        const QStringView selection = selected();
        qsizetype end = length_;
        cutsParagraph_ = false;
        if (length_ - done_ > HtmlPieceCharacters) {
            end = selection.first(done_ + HtmlPieceCharacters).lastIndexOf(u"\r\n");
            if (end < done_) {
                // No break within a part's length: a piece of the paragraph, or up to the break
                // that begins right after it.
                end = done_ + HtmlPieceCharacters;
                if (selection[end - 1] == u'\r' && selection[end] == u'\n') {
                    --end;
                } else {
                    cutsParagraph_ = true;
                    if (selection[end - 1].isHighSurrogate())
                        ++end;
                }
            }
        }
        const qsizetype paragraphs = selection.sliced(done_, end - done_).count(u"\r\n") + 1;
        partEnd_ = end;
        part_.emplace(text_, from_ + done_, end - done_,
                      formatsOfPart(formats_, done_, end, done_ > 0 && !joinsParagraph_, paragraph_, paragraphs,
                                    characterRun_, paragraphRun_));
        paragraph_ += paragraphs - (cutsParagraph_ ? 1 : 0);
    }

    void addPart()
    {
        const QString html = htmlOf(part_->document());
        const qsizetype body = html.indexOf(u"<body");
        const qsizetype inside = html.indexOf(u'>', body) + 1;
        qsizetype from = inside;
        const qsizetype to = html.lastIndexOf(u"</body>");
        if (parts_.empty()) {
            // A fragment's body names no font of its own: what it shows is in its paragraphs.
            parts_.push_back(html.first(body).toUtf8() + "<body><!--StartFragment-->");
        } else if (joinsParagraph_ && parts_.back().endsWith("</p>")
                   && QStringView(html).sliced(from).startsWith(u"\n<p")) {
            parts_.back().chop(4);
            from = html.indexOf(u'>', from + 1) + 1;
        }
        parts_.push_back(QStringView(html).sliced(from, to - from).toUtf8());
        joinsParagraph_ = cutsParagraph_;
        done_ = cutsParagraph_ ? partEnd_ : std::min(partEnd_ + 2, length_);
    }

    QString text_;
    qsizetype from_;
    qsizetype length_;
    CopiedFormats formats_;
    std::optional<CopyDocument> part_;
    qsizetype done_ = 0; // characters of the selection made
    qsizetype partEnd_ = 0;
    qsizetype paragraph_ = 0; // the number of the part's first paragraph
    bool cutsParagraph_ = false; // the part ends inside a paragraph
    bool joinsParagraph_ = false; // it begins inside one
    std::size_t characterRun_ = 0;
    std::size_t paragraphRun_ = 0;
    QList<QByteArray> parts_;
    std::unique_ptr<std::atomic<bool>> joined_; // once the parts are being put together
    std::thread joining_;
    QByteArray html_;
    std::exception_ptr failure_;
};
} // namespace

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

std::unique_ptr<Making<QTextDocumentFragment>> fragmentMaking(const QString& text, qsizetype from, qsizetype length,
                                                              const CopiedFormats& formats)
{
    return std::make_unique<Fragment>(text, from, length, formats);
}

std::unique_ptr<Making<QByteArray>> htmlMaking(const QString& text, qsizetype from, qsizetype length,
                                               const CopiedFormats& formats)
{
    return std::make_unique<Html>(text, from, length, formats);
}

} // namespace RichText
