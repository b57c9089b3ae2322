#pragma once
// What a font draws a text with, as the windows lay it out: the font itself and the fonts it
// falls back to for characters it lacks.

#include <QFont>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QSet>
#include <QString>
#include <QTextLayout>

namespace Glyphs {

// The text laid out on one line in the font.
inline QList<QGlyphRun> runsOf(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setNumColumns(int(text.size()));
    layout.endLayout();
    return layout.glyphRuns();
}

// True when every character of the text gets a glyph of some font, and the glyph has a shape:
// a font may map a character to an empty glyph. The text holds no spaces.
inline bool drawsAll(const QFont& font, const QString& text)
{
    qsizetype glyphs = 0;
    for (const QGlyphRun& run : runsOf(font, text)) {
        const QRawFont raw = run.rawFont();
        for (const quint32 glyph : run.glyphIndexes())
            if (glyph == 0 || raw.pathForGlyph(glyph).isEmpty())
                return false;
        glyphs += run.glyphIndexes().size();
    }
    return glyphs >= text.size();
}

// The characters of the text that no font draws, in their order. The text holds no spaces.
inline QString charactersWithoutGlyph(const QFont& font, const QString& text)
{
    if (drawsAll(font, text))
        return {};
    QString missing;
    for (const QChar c : text)
        if (!drawsAll(font, QString(c)))
            missing += c;
    return missing;
}

// The families whose glyphs draw the text.
inline QSet<QString> familiesDrawing(const QFont& font, const QString& text)
{
    QSet<QString> families;
    for (const QGlyphRun& run : runsOf(font, text))
        families << run.rawFont().familyName();
    return families;
}

} // namespace Glyphs
