// The text model: Text with CR LF breaks, positions that count a break as two characters, the
// selection's text, Find, pictures, and loading and saving files.
#include "richtextbox_private.h"

#include "conversion/apperror.h"
#include "conversion/codepage.h"
#include "conversion/progress.h"
#include "conversion/textfiles.h"
#include "conversion/textsearch.h"
#include "platform/documentfile.h"
#include "platform/documentpreparation.h"
#include "platform/filesaving.h"
#include "platform/rtf/rtf.h"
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
    // Without a branch per character, so that the compiler looks at many characters at a time.
    const char16_t* const c = text.utf16();
    char16_t found = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        found |= char16_t(char16_t(c[i] - 0x2028) < 2) | char16_t(char16_t(c[i] - 0xFDD0) < 2);
    return found != 0;
}

void markStandIns(QTextDocument* doc, int from, const std::vector<std::pair<qsizetype, char16_t>>& standIns)
{
    QTextCursor cursor(doc);
    for (std::size_t i = 0; i < standIns.size();) {
        // A run of stand-ins for one character takes its mark at once.
        std::size_t j = i + 1;
        while (j < standIns.size() && standIns[j].first == standIns[j - 1].first + 1 && standIns[j].second == standIns[i].second)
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
    return d->text.whole();
}

void RichTextBox::setText(const QString& text)
{
    if (text.size() >= LargeText) {
        RichText::discardDocument(installPrepared(prepareText(text)));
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

RichText::PreparedDocument RichTextBox::prepareText(const QString& text) const
{
    return RichText::prepareDocument(
        [text](QTextDocument& doc, RichText::Progress& progress) {
            RichText::insertPlainText(doc, text, RichText::TextSource::Program, progress);
            return std::optional<QString>(text);
        },
        document()->defaultFont(), textBefore(), ProgressStrip::none());
}

std::optional<RichText::TextBefore> RichTextBox::textBefore() const
{
    if (!d->tracking)
        return std::nullopt;
    return RichText::TextBefore{Text(), d->change, d->revision, d->changeSerial};
}

std::unique_ptr<QTextDocument> RichTextBox::setTextKeepingDocument(const QString& text)
{
    return installPrepared(prepareText(text));
}

void RichTextBox::putBackDocument(std::unique_ptr<QTextDocument> document)
{
    installDocument(document.release());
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
                const bool defaultFamily = (it.key() == QTextFormat::FontFamilies && it.value().toStringList() == QStringList{family})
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
    if ((text.size() >= LargeText || end - start >= LargeText) && holdsPlainText()) {
        // Millions of characters into the live document would hold the window for seconds: the
        // whole new text is built aside instead, which for plain text is the same document.
        const QString before = Text();
        RichText::discardDocument(installPrepared(RichText::prepareDocument(
            [before, start, end, text](QTextDocument& doc, RichText::Progress& progress) {
                QString whole = text; // all of it replaced: the text itself, shared
                if (start > 0 || end < before.size()) {
                    whole = QString();
                    whole.reserve(before.size() - (end - start) + text.size());
                    whole.append(QStringView(before).left(start)).append(text).append(QStringView(before).sliced(end));
                }
                RichText::insertPlainText(doc, whole, RichText::TextSource::Program, progress);
                return std::optional<QString>(std::move(whole));
            },
            document()->defaultFont(), textBefore(), ProgressStrip::none())));
        const int caret = documentPosition(start + int(text.size()));
        ChangeGuard guard(this);
        select(caret, caret);
        return;
    }
    const RichText::DocumentText content = RichText::toDocumentText(text);
    ChangeGuard guard(this);
    QTextCursor cursor = selectionCursor();
    cursor.beginEditBlock();
    const int from = cursor.selectionStart();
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
    ChangeGuard guard(this);
    QTextImageFormat format;
    format.setName(RichText::addPicture(document(), d->pictureSerial, picture));
    QTextCursor cursor = selectionCursor();
    cursor.insertImage(format);
    select(cursor.position(), cursor.position());
}

TextFileFormat RichTextBox::LoadFile(const QString& path, ProgressStrip& strip)
{
    DocumentFile::check(path);
    // Built aside, the document is shown once it is complete; its loading leaves nothing on the
    // undo stack, and a load that fails leaves the control as it was.
    RichText::PreparedDocument prepared;
    TextFileFormat format;
    try {
        prepared = RichText::prepareDocument(
            [&path, &format](QTextDocument& doc, RichText::Progress& progress) {
                QByteArray bytes = DocumentFile::read(path);
                if (Rtf::isRtf(bytes)) {
                    Rtf::read(bytes, &doc, [&progress](double share) { progress = int(900 * share); });
                    return std::optional<QString>();
                }
                // Refused before the document is built: running out of memory half-way would end
                // the program.
                DocumentFile::checkFits(path, bytes);
                // The bytes are let go once decoded: a large file is not held three times over. A
                // file's lone LF ends a paragraph, so the text it reads back has CR LF there.
                DecodedTextFile file = TextFiles::decode(std::exchange(bytes, QByteArray()));
                format = file.format;
                QString text = RichText::withParagraphLineEnds(std::move(file.text));
                RichText::insertPlainText(doc, text, RichText::TextSource::File, progress);
                return std::optional<QString>(std::move(text));
            },
            document()->defaultFont(), textBefore(), strip);
    } catch (const std::bad_alloc&) {
        throw AppError(Failure::FileAccess, path + QStringLiteral(": out of memory"));
    }
    RichText::discardDocument(installPrepared(std::move(prepared)));
    return format;
}

void RichTextBox::SaveFile(const QString& path, SaveType type, LineEnds lineEnds)
{
    QByteArray bytes;
    try {
        if (type == SaveType::Text) {
            bytes = TextFiles::withLineEnds(Cp936::encode(Text()), lineEnds);
        } else if (d->blocks.hasContinuations()) {
            const std::unique_ptr<QTextDocument> whole(document()->clone());
            RichText::joinParagraphs(whole.get());
            bytes = Rtf::write(whole.get());
        } else {
            bytes = Rtf::write(document());
        }
    } catch (const std::bad_alloc&) {
        throw AppError(Failure::FileAccess, path + QStringLiteral(": out of memory"));
    }
    FileSaving::replaceContent(path, bytes);
}
