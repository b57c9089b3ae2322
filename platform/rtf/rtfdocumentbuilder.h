#pragma once
// Builds a QTextDocument from what the RTF reader finds: runs of text in one format, pictures,
// paragraphs and bullet lists. Text is gathered into runs so the document sees one insertion
// per run, inside one edit block without undo.

#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

class QImage;
class QTextDocument;
class QTextImageFormat;
class QTextList;

namespace Rtf::detail {

class DocumentBuilder {
public:
    explicit DocumentBuilder(QTextDocument* document);
    ~DocumentBuilder();
    DocumentBuilder(const DocumentBuilder&) = delete;
    DocumentBuilder& operator=(const DocumentBuilder&) = delete;

    // The format of the characters appended from now on.
    void setCharFormat(const QTextCharFormat& format);
    void append(char16_t c)
    {
        if (m_blockPending)
            startBlock();
        m_run.append(QChar(c));
    }
    // A character the document would take for a mark of its own: it goes in as a stand-in.
    void appendStandIn(char16_t c);
    // Adds an image to the document's resources; returns the name a QTextImageFormat shows it by.
    QString addImage(const QImage& image);
    void insertImage(const QTextImageFormat& format);
    // Ends the paragraph with its format. The next paragraph begins only when something is put
    // in it, so a \par just before the end of the data adds no empty paragraph.
    void endParagraph(const QTextBlockFormat& format, bool bullet);
    // Ends the last paragraph, unless a \par ended it already.
    void finish(const QTextBlockFormat& format, bool bullet);

private:
    void flushRun();
    void startBlock();
    void applyParagraph(const QTextBlockFormat& format, bool bullet);

    QTextDocument* m_document;
    QTextCursor m_cursor;
    QString m_run;
    QTextCharFormat m_format;
    QTextList* m_list = nullptr;
    int m_listItems = 0;
    bool m_blockPending = false;
    bool m_undoWasEnabled;
    int m_imageCount = 0;
};

} // namespace Rtf::detail
