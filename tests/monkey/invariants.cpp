/*
 * Checks the state the monkey leaves behind. brokenInvariant rebuilds the text straight from the
 * QTextDocument's blocks and holds the control's Text, TextLength and selection against it, first
 * for the editor and then for the scratch box. brokenRtfRoundTrip saves a box as RTF, reopens it,
 * compares the rebuilt text and then passes the saved bytes to the RTF fixpoint check. Each
 * returns an empty string when all holds, else a message naming the first fault found.
 */
#include "invariants.h"

#include "app/mainwindow.h"
#include "app/startup.h"
#include "platform/richtextbox.h"
#include "platform/richtextbox_private.h"
#include "platform/rtf/textformat.h"
#include "support/rtf_test_util.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// Text as the document's blocks give it, built without the control's own index: CR LF between
// paragraphs, LF for a line break, and each stand-in as the character it stands for.
QString textOfBlocks(const QTextDocument& doc)
{
    QString text;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // A block that continues a split long paragraph joins the one before it without CR LF, and
        // the first block gets no separator.
        if (block != doc.begin() && !RichText::continuesParagraph(block))
            text += QStringLiteral("\r\n");
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QString piece = it.fragment().text().replace(QChar::LineSeparator, u'\n');
            if (const char16_t stoodFor = TextFormat::standsFor(it.fragment().charFormat()))
                piece.replace(QChar(TextFormat::StandIn), QChar(stoodFor));
            text += piece;
        }
    }
    return text;
}

bool splitsBreak(const QString& text, int position)
{
    // For "a\r\nb", position 2 falls between CR and LF and gives true; position 0 and the end
    // never split.
    return position > 0 && position < text.size() && text[position - 1] == u'\r' && text[position] == u'\n';
}

QString brokenInvariant(RichTextBox& box, const char* which)
{
    const QString name = QString::fromUtf8(which) + QStringLiteral(": ");
    const QString text = box.Text();
    if (text != textOfBlocks(*box.document()))
        return name + QStringLiteral("Text is not the document's paragraphs");
    if (box.TextLength() != text.size())
        return name + QStringLiteral("TextLength %1, Text has %2").arg(box.TextLength()).arg(text.size());
    const int start = box.SelStart(), length = box.SelLength();
    if (start < 0 || length < 0 || start + length > text.size())
        return name + QStringLiteral("selection %1+%2 outside %3").arg(start).arg(length).arg(text.size());
    if (splitsBreak(text, start) || splitsBreak(text, start + length))
        return name + QStringLiteral("selection %1+%2 splits a CR LF").arg(start).arg(length);
    if (box.SelText() != text.mid(start, length))
        return name + QStringLiteral("SelText is not the selected text");
    // block.length() counts the block separator, hence the minus one.
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next())
        if (block.length() - 1 > RichText::LongParagraph)
            return name + QStringLiteral("a block of %1 characters").arg(block.length() - 1);
    if (RichText::continuesParagraph(box.document()->begin()))
        return name + QStringLiteral("the first block continues a paragraph");
    return {};
}

} // namespace

QString brokenInvariant(MainWindow& window)
{
    if (!window.windowTitle().endsWith(AppTitle))
        return QStringLiteral("caption %1").arg(window.windowTitle());
    const QString broken = brokenInvariant(window.editor(), "document");
    // The scratch box is checked only once the editor passes, so the message names the first box
    // that fails.
    return broken.isEmpty() ? brokenInvariant(window.document().scratch(), "scratch") : broken;
}

QString brokenRtfRoundTrip(RichTextBox& box, const QString& folder)
{
    const QString path = folder + QStringLiteral("/round-trip.rtf");
    box.SaveFile(path, SaveType::Rtf);
    RichTextBox reopened;
    reopened.LoadFile(path);
    const QString before = textOfBlocks(*box.document()), after = textOfBlocks(*reopened.document());
    if (after != before) {
        qsizetype at = 0;
        // at stops at the first differing character or at the shorter length: "abc" against "abd"
        // gives 2.
        while (at < before.size() && at < after.size() && before[at] == after[at])
            ++at;
        return QStringLiteral(
                   "RTF save and reopen: Text differs at %1 of %2 (%3 characters after): \"%4\" became \"%5\"")
            .arg(at)
            .arg(before.size())
            .arg(after.size())
            .arg(before.mid(at, 20), after.mid(at, 20));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("RTF save: the file cannot be read");
    // The bytes written to the file go through the fixpoint check, so a save that reads back to
    // the same text still fails if rewriting it changes the document or the bytes; the message is
    // cut to 2000 characters.
    const QString fault = RtfTest::fixpointFault(file.readAll());
    return fault.isEmpty() ? QString() : QStringLiteral("RTF fixpoint: ") + fault.left(2000);
}
