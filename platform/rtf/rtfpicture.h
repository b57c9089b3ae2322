#pragma once
// Pictures in RTF: decoding what a \pict holds, encoding what the writer stores.

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

namespace Rtf::detail {

enum class PictureKind { None, Png, Jpeg, Other };

// Data beyond this many bytes makes a picture unreadable; it keeps its place without an image.
inline constexpr qsizetype MaxPictureBytes = 32 * 1024 * 1024;
// The most pixels one picture may have, and all the pictures of one document together: a few
// hundred bytes of compressed data can claim an image of gigabytes.
inline constexpr qint64 MaxPicturePixels = 40'000'000;
inline constexpr qint64 MaxDocumentPixels = 200'000'000;
// The largest size a picture is shown at, twips (22 inches).
inline constexpr int MaxPictureGoalTwips = 31680;

// The PNG or JPEG image the data holds; a null image when it is damaged, of another kind, or
// larger than MaxPicturePixels or pixelsLeft (checked before it is decoded). Every picture
// decoded takes the pixels its header claims from pixelsLeft, whether its data holds them or not.
QImage decodePicture(QByteArrayView data, PictureKind kind, qint64& pixelsLeft);

// The image as PNG data.
QByteArray encodePng(const QImage& image);

} // namespace Rtf::detail
