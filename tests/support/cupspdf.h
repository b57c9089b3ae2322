#pragma once
// The PDF printer queue that scripts/start-cups.sh sets up, and the files cups-pdf writes for it.

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QTest>

namespace cupspdf {

inline const QString Queue = QStringLiteral("mozhou-pdf");
inline const QString Folder = QStringLiteral("/var/spool/cups-pdf/mozhou");

inline QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString withoutBlanks(QString text) { return text.remove(QRegularExpression("\\s")); }

// The PDF written out after the given moment whose text holds the marker (other tests print to
// the same queue at the same time), once it is complete.
inline QString awaitPdf(const QDateTime& after, const QString& marker)
{
    for (int tries = 0; tries < 600; ++tries) {
        for (const QFileInfo& file : QDir(Folder).entryInfoList({"*.pdf"}, QDir::Files, QDir::Time)) {
            if (file.lastModified() >= after && file.size() > 0 && run("pdfinfo", {file.filePath()}).contains("Pages:")
                && withoutBlanks(run("pdftotext", {"-l", "1", file.filePath(), "-"})).contains(withoutBlanks(marker)))
                return file.filePath();
        }
        QTest::qWait(100);
    }
    return {};
}

// The first page's size in points, as pdfinfo reads it.
inline QSizeF pageSize(const QString& pdf)
{
    const QRegularExpressionMatch match
        = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(run("pdfinfo", {pdf}));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

// Where the first word of the first page stands, in points from the page's top left corner.
inline QRectF firstWordBox(const QString& pdf)
{
    const QRegularExpressionMatch match
        = QRegularExpression(R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)")re")
              .match(run("pdftotext", {"-bbox", "-l", "1", pdf, "-"}));
    if (!match.hasMatch())
        return {};
    return QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                  QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()));
}

} // namespace cupspdf
