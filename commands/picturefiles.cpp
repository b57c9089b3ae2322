#include "commands/picturefiles.h"

#include "conversion/apperror.h"
#include "platform/documentfile.h"

#include <QBuffer>
#include <QImageReader>

bool IsPictureFile(const QString& path)
{
    // PNG and .jpeg are this platform's own picture names beside the Windows ones.
    static const QStringList types = {QStringLiteral("JPG"), QStringLiteral("BMP"), QStringLiteral("GIF"),
                                      QStringLiteral("DIB"), QStringLiteral("EMF"), QStringLiteral("CUR"),
                                      QStringLiteral("WMF"), QStringLiteral("ICO"), QStringLiteral("PNG")};
    return types.contains(path.right(3).toUpper()) || path.right(5).toUpper() == u".JPEG";
}

QImage LoadPictureFile(const QString& path)
{
    QByteArray bytes = DocumentFile::read(path);
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    // The data decides, not the name: a .dib is a bitmap, a .cur an icon.
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        throw AppError(ErrorNumber::InvalidPicture, reader.errorString());
    return picture;
}
