// Every change of formats the user makes — a format tool, a dialog, a box of the format band, the
// line-spacing window — is one step of the undo history: one 撤销 gives back the document as it
// was before it, in its RTF form, and 重做 gives the change again.
#include "support/formattedletter.h"
#include "support/mainwindowtest.h"
#include "tools/symbolsets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace {

class FormatStepsTest : public MainWindowTest {
protected:
    void openLetter()
    {
        const QString path = workFile(QStringLiteral("通知.rtf"));
        writeLetter(path);
        openWindow(u'"' + path + u'"');
        window().activateWindow();
    }
    QByteArray rtf() { return doc().savedBytes(SaveType::Rtf, LineEnds::CrLf); }
    void undoByKey() { QTest::keyClick(&doc(), Qt::Key_Z, Qt::ControlModifier); }

    // Types into a box of the format band key by key, over what it shows.
    void typeInto(ToolId tool, const char* text)
    {
        QLineEdit* edit = lineOf(tool);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    // Opens a box's list and picks the entry with the keyboard.
    void pick(ToolId tool, const QString& entry)
    {
        auto* combo = qobject_cast<QComboBox*>(box(tool).widget());
        combo->setFocus();
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        list->setCurrentIndex(combo->model()->index(combo->findText(entry, Qt::MatchExactly), 0));
        QTest::keyClick(list, Qt::Key_Return);
    }
    QWidget* toolWindow(ToolWindow which) { return window().toolWindow(which); }
};

struct FormatRow {
    const char* name;
    std::function<void()> change;
};

} // namespace

TEST_F(FormatStepsTest, EachFormatChangeIsOneStepOfTheHistory)
{
    const int body = int(LetterText.indexOf(u"各位"));
    const FormatRow rows[] = {
        {"粗体", [this] { click(ToolId::Bold); }},
        {"斜体", [this] { click(ToolId::Italic); }},
        {"删除线", [this] { click(ToolId::StrikeThru); }},
        {"下划线", [this] { click(ToolId::Underline); }},
        {"左对齐", [this] { click(ToolId::AlignLeft); }},
        {"居中", [this] { click(ToolId::Centre); }},
        {"右对齐", [this] { click(ToolId::AlignRight); }},
        {"前景颜色",
         [this] {
             prompts.chooseColor(QColor(200, 0, 0));
             click(ToolId::Colour);
         }},
        // 上标, 下标 and the 行距 window over characters of one size: a selection of mixed sizes
        // takes no offset.
        {"上标",
         [this, body] {
             select(body, body + 4);
             click(ToolId::Superscript);
         }},
        {"下标",
         [this, body] {
             select(body, body + 4);
             click(ToolId::Subscript);
         }},
        {"字体",
         [this] {
             QFont chosen(QStringLiteral("Liberation Serif"));
             chosen.setPointSizeF(14);
             chosen.setItalic(true);
             chosen.setUnderline(true);
             prompts.chooseFont(chosen);
             click(ToolId::Font);
         }},
        {"字体框", [this] { pick(ToolId::FontBox, QStringLiteral("黑体")); }},
        {"字号框", [this] { pick(ToolId::SizeBox, QStringLiteral("小二")); }},
        // A number typed key by key is one step, not one per key.
        {"字号框 typed", [this] { typeInto(ToolId::SizeBox, "16"); }},
        {"行距框 typed", [this] { typeInto(ToolId::LineSpacing, "12"); }},
        {"行距 window",
         [this, body] {
             select(body, body + 4);
             click(ToolId::LineSpacing);
             QWidget* spacing = toolWindow(ToolWindow::LineSpacing);
             spacing->findChild<QLineEdit*>(QStringLiteral("spacingBox"))->setText(QStringLiteral("2"));
             spacing->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
         }},
        // A Greek letter over the selection: the selection is set in its font, then replaced.
        {"插入字符",
         [this] {
             click(ToolId::InsertSymbol);
             QWidget* palette = toolWindow(ToolWindow::Symbols);
             palette->findChild<QAbstractButton*>(QStringLiteral("tab%1").arg(GreekTab))->click();
             QTest::mouseClick(palette->findChild<QLabel*>(QStringLiteral("cell0")), Qt::LeftButton);
         }},
    };
    for (const FormatRow& row : rows) {
        SCOPED_TRACE(row.name);
        openLetter();
        // The bold centred title and the start of the body.
        select(0, body + 4);
        const QByteArray before = rtf();
        row.change();
        const QByteArray changed = rtf();
        ASSERT_NE(changed, before);

        undoByKey();
        EXPECT_EQ(rtf(), before);
        click(ToolId::Redo);
        EXPECT_EQ(rtf(), changed);
        click(ToolId::Undo);
        EXPECT_EQ(rtf(), before);
        EXPECT_EQ(doc().Text(), LetterText);
    }
}

// 上下标取消 after 上标 is a step of its own: 撤销 gives back the raised text.
TEST_F(FormatStepsTest, EndingAScriptIsTakenBackToTheScript)
{
    openLetter();
    select(0, 4);
    click(ToolId::Superscript);
    const QByteArray raised = rtf();
    click(ToolId::EndScript);
    ASSERT_NE(rtf(), raised);
    undoByKey();
    EXPECT_EQ(rtf(), raised);
}

// A plain document keeps a plain record of the text typed into it; its first format step is taken
// back to the plain text, and typing after it is taken back to the formatted text.
TEST_F(FormatStepsTest, APlainDocumentGoesBackToPlainText)
{
    openWindow();
    window().activateWindow();
    QTest::keyClicks(&doc(), QStringLiteral("plain text"));
    const QByteArray plain = rtf();
    select(0, 5);
    click(ToolId::Bold);
    const QByteArray bold = rtf();
    ASSERT_NE(bold, plain);
    click(ToolId::Undo);
    EXPECT_EQ(rtf(), plain);
    click(ToolId::Redo);
    EXPECT_EQ(rtf(), bold);

    select(10, 0);
    QTest::keyClicks(&doc(), QStringLiteral("!"));
    ASSERT_EQ(doc().Text(), QStringLiteral("plain text!"));
    click(ToolId::Undo);
    EXPECT_EQ(doc().Text(), QStringLiteral("plain text"));
    EXPECT_EQ(rtf(), bold);
}

// A document whose formats alone changed is a changed document: closing the window after 右对齐
// of the centred title asks whether to save it; once it is saved it is no longer changed, and
// after 撤销 of the 右对齐 closing asks again.
TEST_F(FormatStepsTest, AChangeOfFormatsAloneIsAChangeToSave)
{
    const auto closingAsks = [this] {
        prompts.messages.clear();
        prompts.answer(MsgBoxResult::Cancel);
        const bool closed = window().close();
        return !closed && prompts.messages.size() == 1 && prompts.messages[0].text == "文件尚未存盘，保存吗?";
    };
    openLetter();
    const QByteArray before = rtf();
    click(ToolId::AlignRight);
    ASSERT_NE(rtf(), before);
    EXPECT_TRUE(closingAsks());

    QTest::keyClick(&doc(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window().document().isChanged());
    while (rtf() != before && window().document().canUndo())
        click(ToolId::Undo);
    ASSERT_EQ(rtf(), before);
    EXPECT_TRUE(closingAsks());
}

namespace {

// Every format of a document, paragraph by paragraph: each paragraph's own formats and each run
// of its characters with its format.
struct Formats {
    std::vector<std::pair<QTextBlockFormat, QTextCharFormat>> paragraphs;
    std::vector<std::tuple<int, int, QTextCharFormat>> runs;
    bool operator==(const Formats&) const = default;
};

Formats formatsOf(const QTextDocument& document)
{
    Formats formats;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        formats.paragraphs.emplace_back(block.blockFormat(), block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it)
            formats.runs.emplace_back(it.fragment().position(), it.fragment().length(), it.fragment().charFormat());
    }
    return formats;
}

// What Qt's own merge of the change over the whole document makes of it.
Formats mergedAtOnce(const QTextDocument& document, const std::function<void(QTextCursor&)>& merge)
{
    std::unique_ptr<QTextDocument> copy(document.clone());
    QTextCursor whole(copy.get());
    whole.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    merge(whole);
    return formatsOf(*copy);
}

struct LongFormatRow {
    const char* name;
    std::function<void()> change;
    // The change as one merge over the whole text, where it is one.
    std::function<void(QTextCursor&)> atOnce;
};

} // namespace

// A change of formats over a selection of hundreds of thousands of characters, in many formats,
// with pictures among them, is made while the window's timers run, looks as Qt's merge over the
// whole selection makes it look, and is still one step: 撤销 gives back the document as it was,
// formats and pictures too, and 重做 gives the change again.
TEST_F(FormatStepsTest, AChangeOfALongSelectionIsMadeWhileTheWindowGoesOnAndIsOneStep)
{
    const QString path = workFile(QStringLiteral("长通知.rtf"));
    {
        const QString letterPath = workFile(QStringLiteral("通知.rtf"));
        writeLetter(letterPath);
        RichTextBox letter;
        letter.LoadFile(letterPath);
        // Of one size, so that 上标 over all of it has a size to offset by.
        letter.setSelStart(0);
        letter.setSelLength(letter.TextLength());
        letter.setSelFontSize(10.5);
        const QTextDocumentFragment whole(letter.document());
        QTextCursor end(letter.document());
        for (int copies = 0; copies < 3000; ++copies) {
            end.movePosition(QTextCursor::End);
            end.insertBlock();
            end.insertFragment(whole);
        }
        writeBytes(path, letter.savedBytes(SaveType::Rtf, LineEnds::CrLf));
    }
    const LongFormatRow rows[] = {
        {"粗体", [this] { click(ToolId::Bold); },
         [](QTextCursor& whole) {
             QTextCharFormat bold;
             bold.setFontWeight(QFont::Bold);
             whole.mergeCharFormat(bold);
         }},
        {"居中", [this] { click(ToolId::Centre); },
         [](QTextCursor& whole) {
             QTextBlockFormat centred;
             centred.setAlignment(Qt::AlignHCenter);
             whole.mergeBlockFormat(centred);
         }},
        {"字体框", [this] { pick(ToolId::FontBox, QStringLiteral("黑体")); },
         [](QTextCursor& whole) {
             QTextCharFormat font;
             font.setFontFamilies({QStringLiteral("黑体")});
             whole.mergeCharFormat(font);
         }},
        {"字号框", [this] { pick(ToolId::SizeBox, QStringLiteral("小二")); }, {}},
        {"上标", [this] { click(ToolId::Superscript); }, {}},
    };
    for (const LongFormatRow& row : rows) {
        SCOPED_TRACE(row.name);
        openWindow(u'"' + path + u'"');
        window().activateWindow();
        ASSERT_GT(doc().TextLength(), 200'000);
        QTest::keyClick(&doc(), Qt::Key_A, Qt::ControlModifier);
        const QByteArray before = rtf();
        std::optional<Formats> expected;
        if (row.atOnce)
            expected = mergedAtOnce(*doc().document(), row.atOnce);

        const auto windowGoesOnDuring = [](const std::function<void()>& action) {
            bool ran = false;
            QTimer::singleShot(0, [&] { ran = true; });
            action();
            return ran;
        };
        EXPECT_TRUE(windowGoesOnDuring(row.change));
        if (expected) {
            EXPECT_TRUE(formatsOf(*doc().document()) == *expected);
        }
        const QByteArray changed = rtf();
        ASSERT_TRUE(changed != before);

        // (Compared as equal or not: a difference of megabytes of RTF says nothing more.) 撤销 and
        // 重做 put the formats back as the change made them, a slice at a time.
        EXPECT_TRUE(windowGoesOnDuring([this] { click(ToolId::Undo); }));
        EXPECT_TRUE(rtf() == before);
        EXPECT_TRUE(windowGoesOnDuring([this] { click(ToolId::Redo); }));
        EXPECT_TRUE(rtf() == changed);
        click(ToolId::Undo);
        EXPECT_TRUE(rtf() == before);
    }
}
