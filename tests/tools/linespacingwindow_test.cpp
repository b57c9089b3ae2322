// The line-spacing window on the main window's document and format band.
#include "commands/formatstate.h"
#include "support/mainwindowtest.h"
#include "tools/linespacingwindow.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class LineSpacingWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        openWindow();
        doc().setText(QStringLiteral("行距文字"));
    }
    void selectAll(double points)
    {
        doc().setSelStart(0);
        doc().setSelLength(4);
        doc().setSelFontSize(points);
    }
    QWidget* openSpacingWindow()
    {
        click(ToolId::LineSpacing);
        return window().toolWindow(ToolWindow::LineSpacing);
    }
    static QLineEdit* spacingBox(QWidget* w) { return w->findChild<QLineEdit*>(QStringLiteral("spacingBox")); }
    static QPushButton* button(QWidget* w, const char* name)
    {
        return w->findChild<QPushButton*>(QString::fromUtf8(name));
    }
    bool closed()
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window().toolWindow(ToolWindow::LineSpacing) == nullptr;
    }
    QString spacingShown() { return window().bar().tool(BandId::FormatBar, ToolId::LineSpacing).Text(); }
};

} // namespace

TEST_F(LineSpacingWindowTest, OpensAsTheDialogOfTheSpacingBox)
{
    window().document().setEncoding(QStringLiteral("GBK"));
    QWidget* w = openSpacingWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(window().encodingPane(), "");
    EXPECT_EQ(w->windowTitle(), "设置行距");
    EXPECT_EQ(w->findChild<QLabel*>()->text(), "行距:");
    EXPECT_EQ(button(w, "okButton")->text(), "确 定");
    EXPECT_EQ(button(w, "cancelButton")->text(), "取 消");
    EXPECT_EQ(w->size(), QSize(250, 64));
    EXPECT_TRUE(spacingBox(w)->text().isEmpty());
}

TEST_F(LineSpacingWindowTest, OkAppliesTheLeadingNumberTimesTheSize)
{
    struct Row {
        const char* typed;
        double points;
        int spacing, offset;
    };
    const Row rows[] = {
        // clang-format off
        {"", 12, 0, 0},       {"2", 10.5, 2, 21},    {"2.5", 12, 2, 24},   {"3.5", 12, 4, 48},
        {"-1.5", 12, -2, -24}, {"-1", 12, -1, -12},  {"12abc", 10, 12, 120}, {"1 2", 10, 12, 120},
        {"abc", 12, 0, 0},     {"&H10", 10, 16, 160}, {"3", 10.5, 3, 32}, // 31.5 twips to the even 32
        // clang-format on
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        selectAll(row.points);
        doc().setSelCharOffset(50);
        QWidget* w = openSpacingWindow();
        spacingBox(w)->setText(QString::fromUtf8(row.typed));
        button(w, "okButton")->click();
        EXPECT_TRUE(closed());
        EXPECT_EQ(window().session().format.lineSpacing, row.spacing);
        EXPECT_EQ(doc().SelCharOffset(), std::optional<int>(row.offset));
        EXPECT_EQ(window().session().format.startCharOffset, row.offset);
        EXPECT_EQ(spacingShown(), QString::number(row.spacing));
    }
}

TEST_F(LineSpacingWindowTest, RefusedNumbersAndMixedSizesStillClose)
{
    selectAll(12);
    window().session().format.lineSpacing = 3;
    QWidget* w = openSpacingWindow();
    spacingBox(w)->setText(QStringLiteral("123456789012"));
    button(w, "okButton")->click();
    EXPECT_TRUE(closed());
    EXPECT_EQ(window().session().format.lineSpacing, 3);
    EXPECT_EQ(doc().SelCharOffset(), std::optional<int>(36));
    EXPECT_EQ(spacingShown(), "3");

    doc().setSelLength(2);
    doc().setSelFontSize(20);
    doc().setSelLength(4);
    w = openSpacingWindow();
    spacingBox(w)->setText(QStringLiteral("2"));
    button(w, "okButton")->click();
    EXPECT_TRUE(closed());
    EXPECT_EQ(doc().SelCharOffset(), std::optional<int>(0));
    EXPECT_EQ(window().session().format.startCharOffset, 0);
    EXPECT_EQ(spacingShown(), "2");
}

TEST_F(LineSpacingWindowTest, CancelChangesNothingAndTheBaseIsWhatEndingScriptsReturnTo)
{
    selectAll(12);
    QWidget* w = openSpacingWindow();
    spacingBox(w)->setText(QStringLiteral("5"));
    button(w, "cancelButton")->click();
    EXPECT_TRUE(closed());
    EXPECT_EQ(window().session().format.lineSpacing, 0);
    EXPECT_EQ(doc().SelCharOffset(), std::optional<int>(0));
    EXPECT_EQ(spacingShown(), "0");

    w = openSpacingWindow();
    spacingBox(w)->setText(QStringLiteral("2"));
    button(w, "okButton")->click();
    click(ToolId::Superscript);
    click(ToolId::EndScript);
    EXPECT_EQ(doc().SelCharOffset(), std::optional<int>(24));
    EXPECT_EQ(doc().SelFontSize(), std::optional<double>(12));
}
