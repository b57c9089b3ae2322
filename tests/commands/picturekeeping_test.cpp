// A picture is no text to convert: every command that rewrites a document holding one, its length
// changing or not, leaves the picture where its character ended up, and the picture is still
// there once the document is saved as RTF and opened again.
#include "support/mainwindowtest.h"
#include "support/recordingsound.h"
#include "tools/findwindow.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <functional>

namespace {

// Each picture takes this one character in the document text.
const QChar Picture(0xFFFC);
// Spaces, parentheses, half-width letters, an amount, blank paragraphs, and the picture in the
// fourth paragraph give every command something to rewrite around the picture.
const QString PictureText = QStringLiteral("  第一段，有空格 (abc)。金额1005元\r\n"
                                           "\r\n"
                                           "\r\n"
                                           "  图：\uFFFC 在这里\r\n"
                                           "末行 end.");

// The document as it shows: each picture as [图], any other character as it is, paragraphs
// joined by CR LF.
QString shown(const QTextDocument& document)
{
    QStringList paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString paragraph;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Adjacent image characters can fall into one fragment, so [图] is repeated by the
            // fragment's length. This keeps the result comparable with withPicturesShown of the
            // text, whose paragraphs also end in CR LF.
            paragraph += fragment.charFormat().isImageFormat() ? QStringLiteral("[图]").repeated(fragment.length())
                                                               : fragment.text();
        }
        paragraphs << paragraph;
    }
    return paragraphs.join(QStringLiteral("\r\n"));
}

QString withPicturesShown(QString text) { return text.replace(Picture, QStringLiteral("[图]")); }

class PictureKeepingTest : public MainWindowTest {
protected:
    // Builds the document once per test. The text is set without the picture, the caret goes to
    // the picture's index, and the image is inserted there. The result must equal PictureText
    // before it is saved as RTF, and each row opens that file again.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        documentPath = workFile(QStringLiteral("图文.rtf"));
        RichTextBox box;
        box.setText(QString(PictureText).remove(Picture));
        QImage picture(20, 12, QImage::Format_RGB32);
        picture.fill(Qt::darkMagenta);
        box.setSelStart(int(PictureText.indexOf(Picture)));
        box.insertPicture(picture);
        ASSERT_EQ(box.Text(), PictureText);
        box.SaveFile(documentPath, SaveType::Rtf);
    }

    void openDocument()
    {
        // Opens the file by passing its quoted path to a new window, as a start argument.
        openWindow(u'"' + documentPath + u'"');
        ASSERT_EQ(doc().Text(), PictureText);
    }

    // The picture stands where its character is, once.
    void expectThePictureInPlace()
    {
        // Exactly one picture character, and the image fragment sits at that same place in what is
        // shown.
        EXPECT_EQ(doc().Text().count(Picture), 1);
        EXPECT_EQ(shown(*doc().document()), withPicturesShown(doc().Text()));
    }

    // 另存为 with the RTF filter, then 打开 of what was written: the same text, the picture in it.
    void expectThePictureSavedAndOpenedAgain()
    {
        const QString text = doc().Text();
        const QString path = workFile(QStringLiteral("结果.rtf"));
        prompts.chooseFiles({path}, 2);
        click(ToolId::SaveAs);
        // The saved bytes must hold an RTF picture group.
        EXPECT_TRUE(readBytes(path).contains("\\pict"));
        // Filter 3 is the Richtext entry of the Open dialog.
        prompts.chooseFiles({path}, 3);
        click(ToolId::Open);
        EXPECT_EQ(doc().Text(), text);
        EXPECT_EQ(shown(*doc().document()), withPicturesShown(text));
    }

    void replaceAll(const QString& what, const QString& with)
    {
        // Opens the find window, fills its boxes by object name, and queues Yes for the question
        // the button asks before replacing.
        run(ToolId::ReplaceAll);
        auto* finder = static_cast<FindWindow*>(window().toolWindow(ToolWindow::Find));
        finder->findChild<QLineEdit*>(QStringLiteral("findBox"))->setText(what);
        finder->findChild<QLineEdit*>(QStringLiteral("replaceBox"))->setText(with);
        prompts.answer(MsgBoxResult::Yes);
        finder->findChild<QPushButton*>(QStringLiteral("replaceAllButton"))->click();
    }

    QString documentPath;
    RecordingSound sound;
};

struct CommandRow {
    const char* name;
    std::function<void()> run;
    bool roundTrip = false; // gives back the text it started from
};

} // namespace

TEST_F(PictureKeepingTest, EveryRewriteLeavesThePictureWhereItsCharacterWent)
{
    // Queues as many Yes answers as the command asks questions, and then clicks; rows pass 1 for
    // commands that ask first.
    const auto tool = [this](ToolId id, int questions = 0) {
        return [this, id, questions] {
            for (int i = 0; i < questions; ++i)
                prompts.answer(MsgBoxResult::Yes);
            click(id);
        };
    };
    const auto wholeSelected = [this](ToolId id) {
        return [this, id] {
            // Ctrl+A on the editor selects everything, so the command works on a selection that
            // covers the picture.
            QTest::keyClick(&doc(), Qt::Key_A, Qt::ControlModifier);
            click(id);
        };
    };
    const CommandRow rows[] = {
        {"删多余空行", tool(ToolId::DeleteBlankLines)},
        {"删多余空行 (Ctrl+A)", wholeSelected(ToolId::DeleteBlankLines)},
        {"删全部回车", tool(ToolId::DeleteAllLineEnds)},
        {"删多余回车", tool(ToolId::DeleteExtraLineEnds, 1)},
        {"删全部空格", tool(ToolId::DeleteAllSpaces)},
        {"删全部空格 (Ctrl+A)", wholeSelected(ToolId::DeleteAllSpaces)},
        {"删段首空格", tool(ToolId::DeleteLeadingSpaces)},
        {"删非段首空格", tool(ToolId::DeleteNonLeadingSpaces)},
        {"加段首空格", tool(ToolId::AddParagraphIndents)},
        {"加段间空行", tool(ToolId::AddBlankLinesBetween)},
        {"原段首全带空格", tool(ToolId::JoinBrokenLines, 1)},
        {"原段首不全带空格", tool(ToolId::Reindent)},
        {"段落试分", tool(ToolId::SplitParagraphs)},
        {"半角->全角", tool(ToolId::HalfToFullWidth)},
        {"全角->半角", tool(ToolId::FullToHalfWidth)},
        {"中->英", tool(ToolId::ChineseToEnglishPunctuation)},
        {"英->中", tool(ToolId::EnglishToChinesePunctuation, 1)},
        {"HTM->TXT", tool(ToolId::HtmlToText)},
        {"GBK->HZ", tool(ToolId::GbkToHz)},
        {"GBK->HZ, HZ->GBK",
         [this] {
             click(ToolId::GbkToHz);
             click(ToolId::HzToGbk);
         },
         true},
        {"字符->十六进制", tool(ToolId::CharsToHex)},
        {"字符->十六进制 (Ctrl+A)", wholeSelected(ToolId::CharsToHex)},
        {"字符->十六进制, 十六进制->字符",
         [this] {
             click(ToolId::CharsToHex);
             click(ToolId::HexToChars);
         },
         true},
        {"转人民币大写",
         [this] {
             const int amount = int(PictureText.indexOf(u"1005"));
             // Selects from 1005 through the picture inclusive, so the length is the picture's
             // index plus 1 minus the amount's index. The result must be the amount in words
             // followed by the picture character.
             select(amount, int(PictureText.indexOf(Picture)) + 1 - amount);
             click(ToolId::AmountInWords);
             EXPECT_TRUE(doc().Text().contains(QStringLiteral("壹仟零伍元整\uFFFC")));
         }},
        {"全部替换", [this] { replaceAll(QStringLiteral("空格"), QStringLiteral("空白的格子")); }},
    };
    for (const CommandRow& row : rows) {
        SCOPED_TRACE(row.name);
        openDocument();
        row.run();
        // Round-trip rows must return the starting text. Every other row must change it, and the
        // test stops on one that does not, since a row that rewrites nothing would prove nothing
        // about the picture.
        if (row.roundTrip) {
            EXPECT_EQ(doc().Text(), PictureText);
        } else {
            ASSERT_NE(doc().Text(), PictureText);
        }
        expectThePictureInPlace();
        expectThePictureSavedAndOpenedAgain();
    }
}
