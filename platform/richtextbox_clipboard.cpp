// What copies put on the clipboard and what pastes take from it. A paste reads nothing by path or
// address: HTML from a web page can name any file, a pipe or a device as a picture.
#include "richtextbox_private.h"

#include "platform/copiedselection.h"
#include "platform/lazytextlayout.h"
#include "platform/rtf/textformat.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <vector>

namespace RichText {

namespace {

// HTML is read into this document: every picture or style sheet it names arrives empty, whatever
// the address, and nothing is fetched.
class NothingFetched : public QTextDocument {
protected:
    QVariant loadResource(int type, const QUrl&) override
    {
        if (type == QTextDocument::ImageResource)
            return QImage();
        return QString();
    }
};

// The picture a data: address carries ("data:image/png;base64,…"); a null picture for any other.
QImage pictureOfAddress(const QString& address)
{
    const qsizetype comma = address.indexOf(u',');
    if (!address.startsWith(QStringLiteral("data:"), Qt::CaseInsensitive) || comma < 0)
        return {};
    const QByteArray data = QByteArray::fromPercentEncoding(address.mid(comma + 1).toLatin1());
    const bool base64 = QStringView(address).first(comma).endsWith(u";base64", Qt::CaseInsensitive);
    return QImage::fromData(base64 ? QByteArray::fromBase64(data) : data);
}

// A background named by an address is drawn by Qt's layout, which would fetch it.
bool dropBackgroundPicture(QTextFormat& format)
{
    bool dropped = false;
    if (format.hasProperty(QTextFormat::BackgroundImageUrl)) {
        format.clearProperty(QTextFormat::BackgroundImageUrl);
        dropped = true;
    }
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() == Qt::TexturePattern) {
        format.clearBackground();
        dropped = true;
    }
    return dropped;
}

void dropFrameBackgrounds(QTextFrame* frame)
{
    QTextFrameFormat format = frame->frameFormat();
    if (dropBackgroundPicture(format))
        frame->setFrameFormat(format);
    if (auto* table = qobject_cast<QTextTable*>(frame)) {
        for (int row = 0; row < table->rows(); ++row)
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell cell = table->cellAt(row, column);
                QTextCharFormat cellFormat = cell.format();
                if (cell.row() == row && cell.column() == column && dropBackgroundPicture(cellFormat))
                    cell.setFormat(cellFormat);
            }
    }
    for (QTextFrame* child : frame->childFrames())
        dropFrameBackgrounds(child);
}

// Gives each picture of the document the name nameInTarget finds for it, or removes it where
// there is none; backgrounds named by an address go.
void keepCarriedPictures(QTextDocument& doc, const std::function<std::optional<QString>(const QString&)>& nameInTarget)
{
    struct Run {
        int start;
        int length;
        QTextCharFormat format;
    };
    std::vector<Run> changed, removed;
    QTextCursor cursor(&doc);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat blockFormat = block.blockFormat();
        if (dropBackgroundPicture(blockFormat)) {
            cursor.setPosition(block.position());
            cursor.setBlockFormat(blockFormat);
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            bool rewritten = dropBackgroundPicture(format);
            if (format.isImageFormat()) {
                QTextImageFormat picture = format.toImageFormat();
                const std::optional<QString> name = nameInTarget(picture.name());
                if (!name) {
                    removed.push_back({fragment.position(), fragment.length(), {}});
                    continue;
                }
                if (*name != picture.name()) {
                    picture.setName(*name);
                    format = picture;
                    rewritten = true;
                }
            }
            if (rewritten)
                changed.push_back({fragment.position(), fragment.length(), format});
        }
    }
    for (const Run& run : changed) {
        cursor.setPosition(run.start);
        cursor.setPosition(run.start + run.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(run.format);
    }
    for (auto run = removed.rbegin(); run != removed.rend(); ++run) {
        cursor.setPosition(run->start);
        cursor.setPosition(run->start + run->length, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    dropFrameBackgrounds(doc.rootFrame());
}

QTextDocumentFragment wholeDocument(QTextDocument& doc)
{
    QTextCursor all(&doc);
    all.select(QTextCursor::Document);
    return all.selection();
}

} // namespace

QHash<QString, QImage> picturesIn(QTextDocument* doc, int from, int to)
{
    QHash<QString, QImage> pictures;
    // Without a picture's format in the document there is none to find: no walk over its text.
    const QList<QTextFormat> formats = doc->allFormats();
    if (std::none_of(formats.begin(), formats.end(), [](const QTextFormat& f) { return f.isImageFormat(); }))
        return pictures;
    for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() < to; block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isImageFormat() || fragment.position() + fragment.length() <= from || fragment.position() >= to)
                continue;
            const QTextImageFormat picture = format.toImageFormat();
            if (!picture.name().isEmpty() && !pictures.contains(picture.name()))
                pictures.insert(picture.name(), pictureOf(doc, picture));
        }
    return pictures;
}

std::optional<QTextDocumentFragment> pastedFragment(const QMimeData& source, const AddPicture& addPicture)
{
    const auto* copied = dynamic_cast<const CopiedSelection*>(&source);
    if (copied && copied->pictures().isEmpty())
        return copied->fragment();
    NothingFetched doc;
    QTextCursor cursor(&doc);
    std::optional<QTextDocumentFragment> pasted;
    if (copied) {
        // A picture without a name is one the control cannot show, carried in its format.
        cursor.insertFragment(copied->fragment());
        keepCarriedPictures(doc, [&](const QString& name) -> std::optional<QString> {
            if (name.isEmpty())
                return name;
            const QImage picture = copied->pictures().value(name);
            return picture.isNull() ? std::nullopt : std::optional(addPicture(picture));
        });
        pasted = wholeDocument(doc);
    } else if (source.hasHtml()) {
        cursor.insertFragment(QTextDocumentFragment::fromHtml(source.html(), &doc));
        keepCarriedPictures(doc, [&](const QString& name) -> std::optional<QString> {
            const QImage picture = pictureOfAddress(name);
            return picture.isNull() ? std::nullopt : std::optional(addPicture(picture));
        });
        pasted = wholeDocument(doc);
    } else if (source.hasText()) {
        pasted = QTextDocumentFragment::fromPlainText(source.text());
    }
    // A picture copied from a web page comes as image data with HTML that only names it.
    if (source.hasImage() && (!pasted || pasted->toPlainText().trimmed().isEmpty())) {
        const QImage image = qvariant_cast<QImage>(source.imageData());
        if (!image.isNull()) {
            doc.clear();
            QTextImageFormat picture;
            picture.setName(addPicture(image));
            QTextCursor(&doc).insertImage(picture);
            pasted = wholeDocument(doc);
        }
    }
    if (!pasted || pasted->isEmpty())
        return std::nullopt;
    return pasted;
}

std::optional<QString> pastedTextWithStandIns(const QMimeData& source)
{
    if (dynamic_cast<const CopiedSelection*>(&source) || source.hasHtml() || !source.hasText())
        return std::nullopt;
    QString text = source.text();
    // A text of blanks beside a picture gives way to the picture, as pastedFragment has it.
    if (!needsStandIns(text) || (source.hasImage() && text.trimmed().isEmpty()))
        return std::nullopt;
    return text;
}

bool isPictureFormat(const QTextCharFormat& format)
{
    return format.isImageFormat() || format.hasProperty(QTextFormat::ImageName);
}

bool isObjectFormat(const QTextCharFormat& format)
{
    return isPictureFormat(format) || format.hasProperty(TextFormat::StandsFor);
}

QTextCharFormat textFormatOf(QTextCharFormat format)
{
    format.clearProperty(TextFormat::StandsFor);
    if (!isPictureFormat(format))
        return format;
    format.clearProperty(QTextFormat::ObjectType);
    format.clearProperty(QTextFormat::ObjectIndex);
    const QList<int> keys = format.properties().keys();
    for (const int key : keys)
        if (key >= QTextFormat::ImageName && key <= QTextFormat::ImageQuality)
            format.clearProperty(key);
    return format;
}

bool takeTextFormat(QTextCursor& cursor)
{
    if (!isObjectFormat(cursor.charFormat()))
        return false;
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    cursor.setCharFormat(textFormatOf(cursor.charFormat()));
    return true;
}

QString addPicture(QTextDocument* doc, int& serial, const QImage& picture)
{
    QUrl name;
    do
        name = QUrl(QStringLiteral("mozhou-picture:%1").arg(++serial));
    while (doc->resource(QTextDocument::ImageResource, name).isValid());
    doc->addResource(QTextDocument::ImageResource, name, picture);
    return name.toString();
}

} // namespace RichText
