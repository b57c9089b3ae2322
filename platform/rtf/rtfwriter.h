#pragma once
// The RTF writer: one pass to gather the fonts and colours, one to write the text.

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QStringList>
#include <QTextCharFormat>
#include <functional>

class QTextBlock;
class QTextDocument;
class QTextImageFormat;

namespace Rtf::detail {

class Writer {
public:
    // progress, when given, hears the share written now and then; continues, when given, tells the
    // blocks that go on the paragraph of the block before them.
    Writer(const QTextDocument* document, const std::function<void(double)>& progress = {},
           const std::function<bool(const QTextBlock&)>& continues = {});
    QByteArray run();

private:
    // What the reader's group state holds of a character format, in the table indexes written.
    struct CharProps {
        int font = 0;
        int halfPoints = 24;
        bool bold = false, italic = false, underline = false, strike = false;
        QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
        int offsetTwips = 0;
        int foreground = 0; // colour table index; 0 automatic
        int background = 0;
    };

    void gatherTables();
    void noteCharFormat(const QTextCharFormat& format);
    QString familyOf(const QTextCharFormat& format) const;
    int colorIndex(const QTextCharFormat& format, QTextFormat::Property property) const;
    CharProps propsOf(const QTextCharFormat& format) const;

    void writeHeader();
    bool continuesParagraph(const QTextBlock& block) const;
    // An empty paragraph of its own, whose one format is that of its end.
    bool emptyParagraph(const QTextBlock& block) const;
    void report(const QTextBlock& block, double from, double to);
    void writeParagraphProps(const QTextBlock& block);
    void writeBlock(const QTextBlock& block);
    void writeCharProps(const CharProps& props);
    void writePicture(const QTextImageFormat& format);
    void writeText(QStringView text);
    // A fragment whose stand-ins stand for stoodFor.
    void writeStandIns(QStringView text, char16_t stoodFor);
    // \uN with the one byte a reader that cannot take it shows instead.
    void unicodeCharacter(char16_t c);

    void controlWord(const char* name);
    void controlWord(const char* name, int parameter);
    void literal(char c);
    void hexByte(unsigned byte);

    const QTextDocument* m_document;
    std::function<void(double)> m_progress;
    std::function<bool(const QTextBlock&)> m_continues;
    int m_blocksSinceReport = 0;
    QByteArray m_out;
    bool m_needDelimiter = false;
    CharProps m_written;
    bool m_hasBullets = false;

    QString m_defaultFamily;
    double m_defaultPointSize;
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    int m_bulletFont = -1;
    QList<QRgb> m_colors;
    QHash<QRgb, int> m_colorIndex;
};

} // namespace Rtf::detail
