/*
 * Builds random material for the monkey test from a caller's Dice. randomText mixes random
 * characters, the fixed Pieces and LineEnds, and optionally very long one-character paragraphs;
 * randomDocumentLength picks how long such a text should be. writeFilesToOpen fills a folder with
 * encoded texts, pictures, broken files and unreadable paths. randomPicture and randomClipboard
 * build pictures and clipboard data. The HTML clipboard case points at red.bmp and pipe.txt in the
 * folder, so those files exist only after writeFilesToOpen has run on the same folder.
 */
#include "randomdocuments.h"

#include "conversion/codepage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <sys/stat.h>

namespace {

// Whole pieces that randomText appends as they stand: scripts and punctuation of both widths,
// HTML, HZ-style tildes, hexadecimal codes, amounts, expressions, and single code points that text
// handling treats specially (a surrogate half, noncharacters, a private-use character, NUL, line
// and paragraph separators).
const QStringList Pieces = {
    QStringLiteral("中文"),
    QStringLiteral("简体汉字"),
    QStringLiteral("繁體字"),
    QStringLiteral("English words "),
    QStringLiteral("　　"),
    QStringLiteral("  "),
    QStringLiteral("\t"),
    QStringLiteral("，。；：？！“”（）"),
    QStringLiteral(",.;:?!\"'()"),
    QStringLiteral("ＡＢＣ１２３"),
    QStringLiteral("abcXYZ"),
    QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\"></head><body>"),
    QStringLiteral("</body></html>"),
    QStringLiteral("<p>段落</p>"),
    QStringLiteral("&nbsp;&amp;"),
    QStringLiteral("~{<;Q~}"),
    QStringLiteral("~~"),
    QStringLiteral("~{"),
    QStringLiteral("D6D0 CEC4"),
    QStringLiteral("0x4E2D"),
    QStringLiteral("1234567.89"),
    QStringLiteral("￥100.05"),
    QStringLiteral("0.5"),
    QStringLiteral("1+2*3"),
    QStringLiteral("sin(1)/0"),
    QStringLiteral("2^1000"),
    QStringLiteral("\"a\"&\"b\""),
    QStringLiteral("😀"),
    QString(QChar(0xFFFC)),
    QString(QChar(0x2028)),
    QString(QChar(0x2029)),
    QString(QChar(0xFDD0)),
    QString(QChar(0xFDD1)),
    QString(QChar(0x2060)),
    QString(QChar(0xE000)),
    QString(QChar(0xD800)),
    QString(QChar(0)),
    QStringLiteral("錕斤拷"),
    QStringLiteral("\xA1\xA1"),
};

// The doubled CRLF puts an empty line into the text.
const QStringList LineEnds
    = {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r"), QStringLiteral("\r\n\r\n")};

// Draws from one of four ranges: CJK ideographs, printable ASCII, full-width forms, or the wide
// span from no-break space up to the ideographic space.
QChar randomCharacter(Dice& dice)
{
    switch (dice.between(0, 3)) {
    case 0: return QChar(dice.between(0x4E00, 0x9FA5));
    case 1: return QChar(dice.between(0x20, 0x7E));
    case 2: return QChar(dice.between(0xFF01, 0xFF5E));
    default: return QChar(dice.between(0xA0, 0x3000));
    }
}

// Encodes a 5×4 picture of one colour into memory in the given image format, for files and
// clipboard data.
QByteArray pictureBytes(const char* format, Qt::GlobalColor colour)
{
    QImage picture(5, 4, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// A file that cannot be opened is skipped without notice.
void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace

QString randomText(Dice& dice, int length, bool longParagraphs)
{
    QString text;
    // The loop stops only after passing length, so the text overshoots by up to one addition: at 8
    // of 10 characters, a 40-character run ends it at 48.
    text.reserve(length + 64);
    while (text.size() < length) {
        const int kind = dice.between(0, 9);
        if (kind < 4) {
            for (int n = dice.between(1, 40); n > 0; --n)
                text += randomCharacter(dice);
        } else if (kind < 7) {
            text += dice.pick(Pieces);
        } else if (kind < 9) {
            text += dice.pick(LineEnds);
        } else if (longParagraphs && dice.chance(0.05)) {
            // One character repeated 16000 to 40000 times with no line end, far longer than most
            // requested lengths.
            text += QString(dice.between(16000, 40000), randomCharacter(dice));
        }
    }
    return text;
}

// Each check runs only when the ones before it fail. With longest 80000 the long case draws from
// 20000 to 80000.
int randomDocumentLength(Dice& dice, int longest)
{
    if (dice.chance(0.1))
        return 0;
    if (dice.chance(0.05))
        return dice.between(longest / 4, longest);
    if (dice.chance(0.2))
        return dice.between(2000, 20000);
    return dice.between(1, 2000);
}

QStringList writeFilesToOpen(Dice& dice, const QString& folder)
{
    QStringList files;
    // The path is listed even when write could not create the file.
    const auto add = [&](const QString& name, const QByteArray& bytes) {
        write(folder + u'/' + name, bytes);
        files << folder + u'/' + name;
    };
    add(QStringLiteral("gbk.txt"), Cp936::encode(randomText(dice, 3000)));
    add(QStringLiteral("空.txt"), QByteArray());
    add(QStringLiteral("utf8.txt"), "\xEF\xBB\xBF" + randomText(dice, 2000).toUtf8());
    const QString wide = randomText(dice, 2000);
    // The text's UTF-16 code units are copied as raw bytes, two per unit, after the FF FE mark.
    add(QStringLiteral("utf16.htm"),
        "\xFF\xFE" + QByteArray(reinterpret_cast<const char*>(wide.utf16()), wide.size() * 2));
    // The page declares big5 in its meta tag while its bytes are in code page 936.
    add(QStringLiteral("page.html"),
        Cp936::encode(QStringLiteral("<html><head><meta charset=\"big5\"></head><body>") + randomText(dice, 500)
                      + QStringLiteral("</body></html>")));
    add(QStringLiteral("report.doc"), "\xD0\xCF\x11\xE0" + Cp936::encode(randomText(dice, 500)));
    QByteArray noise(3000, '\0');
    for (char& c : noise)
        c = char(dice.between(0, 255));
    add(QStringLiteral("noise.bak"), noise);
    add(QStringLiteral("red.bmp"), pictureBytes("BMP", Qt::red));
    add(QStringLiteral("green.jpg"), pictureBytes("JPG", Qt::green));
    add(QStringLiteral("broken.gif"), "GIF89a broken");
    for (const QString& rtf :
         QDir(QStringLiteral(MOZHOU_FIXTURES "/rtf")).entryList({QStringLiteral("*.rtf")}, QDir::Files)) {
        QFile fixture(QStringLiteral(MOZHOU_FIXTURES "/rtf/") + rtf);
        if (fixture.open(QIODevice::ReadOnly))
            add(rtf, fixture.readAll());
    }
    // The folder, the never-written 不存在.txt and /dev/zero are offered as files to open.
    QDir(folder).mkdir(QStringLiteral("文件夹"));
    files << folder + QStringLiteral("/文件夹") << folder + QStringLiteral("/不存在.txt")
          << QStringLiteral("/dev/zero");
    const QString pipe = folder + QStringLiteral("/pipe.txt");
    // mkfifo fails if pipe.txt already exists, and then the pipe is not offered.
    if (::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0)
        files << pipe;
    return files;
}

QImage randomPicture(Dice& dice)
{
    QImage picture(dice.between(1, 40), dice.between(1, 40), QImage::Format_RGB32);
    // QColor::fromRgb ignores the alpha byte, so any 24-bit value gives an opaque colour.
    picture.fill(QColor::fromRgb(quint32(dice.between(0, 0xFFFFFF))));
    return picture;
}

// The caller owns the returned QMimeData.
QMimeData* randomClipboard(Dice& dice, const QString& folder)
{
    auto* data = new QMimeData;
    switch (dice.between(0, 3)) {
    case 0: data->setText(randomText(dice, dice.between(0, 3000))); break;
    case 1:
        // %1 appears twice and is HTML-escaped, so random text cannot break the markup. The
        // pictures come from the folder, a device and an inline PNG, and the table background
        // points at the pipe.
        data->setHtml(QStringLiteral("<p><b>%1</b><img src=\"%2/red.bmp\"><img src=\"/dev/zero\">"
                                     "<img src=\"data:image/png;base64,%3\"></p><table background=\"%2/pipe.txt\">"
                                     "<tr><td>%1</td></tr></table>")
                          .arg(randomText(dice, 200).toHtmlEscaped(), folder,
                               QString::fromLatin1(pictureBytes("PNG", Qt::blue).toBase64())));
        break;
    case 2: data->setImageData(QImage::fromData(pictureBytes("PNG", Qt::yellow))); break;
    default:
        // Random text, not markup, set as HTML alongside a different plain text.
        data->setHtml(randomText(dice, 500));
        data->setText(randomText(dice, 100));
        break;
    }
    return data;
}
