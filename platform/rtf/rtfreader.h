#pragma once
// The RTF reader: walks the tokens with a stack of group states and hands text, pictures and
// paragraphs to the content recorder.

#include "rtf.h"
#include "rtfbytedecoder.h"
#include "rtfcontent.h"
#include "rtfkeywords.h"
#include "rtfpicture.h"
#include "rtftokenizer.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <vector>

namespace Rtf::detail {

class Reader {
public:
    explicit Reader(QByteArrayView data, const ReadProgress& progress = {});
    // Reads the data through; what it holds for a document.
    Content run();

private:
    enum class Destination : unsigned char { Body, Skip, FontTable, ColorTable, Picture, Object, BulletProperties };
    enum class RunType : unsigned char { LowAnsi, HighAnsi, DoubleByte };

    struct CharState {
        int font = -1; // -1: the default font
        int halfPoints = 24;
        bool bold = false, italic = false, underline = false, strike = false;
        QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
        int offsetTwips = 0;
        int foreground = -1; // colour table index; -1 none
        int background = -1;
        bool operator==(const CharState&) const = default;
    };
    struct ParagraphState {
        Qt::Alignment alignment = Qt::AlignLeft;
        int left = 0, right = 0, first = 0;
        bool bullet = false;
    };
    struct State {
        CharState ch;
        ParagraphState paragraph;
        Destination destination = Destination::Body;
        RunType runType = RunType::LowAnsi;
        bool rightToLeft = false;
        int unicodeSkip = 1;
        qsizetype tableStart = -1; // offset of the word that made this group a font or colour table
    };
    struct FontEntry {
        QString name;
        int codePage = 0; // 0: the document's
    };
    // What stands for a span left out of a picture where it could join what comes before and
    // after: it ends a control word before it and leaves the state as it was.
    static constexpr const char* EmptyGroup = "{}";
    // A span of the data left out of a picture's source: what the reader took for the document.
    struct Cut {
        qsizetype begin, end;
        const char* replacement;
    };
    struct Picture {
        std::size_t depth = 0; // the stack's size in the picture's group; 0: no picture is open
        PictureKind kind = PictureKind::None;
        int goalWidth = 0, goalHeight = 0; // twips
        int scaleX = 100, scaleY = 100; // percent
        QByteArray data;
        int highNibble = -1;
        bool tooLarge = false;
        qsizetype sourceStart = 0; // offset of the \pict word
        int unicodeSkip = 1; // in force where the picture began
        std::vector<Cut> cuts; // in the order of the data, none inside another
    };

    State& state() { return m_stack.back(); }
    void pushGroup(qsizetype groupStart);
    // False once the outermost group has closed: the document ends there.
    bool popGroup();
    void finishDocument();
    void word(const Token& token, bool ignorable);
    void characterWord(Keyword keyword, const Token& token);
    void paragraphWord(Keyword keyword, const Token& token);
    void namedCharacter(Keyword keyword);
    void pictureWord(Keyword keyword, const Token& token);
    void startDestination(Keyword keyword);
    void symbol(char symbol);
    // A text byte (literal or \'hh), taken as the destination takes it.
    void byte(unsigned char b);
    // A character decoded from the text, for the document or the font table.
    void decoded(char16_t c);
    // A character of the document's text.
    void text(char16_t c);
    // A line break within the paragraph (\line).
    void lineBreak();
    void flushLeadByte();
    void updateCodePage();
    void updateCharFormat();
    QTextBlockFormat blockFormat() const;
    QColor color(int index) const;
    void endParagraph();
    void finishFontEntry();
    void finishColor();
    void appendPictureData(QByteArrayView data);
    bool inPicture() const { return m_picture.depth > 0 && m_stack.size() >= m_picture.depth; }
    // Leaves a span of the data that the reader has taken for the document out of the source
    // of the picture being read, if any, putting the replacement in its place.
    void leaveOutOfPicture(qsizetype begin, qsizetype end, const char* replacement);
    // The picture whose group has just closed.
    void finishPicture();
    // The picture as the writer gives it back: its \pict group without what was left out of it.
    QByteArray pictureSource() const;

    QByteArrayView m_data;
    Tokenizer m_tokens;
    ReadProgress m_progress;
    ContentRecorder m_content;
    ByteDecoder m_decoder;
    std::vector<State> m_stack;
    int m_overflowDepth = 0;
    qsizetype m_overflowStart = 0; // offset of the first group skipped for its depth
    int m_skipCount = 0;
    bool m_ignorableNext = false;
    bool m_codePageStale = true;
    bool m_finished = false;
    qsizetype m_groupEnd = -1; // offset just past the closing brace being handled, -1 at the data's end
    int m_documentCodePage = 936;
    int m_defaultFont = 0;

    CharState m_builtState;
    bool m_formatBuilt = false;

    QHash<int, FontEntry> m_fonts;
    bool m_inFontEntry = false;
    int m_fontIndex = 0;
    FontEntry m_fontEntry;

    QList<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;

    Picture m_picture;
    qint64 m_pixelsLeft = MaxDocumentPixels;
};

} // namespace Rtf::detail
