#include "platform/richtextbox.h"
#include "tools/arttextrenderer.h"
#include "tools/arttextwindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

const ArtText Defaults{.text = QStringLiteral("墨舟"),
                       .fontName = QStringLiteral("宋体"),
                       .pointSize = 48,
                       .bold = true,
                       .italic = true,
                       .style = 15};

QImage rendered(const ArtText& art)
{
    const std::optional<QImage> picture = renderArtText(art);
    return picture ? *picture : QImage();
}

QImage firstPicture(const QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QTextImageFormat format = it.fragment().charFormat().toImageFormat(); format.isValid())
                return document.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
    return {};
}

class ArtTextWindowTest : public ::testing::Test {
protected:
    ~ArtTextWindowTest() override { delete window; }

    template <class T>
    T* child(const char* name) const
    {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QComboBox* styleBox() const { return child<QComboBox>("styleBox"); }
    QComboBox* sizeBox() const { return child<QComboBox>("sizeBox"); }

    RichTextBox document;
    QPointer<ArtTextWindow> window = new ArtTextWindow(document);
};

TEST_F(ArtTextWindowTest, OpensWithTheListsAndTheDefaultsPreviewed)
{
    EXPECT_EQ(window->windowTitle(), "插入艺术字");
    EXPECT_EQ(styleBox()->count(), 31);
    EXPECT_EQ(styleBox()->itemText(30), "30");
    EXPECT_EQ(sizeBox()->count(), 96);
    EXPECT_EQ(sizeBox()->itemText(0), "5");
    EXPECT_EQ(sizeBox()->itemText(95), "100");
    EXPECT_GT(child<QComboBox>("fontBox")->count(), 0);
    EXPECT_EQ(child<QComboBox>("fontBox")->currentText(), "宋体");
    EXPECT_EQ(styleBox()->currentText(), "15");
    EXPECT_EQ(sizeBox()->currentText(), "48");
    EXPECT_EQ(child<QPlainTextEdit>("textBox")->toPlainText(), "墨舟");
    EXPECT_EQ(window->previewPicture(), rendered(Defaults));
    EXPECT_TRUE(child<QPushButton>("insertButton")->isEnabled());
}

TEST_F(ArtTextWindowTest, StyleTextIsClampedBeforeItIsRounded)
{
    struct Row {
        const char* typed;
        const char* shown;
        int style;
    };
    const Row rows[] = {
        // clang-format off
        {"45", "30", 30},      {"-2", "0", 0},        {"30.4", "30", 30},  {"29.6", "29.6", 30},
        {"-0.3", "0", 0},      {"12.5", "12.5", 12},  {"13.5", "13.5", 14}, {"abc", "abc", 0},
        // clang-format on
        {"7 号", "7 号", 7},
    };
    for (const Row& row : rows) {
        styleBox()->setEditText(QString::fromUtf8(row.typed));
        EXPECT_EQ(styleBox()->currentText(), QString::fromUtf8(row.shown)) << row.typed;
        ArtText expected = Defaults;
        expected.style = row.style;
        EXPECT_EQ(window->previewPicture(), rendered(expected)) << row.typed;
    }
}

TEST_F(ArtTextWindowTest, SizeTheRendererRefusesKeepsThePreviousPreview)
{
    struct Row {
        const char* typed;
        double size; // 0: the preview at 48 stays
    };
    const Row rows[] = {{"36", 36}, {"36abc", 36}, {"12.5", 12.5}, {"0", 0}, {"-5", 0}, {"abc", 0}, {"2000", 0}};
    for (const Row& row : rows) {
        sizeBox()->setEditText(QStringLiteral("48"));
        sizeBox()->setEditText(QString::fromUtf8(row.typed));
        ArtText expected = Defaults;
        expected.pointSize = row.size > 0 ? row.size : 48;
        EXPECT_EQ(window->previewPicture(), rendered(expected)) << row.typed;
    }
}

TEST_F(ArtTextWindowTest, TogglesKeyReleasesAndInputMethodTextRenderAtOnce)
{
    ArtText expected = Defaults;
    QTest::mouseClick(child<QCheckBox>("boldBox"), Qt::LeftButton);
    expected.bold = false;
    EXPECT_EQ(window->previewPicture(), rendered(expected));
    QTest::mouseClick(child<QCheckBox>("italicBox"), Qt::LeftButton);
    expected.italic = false;
    EXPECT_EQ(window->previewPicture(), rendered(expected));

    auto* textBox = child<QPlainTextEdit>("textBox");
    textBox->setPlainText(QStringLiteral("艺术\n字"));
    EXPECT_EQ(window->previewPicture(), rendered(expected)) << "a change without a key release";
    QTest::keyRelease(textBox, Qt::Key_Shift);
    expected.text = QStringLiteral("艺术\n字");
    EXPECT_EQ(window->previewPicture(), rendered(expected));

    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("舟"));
    QCoreApplication::sendEvent(textBox, &commit);
    QCoreApplication::processEvents();
    expected.text = textBox->toPlainText();
    EXPECT_TRUE(expected.text.contains(u'舟'));
    EXPECT_EQ(window->previewPicture(), rendered(expected)) << "text from an input method";

    textBox->setPlainText(QStringLiteral("\n"));
    QTest::keyRelease(textBox, Qt::Key_Return);
    EXPECT_EQ(window->previewPicture(), rendered(expected)) << "a blank text keeps the preview";
}

TEST_F(ArtTextWindowTest, InsertPutsThePreviewAtTheCaretAndItSurvivesRtf)
{
    document.setText(QStringLiteral("ab"));
    document.setSelStart(1);
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    styleBox()->setEditText(QStringLiteral("30"));
    const QImage preview = window->previewPicture();

    QTest::mouseClick(child<QPushButton>("insertButton"), Qt::LeftButton);
    EXPECT_EQ(document.Text(), QStringLiteral("a\uFFFCb"));
    EXPECT_EQ(document.SelStart(), 2);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
    EXPECT_FALSE(window.isNull());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("art.rtf"));
    document.SaveFile(path, SaveType::Rtf);
    RichTextBox reloaded;
    reloaded.LoadFile(path);
    EXPECT_EQ(reloaded.Text(), document.Text());
    const QImage picture = firstPicture(*reloaded.document());
    EXPECT_EQ(picture.convertToFormat(QImage::Format_ARGB32), preview.convertToFormat(QImage::Format_ARGB32));
}

TEST(ArtTextWindowClosing, CloseButtonAndEscapeDestroyTheWindow)
{
    const std::function<void(ArtTextWindow&)> closings[] = {
        [](ArtTextWindow& w) {
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("closeButton")), Qt::LeftButton);
        },
        [](ArtTextWindow& w) {
            w.show();
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            QTest::keyClick(w.findChild<QPlainTextEdit*>(QStringLiteral("textBox")), Qt::Key_Escape);
        },
    };
    RichTextBox document;
    for (const auto& close : closings) {
        QPointer<ArtTextWindow> window = new ArtTextWindow(document);
        close(*window);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
        delete window;
    }
}

TEST(ArtTextRenderer, EveryStyleDrawsOnATransparentPictureAtTheSize)
{
    for (int style = 0; style < ArtTextStyleCount; ++style) {
        ArtText art = Defaults;
        art.style = style;
        const QImage small = rendered(art);
        art.pointSize = 96;
        const QImage large = rendered(art);
        ASSERT_FALSE(small.isNull()) << style;
        EXPECT_EQ(qAlpha(small.pixel(0, 0)), 0) << style;
        EXPECT_NEAR(double(large.height()) / small.height(), 2.0, 0.15) << style;
    }
    ArtText unknown = Defaults;
    unknown.style = ArtTextStyleCount;
    EXPECT_FALSE(renderArtText(unknown));
}

} // namespace
