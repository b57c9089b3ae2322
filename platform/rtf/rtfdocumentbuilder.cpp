/*
 * Builds a QTextDocument directly, on the same plan as ContentRecorder but writing through one
 * cursor. The constructor clears the document, turns undo off and opens an edit block. The
 * destructor closes that block and restores undo. The builder's lifetime therefore bounds one
 * edit, and it should end before the document is used.
 */
#include "rtfdocumentbuilder.h"

#include "textformat.h"

#include <QImage>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextList>
#include <QUrl>

namespace Rtf::detail {

DocumentBuilder::DocumentBuilder(QTextDocument* document)
    : m_document(document), m_undoWasEnabled(document->isUndoRedoEnabled())
{
    // undo's former state was read in the initialiser list, before clear and the switch below.
    m_document->clear();
    m_document->setUndoRedoEnabled(false);
    m_cursor = QTextCursor(m_document);
    m_cursor.beginEditBlock();
}

DocumentBuilder::~DocumentBuilder()
{
    m_cursor.endEditBlock();
    m_document->setUndoRedoEnabled(m_undoWasEnabled);
}

void DocumentBuilder::setCharFormat(const QTextCharFormat& format)
{
    if (format == m_format)
        return;
    flushRun();
    m_format = format;
}

void DocumentBuilder::appendStandIn(char16_t c)
{
    if (m_blockPending)
        startBlock();
    flushRun();
    QTextCharFormat format = m_format;
    format.setProperty(TextFormat::StandsFor, int(c));
    m_cursor.insertText(QString(QChar(TextFormat::StandIn)), format);
}

QString DocumentBuilder::addImage(const QImage& image)
{
    // Pre-increment makes the first name end in 1.
    const QString name = QStringLiteral("rtf-picture-%1").arg(++m_imageCount);
    m_document->addResource(QTextDocument::ImageResource, QUrl(name), image);
    return name;
}

void DocumentBuilder::insertImage(const QTextImageFormat& format)
{
    if (m_blockPending)
        startBlock();
    flushRun();
    m_cursor.insertImage(format);
}

void DocumentBuilder::endParagraph(const QTextBlockFormat& format, bool bullet)
{
    if (m_blockPending)
        startBlock();
    applyParagraph(format, bullet);
    m_blockPending = true;
}

void DocumentBuilder::finish(const QTextBlockFormat& format, bool bullet)
{
    if (!m_blockPending)
        applyParagraph(format, bullet);
}

void DocumentBuilder::flushRun()
{
    if (m_run.isEmpty())
        return;
    m_cursor.insertText(m_run, m_format);
    m_run.truncate(0);
}

void DocumentBuilder::startBlock()
{
    m_blockPending = false;
    // The new block takes a default block format. Its real one is set by applyParagraph when the
    // paragraph ends. The current character format goes to its mark.
    m_cursor.insertBlock(QTextBlockFormat(), m_format);
}

void DocumentBuilder::applyParagraph(const QTextBlockFormat& format, bool bullet)
{
    flushRun();
    // The cursor sits in the paragraph being ended, since insertion always happens at its end.
    m_cursor.setBlockFormat(format);
    // The paragraph mark keeps the format in force where the paragraph ends, which is what an
    // empty paragraph shows and what typing in it uses.
    m_cursor.setBlockCharFormat(m_format);
    if (!bullet) {
        // A paragraph without a bullet ends the list, so a later bullet starts a new one.
        m_list = nullptr;
    } else if (m_list && m_listItems < TextFormat::MaxListItems) {
        m_list->add(m_cursor.block());
        ++m_listItems;
    } else {
        QTextListFormat list;
        list.setStyle(QTextListFormat::ListDisc);
        list.setIndent(1);
        m_list = m_cursor.createList(list);
        m_listItems = 1;
    }
}

} // namespace Rtf::detail
