// A whole-text tool on a long document: while the result is built, the window goes on showing
// the text before it; the document is never seen empty.
#include "support/mainwindowtest.h"
#include "support/recordingsound.h"

#include <QEvent>
#include <QObject>

namespace {

// Watches the document's paints: whether one showed the document empty.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(RichTextBox& box) : box_(box) { box_.viewport()->installEventFilter(this); }
    ~PaintWatch() override { box_.viewport()->removeEventFilter(this); }
    int paints = 0;
    int emptyPaints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (box_.TextLength() == 0)
                ++emptyPaints;
        }
        return false;
    }

private:
    RichTextBox& box_;
};

class WholeTextWriteBackTest : public MainWindowTest {
protected:
    RecordingSound sound;
};

} // namespace

TEST_F(WholeTextWriteBackTest, ALongDocumentShowsItsTextUntilTheResultReplacesIt)
{
    QByteArray bytes;
    for (int i = 0; i < 200'000; ++i)
        bytes += "\xB5\xDA" + QByteArray::number(i) + " line\r\n" + (i % 3 ? QByteArray() : QByteArray("\r\n"));
    const QString path = workFile(QStringLiteral("long.txt"));
    writeBytes(path, bytes);
    openWindow(u'"' + path + u'"');
    const int before = doc().TextLength();
    ASSERT_GT(before, RichTextBox::LargeText);

    for (const ToolId tool : {ToolId::DeleteBlankLines, ToolId::AddBlankLinesBetween}) {
        SCOPED_TRACE(toolName(tool).toStdString());
        PaintWatch watch(doc());
        click(tool);
        EXPECT_NE(doc().TextLength(), 0);
        EXPECT_EQ(watch.emptyPaints, 0) << watch.paints << " paints";
    }
}
