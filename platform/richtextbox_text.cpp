// The text model: Text with CR LF breaks, positions that count a break as two characters, the
// selection's text, Find, pictures, and loading and saving files.
#include "richtextbox_private.h"

#include "platform/core/apperror.h"
#include "platform/core/codepage.h"
#include "platform/rtf/rtf.h"

#include <QFile>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>

namespace RichText {

QString toDocumentText(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    QChar* out = result.data();
    const QChar* in = text.data();
    const QChar* const end = in + text.size();
    while (in != end) {
        const QChar c = *in++;
        if (c == u'\r') {
            *out++ = QChar::ParagraphSeparator;
            if (in != end && *in == u'\n')
                ++in;
        } else if (c == u'\n') {
            *out++ = QChar::LineSeparator;
        } else {
            *out++ = c;
        }
    }
    result.truncate(out - result.constData());
    return result;
}

QString toProgramText(QStringView raw)
{
    const qsizetype breaks = std::count_if(raw.begin(), raw.end(), isBlockSeparator);
    QString result(raw.size() + breaks, Qt::Uninitialized);
    QChar* out = result.data();
    for (const QChar c : raw) {
        if (isBlockSeparator(c)) {
            *out++ = u'\r';
            *out++ = u'\n';
        } else if (c == QChar::LineSeparator) {
            *out++ = u'\n';
        } else {
            *out++ = c;
        }
    }
    return result;
}

} // namespace RichText

namespace {

bool isWordCharacter(char32_t c)
{
    return (c == U'_' || QChar::isLetterOrNumber(c)) && QChar::script(c) != QChar::Script_Han;
}

bool wordCharacterBefore(const QString& text, qsizetype at)
{
    if (at <= 0)
        return false;
    char32_t c = text.at(at - 1).unicode();
    if (QChar::isLowSurrogate(c) && at >= 2 && text.at(at - 2).isHighSurrogate())
        c = QChar::surrogateToUcs4(text.at(at - 2), text.at(at - 1));
    return isWordCharacter(c);
}

bool wordCharacterAt(const QString& text, qsizetype at)
{
    if (at >= text.size())
        return false;
    char32_t c = text.at(at).unicode();
    if (QChar::isHighSurrogate(c) && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
        c = QChar::surrogateToUcs4(text.at(at), text.at(at + 1));
    return isWordCharacter(c);
}

// True when the position falls between the CR and the LF of a break.
bool insideBreak(const QString& text, qsizetype at)
{
    return at > 0 && at < text.size() && text.at(at - 1) == u'\r' && text.at(at) == u'\n';
}

} // namespace

int RichTextBox::textPosition(int documentPosition) const
{
    return documentPosition + document()->findBlock(documentPosition).blockNumber();
}

// Block b starts at text position b.position() + b.blockNumber(); the search brackets the block
// by the two facts that a text position is at least its document position and exceeds it by the
// number of breaks before it.
int RichTextBox::documentPosition(int textPosition) const
{
    const QTextDocument* doc = document();
    const int lastDocumentPosition = doc->characterCount() - 1;
    int high = doc->findBlock(std::min(textPosition, lastDocumentPosition)).blockNumber();
    int low = doc->findBlock(std::max(0, textPosition - high)).blockNumber();
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (doc->findBlockByNumber(middle).position() + middle <= textPosition)
            low = middle;
        else
            high = middle - 1;
    }
    const QTextBlock block = doc->findBlockByNumber(low);
    const int offset = textPosition - block.position() - low;
    // Past the block's last character lies only the CR of its break: the position after the LF.
    return block.position() + std::min(offset, block.length());
}

int RichTextBox::clampedDocumentPosition(int textPosition) const
{
    if (textPosition < 0)
        throw AppError(ErrorNumber::InvalidPropertyValue);
    return documentPosition(std::min(textPosition, TextLength()));
}

int RichTextBox::TextLength() const
{
    const QTextDocument* doc = document();
    return doc->characterCount() - 1 + doc->blockCount() - 1;
}

QString RichTextBox::Text() const
{
    if (d->textRevision != d->revision) {
        d->text = RichText::toProgramText(document()->toRawText());
        d->textRevision = d->revision;
    }
    return d->text;
}

void RichTextBox::setText(const QString& text)
{
    const QString content = RichText::toDocumentText(text);
    ChangeGuard guard(this);
    QTextDocument* doc = document();
    doc->setUndoRedoEnabled(false);
    doc->clear();
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    cursor.insertText(content);
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(true);
    setTextCursor(QTextCursor(doc));
}

int RichTextBox::SelStart() const { return textPosition(textCursor().selectionStart()); }

void RichTextBox::setSelStart(int position)
{
    const int target = clampedDocumentPosition(position);
    ChangeGuard guard(this);
    QTextCursor cursor = textCursor();
    cursor.setPosition(target);
    setTextCursor(cursor);
}

int RichTextBox::SelLength() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return 0;
    return textPosition(cursor.selectionEnd()) - textPosition(cursor.selectionStart());
}

void RichTextBox::setSelLength(int length)
{
    if (length < 0)
        throw AppError(ErrorNumber::InvalidPropertyValue);
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int end = documentPosition(std::min<qint64>(qint64(textPosition(start)) + length, TextLength()));
    ChangeGuard guard(this);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

QString RichTextBox::SelText() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return {};
    if (d->textRevision == d->revision) {
        const int start = textPosition(cursor.selectionStart());
        return d->text.mid(start, textPosition(cursor.selectionEnd()) - start);
    }
    return RichText::toProgramText(cursor.selectedText());
}

void RichTextBox::setSelText(const QString& text)
{
    const QString content = RichText::toDocumentText(text);
    ChangeGuard guard(this);
    QTextCursor cursor = textCursor();
    if (content.isEmpty())
        cursor.removeSelectedText();
    else
        cursor.insertText(content);
    setTextCursor(cursor);
}

int RichTextBox::Find(const QString& text, int start, int end, int options)
{
    if (start < -1 || end < -1)
        throw AppError(ErrorNumber::InvalidPropertyValue);
    const QString all = Text();
    const qsizetype from = start == -1 ? textPosition(textCursor().position()) : std::min<qsizetype>(start, all.size());
    const qsizetype to = end == -1 ? all.size() : std::min<qsizetype>(end, all.size());
    if (text.isEmpty())
        return -1;
    const Qt::CaseSensitivity sensitivity = options & 4 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const bool wholeWord = options & 2;
    for (qsizetype at = all.indexOf(text, from, sensitivity); at >= 0 && at + text.size() <= to;
         at = all.indexOf(text, at + 1, sensitivity)) {
        const qsizetype after = at + text.size();
        if (insideBreak(all, at) || insideBreak(all, after))
            continue;
        if (wholeWord && (wordCharacterBefore(all, at) || wordCharacterAt(all, after)))
            continue;
        ChangeGuard guard(this);
        setSelStart(int(at));
        setSelLength(int(text.size()));
        return int(at);
    }
    return -1;
}

void RichTextBox::insertPicture(const QImage& picture)
{
    if (picture.isNull())
        throw AppError(ErrorNumber::InvalidPicture);
    ChangeGuard guard(this);
    QTextDocument* doc = document();
    QUrl name;
    do
        name = QUrl(QStringLiteral("mozhou-picture:%1").arg(++d->pictureSerial));
    while (doc->resource(QTextDocument::ImageResource, name).isValid());
    doc->addResource(QTextDocument::ImageResource, name, picture);
    QTextImageFormat format;
    format.setName(name.toString());
    QTextCursor cursor = textCursor();
    cursor.insertImage(format);
    setTextCursor(cursor);
}

void RichTextBox::LoadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(ErrorNumber::FileAccess, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw AppError(ErrorNumber::FileAccess, file.errorString());
    file.close();
    if (!Rtf::isRtf(bytes)) {
        setText(Cp936::decode(bytes));
        return;
    }
    auto* doc = new QTextDocument;
    doc->setUndoRedoEnabled(false);
    doc->setDefaultFont(document()->defaultFont());
    Rtf::read(bytes, doc);
    doc->setUndoRedoEnabled(true);
    replaceDocument(doc);
}

void RichTextBox::SaveFile(const QString& path, int type)
{
    QByteArray bytes;
    switch (type) {
    case 0: bytes = Rtf::write(document()); break;
    case 1: bytes = Cp936::encode(Text()); break;
    default: throw AppError(ErrorNumber::InvalidPropertyValue);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(ErrorNumber::FileAccess, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        throw AppError(ErrorNumber::FileAccess, file.errorString());
    }
    if (!file.commit())
        throw AppError(ErrorNumber::FileAccess, file.errorString());
}
