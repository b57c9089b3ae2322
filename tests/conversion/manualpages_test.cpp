// The rule that tells UTF-8 from code page 936, on real Chinese text: Debian's zh_CN and zh_TW
// manual pages (package manpages-zh, which ./test installs). Every line of every page, converted
// to GBK and to BIG5, must stay code page 936, each line taken as a file of its own; every page
// as installed, and every line of it, must read as UTF-8.
#include "conversion/codepage.h"
#include "conversion/converters.h"
#include "conversion/textfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

namespace {

const QString PackageList = QStringLiteral("/var/lib/dpkg/info/manpages-zh.list");

QByteArray gunzip(const QString& path)
{
    QByteArray bytes;
    gzFile file = gzopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return bytes;
    char buffer[1 << 16];
    int n = 0;
    while ((n = gzread(file, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
    gzclose(file);
    return bytes;
}

// The pages themselves; links to other pages are left out, so that each counts once.
QStringList manualPages()
{
    QFile list(PackageList);
    if (!list.open(QIODevice::ReadOnly))
        return {};
    QStringList pages;
    for (const QByteArray& line : list.readAll().split('\n')) {
        const QString path = QString::fromUtf8(line);
        if (path.startsWith(u"/usr/share/man/zh_") && path.endsWith(u".gz") && !QFileInfo(path).isSymLink())
            pages << path;
    }
    return pages;
}

bool holdsNonAscii(QByteArrayView bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) >= 0x80; });
}

struct Count {
    int checked = 0;
    QStringList misread;
};

void checkLines(const QByteArray& page, bool utf8, const QString& name, Count& count)
{
    for (const QByteArray& line : page.split('\n')) {
        if (!holdsNonAscii(line))
            continue;
        ++count.checked;
        if (TextFiles::isUtf8(line) != utf8)
            count.misread << name + QStringLiteral(": ") + QString::fromUtf8(line);
    }
}

TEST(ManualPages, GbkAndBig5LinesStayInTheCodePageAndUtf8ReadsAsUtf8)
{
    const QStringList pages = manualPages();
    ASSERT_GT(pages.size(), 1000) << "the package manpages-zh is not installed (./test installs it)";
    Count utf8Lines, gbkLines, big5Lines;
    int utf8Pages = 0;
    QStringList utf8Misread;
    for (const QString& path : pages) {
        const QByteArray page = gunzip(path);
        const QString name = QFileInfo(path).fileName();
        if (!holdsNonAscii(page))
            continue;
        ASSERT_TRUE(QByteArrayView(page).isValidUtf8()) << path.toStdString();
        ++utf8Pages;
        if (!TextFiles::isUtf8(page))
            utf8Misread << name;
        checkLines(page, true, name, utf8Lines);
        const QString text = QString::fromUtf8(page);
        checkLines(Cp936::encode(text), false, name, gbkLines);
        // As the program's own GBK简->BIG5 writes it: BIG5 bytes read as code page 936.
        checkLines(Cp936::encode(ConvertGbkToBig5(text, ProgressStrip::none())), false, name, big5Lines);
    }
    RecordProperty("utf8Pages", utf8Pages);
    RecordProperty("utf8Lines", utf8Lines.checked);
    RecordProperty("gbkLines", gbkLines.checked);
    RecordProperty("big5Lines", big5Lines.checked);
    EXPECT_GT(utf8Pages, 1000);
    EXPECT_GT(utf8Lines.checked, 90'000);
    EXPECT_GT(gbkLines.checked, 90'000);
    EXPECT_GT(big5Lines.checked, 90'000);
    EXPECT_TRUE(utf8Misread.isEmpty()) << utf8Misread.join(u'\n').toStdString();
    EXPECT_TRUE(utf8Lines.misread.isEmpty()) << utf8Lines.misread.join(u'\n').toStdString();
    EXPECT_TRUE(gbkLines.misread.isEmpty()) << gbkLines.misread.join(u'\n').toStdString();
    EXPECT_TRUE(big5Lines.misread.isEmpty()) << big5Lines.misread.join(u'\n').toStdString();
}

} // namespace
