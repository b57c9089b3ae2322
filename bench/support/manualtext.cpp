#include "manualtext.h"

#include "conversion/codepage.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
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

QByteArray chineseText(qsizetype bytes)
{
    const QString pages = ManualPages(QStringLiteral("/usr/share/man/zh_CN"));
    if (pages.isEmpty())
        return {};
    QByteArray once;
    QString paragraph;
    for (const QString& line : pages.split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'.') || line.startsWith(u'\''))
            continue;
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

} // namespace

QString ChineseManualFile(int megabytes)
{
    static QTemporaryDir* folder = new QTemporaryDir;
    static std::map<int, QString> paths;
    QString& path = paths[megabytes];
    if (path.isEmpty()) {
        const QByteArray text = chineseText(qsizetype(megabytes) << 20);
        if (text.isEmpty())
            return path;
        path = folder->filePath(QStringLiteral("text%1.txt").arg(megabytes));
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(text);
    }
    return path;
}

double FileMegabytes(const QString& path) { return double(QFileInfo(path).size()) / (1 << 20); }
