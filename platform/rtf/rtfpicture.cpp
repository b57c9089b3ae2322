/*
 * Turns a picture's PNG or JPEG bytes into an image, and turns images into PNG bytes for the
 * writer. decodePicture reads only the header's size first and charges it to the caller's
 * pixelsLeft, which one document's pictures share. Only then does it decode the pixels.
 */
#include "rtfpicture.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

namespace Rtf::detail {

namespace {

constexpr int AllocationLimitMegabytes = 256;

} // namespace

QImage decodePicture(QByteArrayView data, PictureKind kind, qint64& pixelsLeft)
{
    if (data.isEmpty() || (kind != PictureKind::Png && kind != PictureKind::Jpeg))
        return {};
    QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, kind == PictureKind::Png ? "png" : "jpeg");
    // The reader tries only the format that the picture's RTF word named.
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(AllocationLimitMegabytes);
    // The header's size is checked before any pixel is decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return {};
    const qint64 pixels = qint64(size.width()) * size.height();
    // E.g. with pixelsLeft at 30,000,000, a 6000×6000 picture (36,000,000 pixels) is refused,
    // although it is below MaxPicturePixels.
    if (pixels > std::min(MaxPicturePixels, pixelsLeft))
        return {};
    pixelsLeft -= pixels;
    return reader.read();
}

QByteArray encodePng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace Rtf::detail
