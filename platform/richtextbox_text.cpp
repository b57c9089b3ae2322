// The text model: Text with CR LF breaks, positions that count a break as two characters, the
// selection's text, Find, pictures, and loading and saving files.
#include "richtextbox_private.h"

#include "conversion/apperror.h"
#include "conversion/codepage.h"
#include "conversion/progress.h"
#include "conversion/textfiles.h"
#include "conversion/textsearch.h"
#include "platform/aside.h"
#include "platform/documentfile.h"
#include "platform/documentpreparation.h"
#include "platform/filesaving.h"
#include "platform/rtf/rtf.h"
#include "platform/rtf/rtffilling.h"
#include "platform/rtf/textformat.h"

#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <new>
#include <utility>

namespace RichText {

DocumentText toDocumentText(QStringView text, TextSource source)
{
    const QChar lineFeed = source == TextSource::File ? QChar::ParagraphSeparator : QChar::LineSeparator;
    DocumentText result;
    result.text = QString(text.size(), Qt::Uninitialized);
    QChar* const begin = result.text.data();
    QChar* out = begin;
    const QChar* in = text.data();
    const QChar* const end = in + text.size();
    while (in != end) {
        const QChar c = *in++;
        if (c == u'\r') {
            *out++ = QChar::ParagraphSeparator;
            if (in != end && *in == u'\n')
                ++in;
        } else if (c == u'\n') {
            *out++ = lineFeed;
        } else if (TextFormat::needsStandIn(c.unicode())) {
            result.standIns.emplace_back(out - begin, c.unicode());
            *out++ = QChar(TextFormat::StandIn);
        } else {
            *out++ = c;
        }
    }
    result.text.truncate(out - begin);
    return result;
}

bool needsStandIns(QStringView text)
{
    const char16_t* const c = text.utf16();
    char16_t found = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        found |= char16_t(TextFormat::needsStandIn(c[i]));
    return found != 0;
}

void markStandIns(QTextDocument* doc, int from, const std::vector<std::pair<qsizetype, char16_t>>& standIns)
{
    QTextCursor cursor(doc);
    for (std::size_t i = 0; i < standIns.size();) {
        // A run of stand-ins for one character takes its mark at once.
        std::size_t j = i + 1;
        while (j < standIns.size() && standIns[j].first == standIns[j - 1].first + 1
               && standIns[j].second == standIns[i].second)
            ++j;
        cursor.setPosition(from + int(standIns[i].first));
        cursor.setPosition(from + int(standIns[j - 1].first) + 1, QTextCursor::KeepAnchor);
        QTextCharFormat mark;
        mark.setProperty(TextFormat::StandsFor, int(standIns[i].second));
        cursor.mergeCharFormat(mark);
        i = j;
    }
}

void insertDocumentText(QTextCursor& cursor, const DocumentText& text, const QTextCharFormat& format)
{
    const int from = cursor.selectionStart();
    cursor.insertText(text.text, format);
    markStandIns(cursor.document(), from, text.standIns);
}

} // namespace RichText

int RichTextBox::textPosition(int documentPosition) const { return d->blocks.textPosition(documentPosition); }

int RichTextBox::documentPosition(int textPosition) const { return d->blocks.documentPosition(textPosition); }

int RichTextBox::clampedDocumentPosition(int textPosition) const
{
    if (textPosition < 0)
        throw AppError(Failure::InvalidPropertyValue);
    return documentPosition(std::min(textPosition, TextLength()));
}

int RichTextBox::TextLength() const { return d->blocks.textLength(document()); }

QString RichTextBox::Text() const
{
    if (d->textRevision != d->revision) {
        d->text = GapText(d->blocks.text(document()));
        d->textRevision = d->revision;
    }
    // The edits held beside a long text go into its copy with room, not into a copy made here.
    if (d->text.holdsEdits())
        giveTextRoom(0);
    return d->text.whole();
}

void RichTextBox::setText(const QString& text)
{
    // Building the new text and taking the old one apart go a step at a time when they would hold
    // the window longer than the budget: the new document is built apart from the one shown, the
    // old one taken apart once let go. A document with formats or pictures is kept whole when the
    // caller takes edits back.
    if (keepsReplaced()
        || costsAside(text.size() * WorkRate::Build + document()->characterCount() * WorkRate::TearDown)) {
        replaceDocument(prepareText(text));
        return;
    }
    const RichText::DocumentText content = RichText::toDocumentText(text);
    ChangeGuard guard(this);
    d->selectionPending = false;
    // Clearing drops the pictures with the old text. Then, in one edit, the new text takes the
    // format of the next typed text: the default one.
    document()->clear();
    QTextCursor edit(document());
    edit.beginEditBlock();
    setCurrentCharFormat(QTextCharFormat());
    setPlainText(content.text);
    if (!content.standIns.empty()) {
        // Setting the text leaves nothing to undo; nor do the marks that belong to it.
        const bool undo = document()->isUndoRedoEnabled();
        document()->setUndoRedoEnabled(false);
        RichText::markStandIns(document(), 0, content.standIns);
        document()->setUndoRedoEnabled(undo);
    }
    RichText::splitLongParagraphs(document(), 0, document()->characterCount());
    edit.endEditBlock();
}

RichText::PreparedDocument RichTextBox::prepareText(const QString& text, ProgressStrip& strip) const
{
    return prepareText(text, strip, {});
}

RichText::PreparedDocument RichTextBox::prepareText(const QString& text, ProgressStrip& strip,
                                                    const RichText::KnownText& known) const
{
    RichText::PlainTextFilling filling(text, RichText::TextSource::Program);
    return RichText::prepareDocument(filling, *document(), textBefore(), strip, known);
}

std::optional<RichText::TextBefore> RichTextBox::textBefore() const
{
    if (!d->tracking)
        return std::nullopt;
    return RichText::TextBefore{Text(), d->change, d->revision, d->changeSerial};
}

int RichTextBox::SelStart() const
{
    const auto [anchor, position] = selection();
    return textPosition(std::min(anchor, position));
}

void RichTextBox::setSelStart(int position)
{
    const int target = clampedDocumentPosition(position);
    ChangeGuard guard(this);
    select(target, target);
}

int RichTextBox::SelLength() const
{
    const auto [anchor, position] = selection();
    return std::abs(textPosition(position) - textPosition(anchor));
}

void RichTextBox::setSelLength(int length)
{
    if (length < 0)
        throw AppError(Failure::InvalidPropertyValue);
    const auto [anchor, position] = selection();
    const int start = std::min(anchor, position);
    const int end = documentPosition(int(std::min<qint64>(qint64(textPosition(start)) + length, TextLength())));
    ChangeGuard guard(this);
    select(start, end);
}

QString RichTextBox::SelText() const
{
    const auto [anchor, position] = selection();
    if (anchor == position)
        return {};
    const int start = textPosition(std::min(anchor, position));
    return Text().mid(start, textPosition(std::max(anchor, position)) - start);
}

// Building the whole text anew costs more than the edit in place, but goes a step at a time while
// the window goes on: worth it when the edit would hold the window past the budget and the text is
// not much longer than what the edit changes, or when the edit would hold the window for long
// whatever the text.
bool RichTextBox::editsByRebuilding(qsizetype inserted, qsizetype removed) const
{
    constexpr qsizetype TextPerEdit = 8;
    constexpr double LongHold = 5;
    const double inPlace = inserted * WorkRate::Build + removed * WorkRate::TearDown;
    if (!costsAside(inPlace))
        return false;
    const qsizetype after = TextLength() - removed + inserted;
    return after <= TextPerEdit * (inserted + removed) || costsAside(inPlace / LongHold);
}

// True when nothing in the document differs from plain text in the default font: every format
// it has ever registered is a default one (the next typed text's font name set to the default
// family counts as default, and so does a stand-in's mark, which its Text gives again). Such a
// document is the same when built again from its Text.
bool RichTextBox::holdsPlainText() const
{
    const QString family = document()->defaultFont().family();
    for (const QTextFormat& format : document()->allFormats()) {
        const QMap<int, QVariant> properties = format.properties();
        if (format.isCharFormat() && !format.isImageFormat()) {
            for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
                const bool defaultFamily
                    = (it.key() == QTextFormat::FontFamilies && it.value().toStringList() == QStringList{family})
                    || (it.key() == QTextFormat::FontFamily && it.value().toString() == family);
                if (!defaultFamily && it.key() != TextFormat::StandsFor)
                    return false;
            }
        } else if (format.isBlockFormat()) {
            if (!properties.isEmpty() && !(properties.size() == 1 && properties.contains(RichText::ContinuesParagraph)))
                return false;
        } else if (!format.isFrameFormat() || format.isTableFormat()) {
            return false;
        }
    }
    return true;
}

void RichTextBox::setSelText(const QString& text)
{
    const auto [anchor, position] = selection();
    const int start = textPosition(std::min(anchor, position));
    const int end = textPosition(std::max(anchor, position));
    if (editsByRebuilding(text.size(), end - start) && holdsPlainText()) {
        // An edit that would hold the window past the budget: the whole new text is built apart
        // instead, which for plain text is the same document.
        const QString before = Text();
        QString whole = text; // all of it replaced: the text itself, shared
        if (start > 0 || end < before.size()) {
            whole = runAsideIfCostly(before.size() + text.size(), WorkRate::Scan, [&] {
                QString joined;
                joined.reserve(before.size() - (end - start) + text.size());
                return joined.append(QStringView(before).left(start))
                    .append(text)
                    .append(QStringView(before).sliced(end));
            });
        }
        RichText::PlainTextFilling filling(std::move(whole), RichText::TextSource::Program);
        replaceDocument(RichText::prepareDocument(filling, *document(), textBefore(), ProgressStrip::none()));
        const int caret = documentPosition(start + int(text.size()));
        ChangeGuard guard(this);
        select(caret, caret);
        return;
    }
    makeRoomForEdit();
    const RichText::DocumentText content = RichText::toDocumentText(text);
    ChangeGuard guard(this);
    QTextCursor cursor = selectionCursor();
    const int from = cursor.selectionStart();
    editKeeping(from, cursor.selectionEnd(), [&] {
        cursor.beginEditBlock();
        if (content.text.isEmpty()) {
            cursor.removeSelectedText();
        } else {
            RichText::ListedInsertion listed(cursor, content.text);
            RichText::insertDocumentText(cursor, content, RichText::textFormatOf(cursor.charFormat()));
            listed.finish(cursor);
        }
        RichText::startOwnParagraphs(document(), from, cursor.position());
        RichText::splitLongParagraphs(document(), from, cursor.position());
        cursor.endEditBlock();
        return cursor.position();
    });
    select(cursor.position(), cursor.position());
}

int RichTextBox::Find(const QString& text, int start, int end, QTextDocument::FindFlags flags)
{
    if (start < -1 || end < -1)
        throw AppError(Failure::InvalidPropertyValue);
    const QString all = Text();
    const qsizetype from = start == -1 ? textPosition(selection().second) : std::min<qsizetype>(start, all.size());
    const qsizetype to = end == -1 ? all.size() : std::min<qsizetype>(end, all.size());
    const qsizetype at = FindInText(all, text, from, to, searchRuleOf(flags));
    if (at < 0)
        return -1;
    ChangeGuard guard(this);
    select(documentPosition(int(at)), documentPosition(int(at + text.size())));
    return int(at);
}

void RichTextBox::insertPicture(const QImage& picture)
{
    if (picture.isNull())
        throw AppError(Failure::InvalidPicture);
    makeRoomForEdit();
    ChangeGuard guard(this);
    QTextImageFormat format;
    format.setName(RichText::addPicture(document(), d->pictureSerial, picture));
    QTextCursor cursor = selectionCursor();
    editKeeping(cursor.selectionStart(), cursor.selectionEnd(), [&] {
        cursor.insertImage(format);
        return cursor.position();
    });
    select(cursor.position(), cursor.position());
}

namespace {
// The shares of a load's strip that reading the file, and reading and decoding it (or reading it
// and its RTF), fill.
constexpr double ReadShare = 0.05;
constexpr double DecodeShare = 0.25;
constexpr double ParseShare = 0.5;
} // namespace

TextFileFormat RichTextBox::LoadFile(const QString& path, ProgressStrip& strip)
{
    DocumentFile::check(path);
    // Built apart, the document is shown once it is complete; its loading leaves nothing on the
    // undo stack, and a load that fails leaves the control as it was. Reading and decoding the
    // file take the first part of the strip, so that it moves from the start.
    RichText::PreparedDocument prepared;
    TextFileFormat format;
    // Measured before the file is read: what the open takes is reckoned from there.
    const qint64 room = DocumentFile::memoryLeft();
    try {
        RichText::Progress read{0};
        std::optional<Rtf::Content> rtf;
        std::optional<QString> text = runAside(
            [&]() -> std::optional<QString> {
                QByteArray bytes
                    = DocumentFile::read(path, [&read](double share) { read = int(1000 * ReadShare * share); });
                if (Rtf::isRtf(bytes)) {
                    const QByteArray data = std::exchange(bytes, QByteArray());
                    rtf = Rtf::parse(data, [&read](double share) {
                        read = int(1000 * (ReadShare + (ParseShare - ReadShare) * share));
                    });
                    return std::nullopt;
                }
                // Refused before the document is built: running out of memory half-way would end
                // the program.
                DocumentFile::checkFits(path, bytes, room);
                // The bytes are let go once decoded: a large file is not held three times over. A
                // file's lone LF ends a paragraph, so the text it reads back has CR LF there.
                DecodedTextFile file = TextFiles::decode(std::exchange(bytes, QByteArray()), [&read](double share) {
                    read = int(1000 * (ReadShare + (DecodeShare - ReadShare) * share));
                });
                format = file.format;
                return RichText::withParagraphLineEnds(std::move(file.text));
            },
            [&] { strip.setFill(strip.width() * read / 1000); });
        PartOfStrip building(strip, text ? DecodeShare : ParseShare, 1);
        std::unique_ptr<DocumentFilling> filling;
        if (text)
            filling = std::make_unique<RichText::PlainTextFilling>(std::move(*text), RichText::TextSource::File);
        else
            filling = std::make_unique<Rtf::Filling>(std::move(*rtf));
        prepared = RichText::prepareDocument(*filling, *document(), textBefore(), building);
    } catch (const std::bad_alloc&) {
        throw AppError(Failure::FileAccess, path + QStringLiteral(": out of memory"));
    }
    replaceDocument(std::move(prepared));
    return format;
}

void RichTextBox::SaveFile(const QString& path, SaveType type, LineEnds lineEnds)
{
    FileSaving::replaceContent(path, savedBytes(type, lineEnds));
}

namespace {

// Code page 936 bytes of a text in pieces, so that progress shows; a piece never ends between the
// two halves of a surrogate pair, which together make one "?".
QByteArray encodeInPieces(QStringView text, RichText::Progress& progress)
{
    constexpr qsizetype Piece = 1 << 20;
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = std::min(text.size(), at + Piece);
        if (end < text.size() && text[end - 1].isHighSurrogate())
            ++end;
        bytes += Cp936::encode(text.sliced(at, end - at));
        progress = int(1000 * end / text.size());
        at = end;
    }
    return bytes;
}

} // namespace

QByteArray RichTextBox::savedBytes(SaveType type, LineEnds lineEnds, ProgressStrip& strip)
{
    const auto fill = [&strip](double share) { strip.setFill(strip.width() * share); };
    try {
        if (type == SaveType::Text) {
            const QString text = Text();
            RichText::Progress progress{0};
            return runAsideIfCostly(
                text.size(), WorkRate::Encode,
                [&text, &progress, lineEnds] {
                    return TextFiles::withLineEnds(encodeInPieces(text, progress), lineEnds);
                },
                [&] { fill(progress / 1000.0); });
        }
        return Rtf::write(document(), fill,
                          [](const QTextBlock& block) { return RichText::continuesParagraph(block); });
    } catch (const std::bad_alloc&) {
        throw AppError(Failure::FileAccess, QStringLiteral("out of memory"));
    }
}
