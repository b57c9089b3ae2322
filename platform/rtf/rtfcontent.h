#pragma once
// What RTF data holds for a document, read into plain data on any thread: its characters and, in
// the order they come, the steps that put them in with their formats, the pictures and the
// paragraphs. The document is filled from it where documents live (rtffilling.h).

#include <QImage>
#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextImageFormat>
#include <utility>
#include <vector>

namespace Rtf {

struct Content {
    enum class Kind : quint8 {
        Text, // `value` characters of `text` on, in character format `format`
        StandIn, // a stand-in for `standsFor`, in character format `format`
        Picture, // the picture of pictureFormats[format]
        NewParagraph, // a paragraph begins, its mark in character format `format`
        EndParagraph, // the paragraph ends in paragraph format `value`, its mark in `format`
    };
    struct Step {
        Kind kind = Kind::Text;
        bool bullet = false; // EndParagraph: the paragraph has a bullet
        char16_t standsFor = 0;
        int format = 0;
        int value = 0;
    };
    QString text;
    std::vector<Step> steps;
    QList<QTextCharFormat> charFormats;
    QList<QTextBlockFormat> paragraphFormats;
    QList<QTextImageFormat> pictureFormats;
    // The pictures the document shows, each under its name.
    QList<std::pair<QString, QImage>> pictures;
};

namespace detail {

// Takes what the reader finds (runs of text in one format, pictures, paragraphs and bullet lists)
// down as steps of Content: text is gathered into runs, so that the document sees one insertion
// per run.
class ContentRecorder {
public:
    ContentRecorder();

    // The format of the characters appended from now on.
    void setCharFormat(const QTextCharFormat& format);
    void append(char16_t c)
    {
        if (m_blockPending)
            startBlock();
        m_content.text.append(QChar(c));
    }
    // A character the document would take for a mark of its own: it goes in as a stand-in.
    void appendStandIn(char16_t c);
    // Keeps a picture for the document's resources; returns the name a QTextImageFormat shows it by.
    QString addImage(const QImage& image);
    void insertImage(const QTextImageFormat& format);
    // Ends the paragraph with its format. The next paragraph begins only when something is put
    // in it, so a \par just before the end of the data adds no empty paragraph.
    void endParagraph(const QTextBlockFormat& format, bool bullet);
    // Ends the last paragraph, unless a \par ended it already.
    void finish(const QTextBlockFormat& format, bool bullet);

    Content take();

private:
    void flushRun();
    void startBlock();
    void applyParagraph(const QTextBlockFormat& format, bool bullet);
    void add(Content::Kind kind, int value = 0);

    Content m_content;
    int m_format = 0; // in m_content.charFormats
    qsizetype m_runStart = 0;
    bool m_blockPending = false;
};

} // namespace detail

} // namespace Rtf
