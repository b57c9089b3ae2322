// Loading and saving: code page 936 text byte for byte, RTF through our reader and writer, and
// files that cannot be read or written.
#include "conversion/apperror.h"
#include "platform/richtextbox.h"
#include "platform/rtf/rtf.h"
#include "support/files.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString Fixture = QStringLiteral(MOZHOU_FIXTURES "/text/gbk_breaks.txt");

TEST(RichTextBoxFiles, PlainTextLoadsAndSavesInCodePage936)
{
    RichTextBox box;
    const TextFileFormat format = box.LoadFile(Fixture);
    // The file's lone LF ends a paragraph as its CR LF do; with both kinds, it saves as CR LF.
    EXPECT_EQ(box.Text(), QStringLiteral("中文第一行\r\n第二行\r\n同一段，末尾\r\n\r\nEnglish 与 GBK 混排：￥１２３"));
    EXPECT_EQ(format.encoding, TextEncoding::CodePage936);
    EXPECT_EQ(format.lineEnds, LineEnds::CrLf);

    QTemporaryDir dir;
    const QString saved = dir.filePath("saved.txt");
    box.SaveFile(saved, SaveType::Text);
    EXPECT_EQ(readAll(saved), readAll(Fixture).replace("\xD0\xD0\n", "\xD0\xD0\r\n"));
}

TEST(RichTextBoxFiles, EveryLineEndOfAFileEndsAParagraphAndSavesAsTheFileHadIt)
{
    struct Row {
        const char* what;
        QByteArray bytes;
        QString text;
        TextEncoding encoding;
        LineEnds lineEnds;
        QByteArray saved;
    };
    const Row rows[] = {
        {"GBK, LF", "\xD6\xD0\n\n\xCE\xC4\n", "中\r\n\r\n文\r\n", TextEncoding::CodePage936, LineEnds::Lf,
         "\xD6\xD0\n\n\xCE\xC4\n"},
        {"GBK, lone CR", "a\rb", "a\r\nb", TextEncoding::CodePage936, LineEnds::CrLf, "a\r\nb"},
        // Nothing is lost in the document; the plain save writes "?" for what GBK lacks.
        {"UTF-8, LF", QStringLiteral("中文\n한😀\n").toUtf8(), "中文\r\n한😀\r\n", TextEncoding::Utf8, LineEnds::Lf,
         "\xD6\xD0\xCE\xC4\n??\n"},
        {"UTF-16, CR LF", QByteArray("\xFF\xFE\x5C\xD5\r\0\n\0\x41\0", 10), "한\r\nA", TextEncoding::Utf16LittleEndian,
         LineEnds::CrLf, "?\r\nA"},
    };
    QTemporaryDir dir;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        writeAll(dir.filePath("in.txt"), r.bytes);
        RichTextBox box;
        const TextFileFormat format = box.LoadFile(dir.filePath("in.txt"));
        EXPECT_EQ(box.Text(), r.text);
        EXPECT_EQ(format.encoding, r.encoding);
        EXPECT_EQ(format.lineEnds, r.lineEnds);
        box.SaveFile(dir.filePath("out.txt"), SaveType::Text, format.lineEnds);
        EXPECT_EQ(readAll(dir.filePath("out.txt")), r.saved);
    }
}

TEST(RichTextBoxFiles, RtfFilesGoThroughTheRtfReader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.txt"); // the content decides, not the name
    const QByteArray rtf
        = "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0 \\'d6\\'d0\\b bold\\b0\\par next}";
    writeAll(path, rtf);
    RichTextBox box;
    box.LoadFile(path);

    QTextDocument expected;
    Rtf::read(rtf, &expected);
    QString text = expected.toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n")).replace(QChar::LineSeparator, u'\n');
    EXPECT_EQ(box.Text(), text);

    const QString saved = dir.filePath("saved.rtf");
    box.SaveFile(saved, SaveType::Rtf);
    EXPECT_EQ(readAll(saved), Rtf::write(box.document()));
}

TEST(RichTextBoxFiles, LoadingReplacesTheWholeDocument)
{
    RichTextBox box;
    box.setText("old text");
    box.setSelStart(3);
    box.setSelBold(true);
    box.LoadFile(Fixture);
    EXPECT_EQ(box.SelStart(), 0);
    box.setSelStart(0);
    box.setSelLength(box.TextLength());
    EXPECT_EQ(box.SelBold(), false);
}

TEST(RichTextBoxFiles, UnreadableFilesAreFileAccessErrors)
{
    QTemporaryDir dir;
    RichTextBox box;
    box.setText("kept");
    EXPECT_EQ(errorOf([&] { box.LoadFile(dir.filePath("missing.txt")); }), Failure::FileAccess);
    EXPECT_EQ(errorOf([&] { box.LoadFile(dir.path()); }), Failure::FileAccess);
    EXPECT_EQ(box.Text(), "kept");
}

TEST(RichTextBoxFiles, FailedSaveIsAnErrorAndLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    RichTextBox box;
    box.setText("text");
    EXPECT_EQ(errorOf([&] { box.SaveFile(dir.filePath("no/such/folder/a.txt"), SaveType::Text); }),
              Failure::FileAccess);
    EXPECT_EQ(errorOf([&] { box.SaveFile(dir.path(), SaveType::Text); }), Failure::FileAccess);
    EXPECT_TRUE(QDir(dir.path()).exists());
}

} // namespace

TEST(RichTextBoxFiles, AnRtfSaveKeepsEveryCharacterOfTheText)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("对象\uFFFC之后\U0001F600");
    writeAll(dir.filePath("in.txt"), text.toUtf8());
    RichTextBox box;
    box.LoadFile(dir.filePath("in.txt"));
    ASSERT_EQ(box.Text(), text);
    box.SaveFile(dir.filePath("out.rtf"), SaveType::Rtf);
    RichTextBox again;
    again.LoadFile(dir.filePath("out.rtf"));
    EXPECT_EQ(again.Text(), text);
}

// A file's characters are the document's: the separators and frame marks the document would take
// for breaks of its own, the character that stands in for them and an object character without a
// picture, from every kind of file, are one character each, found by Find, kept by an RTF save,
// and written as "?" by a plain save.
TEST(RichTextBoxFiles, AFilesCharactersAreTheDocumentsCharacters)
{
    const QString text = QString::fromUtf16(u"a\u2028b\u2029c\uFDD0d\uFDD1e\uFFFC\u2060f\r\n第二段\u2029");
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const struct {
        const char* what;
        QByteArray bytes;
    } rows[] = {
        {"UTF-8", text.toUtf8()},
        {"UTF-16", utf16},
        {"RTF",
         "{\\rtf1\\ansi\\ansicpg936 a\\u8232?b\\u8233?c\\u-560?d\\u-559?e\\u-4?\\u8288?f\\par "
         "\\'b5\\'da\\'b6\\'fe\\'b6\\'ce\\u8233?}"},
    };
    QTemporaryDir dir;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        writeAll(dir.filePath("in"), r.bytes);
        RichTextBox box;
        box.LoadFile(dir.filePath("in"));
        EXPECT_EQ(box.Text(), text);
        EXPECT_EQ(box.TextLength(), text.size());
        box.setSelStart(3);
        box.setSelLength(1);
        EXPECT_EQ(box.SelText(), QString(QChar(0x2029)));
        EXPECT_EQ(box.Find(QString(QChar(0xFDD1))), 7);
        EXPECT_EQ(box.SelStart(), 7);
        EXPECT_EQ(box.Find(QStringLiteral("第二")), 14);

        box.SaveFile(dir.filePath("out.rtf"), SaveType::Rtf);
        RichTextBox again;
        again.LoadFile(dir.filePath("out.rtf"));
        EXPECT_EQ(again.Text(), text);
        box.SaveFile(dir.filePath("out.txt"), SaveType::Text);
        EXPECT_EQ(readAll(dir.filePath("out.txt")), QByteArray("a?b?c?d?e??f\r\n\xB5\xDA\xB6\xFE\xB6\xCE?"));
    }
}

// The object character typed after a picture is text: an RTF save writes it as text and the file
// reads back with one picture and the character after it.
TEST(RichTextBoxFiles, ATypedObjectCharacterIsTextThroughAnRtfSave)
{
    RichTextBox box;
    box.show();
    box.setFocus();
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    box.insertPicture(picture);
    QApplication::processEvents();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0xFFFC)));
    QApplication::sendEvent(&box, &key);
    ASSERT_EQ(box.Text(), QString(2, QChar(0xFFFC)));

    QTemporaryDir dir;
    box.SaveFile(dir.filePath("out.rtf"), SaveType::Rtf);
    EXPECT_EQ(readAll(dir.filePath("out.rtf")).count("{\\pict"), 1);
    RichTextBox again;
    again.LoadFile(dir.filePath("out.rtf"));
    EXPECT_EQ(again.Text(), QString(2, QChar(0xFFFC)));
    QTextCursor second(again.document());
    second.setPosition(2);
    EXPECT_FALSE(second.charFormat().isImageFormat());
}
