#include "manualtext.h"

#include "conversion/codepage.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <map>

QString ManualPages(const QString& folder)
{
    QStringList files;
    for (QDirIterator it(folder, {QStringLiteral("*.gz")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << it.next();
    if (files.isEmpty())
        return {};
    files.sort();
    QProcess gzip;
    gzip.start(QStringLiteral("gzip"), QStringList{QStringLiteral("-dc")} + files);
    gzip.waitForFinished(-1);
    return QString::fromUtf8(gzip.readAllStandardOutput());
}

namespace {

// The prose lines of the manual pages, without their request lines.
QStringList proseLines()
{
    QStringList lines;
    for (const QString& line : ManualPages(QStringLiteral("/usr/share/man/zh_CN")).split(u'\n'))
        if (!line.isEmpty() && !line.startsWith(u'.') && !line.startsWith(u'\''))
            lines << line;
    return lines;
}

QByteArray chineseText(qsizetype bytes)
{
    const QStringList lines = proseLines();
    if (lines.isEmpty())
        return {};
    QByteArray once;
    QString paragraph;
    for (const QString& line : lines) {
        paragraph += line;
        if (Cp936::encode(paragraph).size() >= 100) {
            once += Cp936::encode(paragraph) + "\r\n";
            paragraph.clear();
        }
    }
    QByteArray text;
    text.reserve(bytes + once.size());
    while (text.size() < bytes)
        text += once;
    text.truncate(text.lastIndexOf('\n', bytes) + 1);
    return text;
}

// The path of the file of this name, written once a run into a temporary folder with the bytes
// made for it; empty when there are none.
QString fileOnce(const QString& name, const std::function<QByteArray()>& make)
{
    static QTemporaryDir* folder = new QTemporaryDir;
    static std::map<QString, QString> paths;
    QString& path = paths[name];
    if (path.isEmpty()) {
        const QByteArray bytes = make();
        if (bytes.isEmpty())
            return path;
        path = folder->filePath(name);
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
    }
    return path;
}

} // namespace

QString ChineseManualFile(int megabytes)
{
    return fileOnce(QStringLiteral("text%1.txt").arg(megabytes),
                    [&] { return chineseText(qsizetype(megabytes) << 20); });
}

QString ChineseParagraphFile(int characters)
{
    return fileOnce(QStringLiteral("paragraph%1.txt").arg(characters), [&] {
        const QString once = proseLines().join(QString());
        if (once.isEmpty())
            return QByteArray();
        QString text;
        text.reserve(characters + once.size());
        while (text.size() < characters)
            text += once;
        text.truncate(characters);
        return Cp936::encode(text);
    });
}

double FileMegabytes(const QString& path) { return double(QFileInfo(path).size()) / (1 << 20); }
