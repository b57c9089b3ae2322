#pragma once
// What a font draws a text with, as the windows lay it out: the font itself and the fonts it
// falls back to for characters it lacks.

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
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

// True when the glyph of the font leaves ink where it is drawn: an outline, or the picture an
// emoji font gives in place of one. Glyph 0 is the empty box of a character the font lacks.
inline bool leavesInk(const QRawFont& font, quint32 glyph)
{
    if (glyph == 0)
        return false;
    QGlyphRun one;
    one.setRawFont(font);
    one.setGlyphIndexes({glyph});
    one.setPositions({QPointF(0, font.ascent())});
    const int side = int(font.ascent() + font.descent()) + 1;
    QImage image(2 * side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawGlyphRun(QPointF(0, 0), one);
    painter.end();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

// The glyphs of the runs that leave no ink, as "family:glyph"; empty when every glyph is drawn.
inline QStringList glyphsWithoutInk(const QList<QGlyphRun>& runs)
{
    QStringList missing;
    for (const QGlyphRun& run : runs)
        for (const quint32 glyph : run.glyphIndexes())
            if (!leavesInk(run.rawFont(), glyph))
                missing << run.rawFont().familyName() + u':' + QString::number(glyph);
    return missing;
}

} // namespace Glyphs
