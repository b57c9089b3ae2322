#pragma once
// The PDF printer queue that scripts/start-cups.sh sets up, and the files cups-pdf writes for it.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMarginsF>
#include <QPrinterInfo>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSize>
#include <QSizeF>
#include <QStringList>
#include <QTest>
#include <cmath>
#include <cups/cups.h>
#include <gtest/gtest.h>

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

// Whether cups-pdf has written the whole file.
inline bool complete(const QFileInfo& file)
{
    return file.size() > 0 && run("pdfinfo", {file.filePath()}).contains("Pages:");
}

// The PDFs written out after the given moment whose first page's text holds the marker.
inline QStringList pdfsHolding(const QDateTime& after, const QString& marker)
{
    QStringList found;
    for (const QFileInfo& file : QDir(Folder).entryInfoList({"*.pdf"}, QDir::Files, QDir::Time)) {
        if (file.lastModified() >= after && complete(file)
            && withoutBlanks(run("pdftotext", {"-l", "1", file.filePath(), "-"})).contains(withoutBlanks(marker)))
            found.append(file.filePath());
    }
    return found;
}

// The PDF written out after the given moment whose text holds the marker (other tests print to
// the same queue at the same time), once it is complete.
inline QString awaitPdf(const QDateTime& after, const QString& marker)
{
    for (int tries = 0; tries < 600; ++tries) {
        const QStringList found = pdfsHolding(after, marker);
        if (!found.isEmpty())
            return found.first();
        QTest::qWait(100);
    }
    return {};
}

// The PDF of the job of that name, once it is complete: cups-pdf names its files after their jobs.
inline QString awaitPdfNamed(const QString& jobName)
{
    for (int tries = 0; tries < 600; ++tries) {
        for (const QFileInfo& file : QDir(Folder).entryInfoList({"*.pdf"}, QDir::Files, QDir::Time))
            if (file.fileName().contains(jobName) && complete(file))
                return file.filePath();
        QTest::qWait(100);
    }
    return {};
}

// The title CUPS holds for the queue's job of that number; empty for a job it does not know.
inline QString jobTitle(int id)
{
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, Queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    QString title;
    for (int i = 0; i < count; ++i)
        if (jobs[i].id == id)
            title = QString::fromUtf8(jobs[i].title);
    cupsFreeJobs(count, jobs);
    return title;
}

// The queue's default paper standing upright, in whole millimetres, as CUPS gives it.
inline QSize defaultMediaMm()
{
    QFile ppd(QStringLiteral("/etc/cups/ppd/%1.ppd").arg(Queue));
    if (!ppd.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromLatin1(ppd.readAll());
    const QString media = QRegularExpression(R"(\*DefaultPageSize:\s*(\S+))").match(text).captured(1);
    const QRegularExpressionMatch size
        = QRegularExpression(QStringLiteral(R"re(\*PaperDimension %1/[^:]*:\s*"([\d.]+) ([\d.]+)")re").arg(media))
              .match(text);
    if (!size.hasMatch())
        return {};
    const auto mm = [&](int side) { return qRound(size.captured(side).toDouble() * 25.4 / 72); };
    return QSize(mm(1), mm(2));
}

// Whether the program, started afresh, prints on the queue: it is the system's default printer or,
// with none, the first installed.
inline bool queueIsTheFirstChoice()
{
    const QStringList names = QPrinterInfo::availablePrinterNames();
    const QString standard = QPrinterInfo::defaultPrinterName();
    return (names.contains(standard) ? standard : names.value(0)) == Queue;
}

// The first page's size in points, as pdfinfo reads it.
inline QSizeF pageSize(const QString& pdf)
{
    const QRegularExpressionMatch match
        = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(run("pdfinfo", {pdf}));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

// Where each word of the first page stands, in points from the page's top left corner, in the
// order pdftotext reads them.
inline QList<QRectF> wordBoxes(const QString& pdf)
{
    static const QRegularExpression word(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)")re");
    QList<QRectF> boxes;
    for (const QRegularExpressionMatch& match : word.globalMatch(run("pdftotext", {"-bbox", "-l", "1", pdf, "-"})))
        boxes.append(QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                            QPointF(match.captured(3).toDouble(), match.captured(4).toDouble())));
    return boxes;
}

inline QRectF firstWordBox(const QString& pdf) { return wordBoxes(pdf).value(0); }

// The box around every word of the first page, in points.
inline QRectF textBox(const QString& pdf)
{
    QRectF box;
    for (const QRectF& word : wordBoxes(pdf))
        box = box.united(word);
    return box;
}

// Whether the first page's text stands inside margins of that many millimetres on every side,
// within a millimetre, and begins at the left and the top one.
inline testing::AssertionResult textStandsAtMargins(const QString& pdf, double marginMm)
{
    constexpr double PointsPerMm = 72 / 25.4;
    const QRectF page(QPointF(), pageSize(pdf));
    const QRectF inside = page.marginsRemoved(QMarginsF(marginMm, marginMm, marginMm, marginMm) * PointsPerMm);
    const QRectF text = textBox(pdf);
    const double slack = PointsPerMm;
    if (inside.adjusted(-slack, -slack, slack, slack).contains(text) && std::abs(text.left() - inside.left()) < slack
        && std::abs(text.top() - inside.top()) < slack)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the text stands from " << text.left() / PointsPerMm << ","
                                       << text.top() / PointsPerMm << " to " << text.right() / PointsPerMm << ","
                                       << text.bottom() / PointsPerMm << " mm on a page of "
                                       << page.width() / PointsPerMm << " by " << page.height() / PointsPerMm << " mm";
}

} // namespace cupspdf
