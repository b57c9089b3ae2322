#include "arttextrenderer.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

enum class Fill { Solid, Vertical, Horizontal, Rainbow };

// How the line of text is bent. Amounts: arches the swept angle in radians; waves and chevron
// the height in ems; bulge and pinch the relative growth in the middle; rise the slope; fade the
// height left at the right end.
enum class Warp { None, ArchUp, ArchDown, Wave, DoubleWave, Bulge, Pinch, Rise, FadeRight, Chevron };

// Lengths are in ems (the font's pixel size); a colour with alpha 0 is not drawn.
struct Preset {
    Fill fill = Fill::Solid;
    QRgb first = 0; // Solid's colour; a gradient's top or left
    QRgb middle = 0;
    QRgb last = 0; // a gradient's bottom or right
    QRgb outline = 0;
    double outlineWidth = 0; // the rim around the letters
    QRgb shadow = 0;
    QPointF shadowOffset{};
    bool softShadow = false;
    QRgb side = 0; // 3-D sides, drawn along the extrusion
    QPointF extrusion{};
    QRgb glow = 0;
    double glowRadius = 0;
    Warp warp = Warp::None;
    double warpAmount = 0;
};

// clang-format off
const Preset Presets[ArtTextStyleCount] = {
    {.first = 0xff000000},
    {.first = 0xff1f3a93, .shadow = 0x80808080, .shadowOffset = {0.05, 0.05}},
    {.first = 0xffffffff, .outline = 0xff1f3a93, .outlineWidth = 0.03},
    {.fill = Fill::Vertical, .first = 0xfffff3a0, .middle = 0xfff0b020, .last = 0xffa05a00,
     .outline = 0xff6b3a00, .outlineWidth = 0.015},
    {.fill = Fill::Vertical, .first = 0xfff4f6f8, .middle = 0xff7d8794, .last = 0xffdfe4ea,
     .outline = 0xff4a525c, .outlineWidth = 0.015},
    {.fill = Fill::Rainbow, .shadow = 0x60000000, .shadowOffset = {0.04, 0.04}, .softShadow = true},
    {.fill = Fill::Vertical, .first = 0xffffb347, .last = 0xffd7261e, .warp = Warp::ArchUp,
     .warpAmount = 1.6},
    {.fill = Fill::Vertical, .first = 0xff7fe3ff, .last = 0xff1560bd, .warp = Warp::ArchDown,
     .warpAmount = 1.6},
    {.fill = Fill::Vertical, .first = 0xffb6f27a, .last = 0xff2e8b2e, .outline = 0xff1b5e20,
     .outlineWidth = 0.012, .warp = Warp::Wave, .warpAmount = 0.12},
    {.first = 0xff7b2fbf, .shadow = 0x60000000, .shadowOffset = {0.03, 0.04}, .softShadow = true,
     .warp = Warp::DoubleWave, .warpAmount = 0.1},
    {.first = 0xffe53935, .side = 0xff8e1b1b, .extrusion = {0.08, 0.08}},
    {.fill = Fill::Vertical, .first = 0xffffe27a, .last = 0xffe0a000, .side = 0xff7a4a00,
     .extrusion = {0.07, -0.07}},
    {.fill = Fill::Vertical, .first = 0xff6ec6ff, .last = 0xff1e88e5, .side = 0xff0d3c70,
     .extrusion = {0, 0.12}},
    {.fill = Fill::Vertical, .first = 0xff4fc3f7, .last = 0xff01579b, .outline = 0xffffffff,
     .outlineWidth = 0.02, .shadow = 0x90000000, .shadowOffset = {0.05, 0.06}, .softShadow = true},
    {.fill = Fill::Vertical, .first = 0xffffc046, .last = 0xffe53935, .outline = 0xff7f0000,
     .outlineWidth = 0.015, .warp = Warp::Bulge, .warpAmount = 0.35},
    {.fill = Fill::Vertical, .first = 0xfffff176, .middle = 0xffff9800, .last = 0xffd84315,
     .outline = 0xff8d2b00, .outlineWidth = 0.02, .shadow = 0x70000000, .shadowOffset = {0.04, 0.05},
     .softShadow = true, .warp = Warp::ArchUp, .warpAmount = 1.5},
    {.fill = Fill::Vertical, .first = 0xff80cbc4, .last = 0xff00695c, .warp = Warp::Pinch,
     .warpAmount = 0.3},
    {.first = 0xff43a047, .side = 0xff1b5e20, .extrusion = {0.06, 0.06}, .warp = Warp::Rise,
     .warpAmount = 0.25},
    {.fill = Fill::Horizontal, .first = 0xff283593, .last = 0xff8e24aa, .warp = Warp::FadeRight,
     .warpAmount = 0.55},
    {.fill = Fill::Vertical, .first = 0xffff8a65, .last = 0xffbf360c, .shadow = 0x50000000,
     .shadowOffset = {0.04, 0.04}, .warp = Warp::Chevron, .warpAmount = 0.25},
    {.first = 0xffffffff, .outline = 0xff0d47a1, .outlineWidth = 0.01, .glow = 0xff2196f3,
     .glowRadius = 0.12},
    {.first = 0xffffeb3b, .glow = 0xffff3d00, .glowRadius = 0.1},
    {.first = 0xfffff0f6, .outline = 0xffff4081, .outlineWidth = 0.03, .glow = 0x80ff4081,
     .glowRadius = 0.06},
    {.fill = Fill::Rainbow, .outline = 0xff333333, .outlineWidth = 0.01, .warp = Warp::Wave,
     .warpAmount = 0.12},
    {.first = 0xffab47bc, .side = 0xff4a148c, .extrusion = {0.05, 0.07}, .warp = Warp::ArchDown,
     .warpAmount = 1.0},
    {.first = 0xff212121, .shadow = 0x66757575, .shadowOffset = {0.12, 0.1}},
    {.fill = Fill::Horizontal, .first = 0xffffeb3b, .middle = 0xffff9800, .last = 0xffff5722,
     .outline = 0xffb71c1c, .outlineWidth = 0.025, .warp = Warp::Bulge, .warpAmount = 0.2},
    {.first = 0xffb0bec5, .outline = 0xff78909c, .outlineWidth = 0.01, .shadow = 0xaa37474f,
     .shadowOffset = {0.03, 0.03}},
    {.first = 0xffc62828, .outline = 0xffffd54f, .outlineWidth = 0.025, .side = 0xff5d1010,
     .extrusion = {0.05, 0.05}},
    {.fill = Fill::Horizontal, .first = 0xff66bb6a, .last = 0xffffee58, .shadow = 0x60000000,
     .shadowOffset = {0.04, 0.05}, .softShadow = true, .warp = Warp::Rise, .warpAmount = 0.2},
    {.fill = Fill::Rainbow, .outline = 0xff263238, .outlineWidth = 0.01, .side = 0xff37474f,
     .extrusion = {0.04, 0.08}, .warp = Warp::ArchUp, .warpAmount = 1.0},
};
// clang-format on

// Outlines are taken at this pixel size and scaled, so that the result does not depend on the
// screen's resolution.
constexpr int OutlinePixelSize = 256;
constexpr double ScreenDpi = 96;
constexpr qint64 LargestPictureArea = 16LL * 1024 * 1024;

bool visible(QRgb colour) { return qAlpha(colour) != 0; }

// Blank lines at the end take no room.
QStringList linesOf(const QString& text)
{
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

QPainterPath linesOutline(const QStringList& lines, const QFont& font)
{
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    QPainterPath path;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const double x = (widest - metrics.horizontalAdvance(lines[i])) / 2;
        path.addText(x, metrics.ascent() + i * metrics.lineSpacing(), font, lines[i]);
    }
    path.setFillRule(Qt::WindingFill);
    return path;
}

// The text's outline in pixels; synthetic tells that the family has no bold face (宋体 usually
// has none), so the strokes are to be thickened when drawn.
struct Outline {
    QPainterPath path;
    bool synthetic = false;
};

Outline textOutline(const QStringList& lines, const ArtText& art, double em)
{
    QFont font(art.fontName);
    font.setPixelSize(OutlinePixelSize);
    font.setItalic(art.italic);
    font.setBold(art.bold);
    Outline outline{linesOutline(lines, font)};
    if (art.bold) {
        font.setBold(false);
        outline.synthetic = linesOutline(lines, font) == outline.path;
    }
    const double scale = em / OutlinePixelSize;
    outline.path = QTransform::fromScale(scale, scale).map(outline.path);
    return outline;
}

QPointF warped(QPointF p, const QRectF& box, Warp warp, double amount, double em)
{
    const double u = box.width() > 0 ? (p.x() - box.left()) / box.width() : 0.5;
    const double cx = box.center().x();
    const double cy = box.center().y();
    const double pi = std::numbers::pi;
    switch (warp) {
    case Warp::None: return p;
    case Warp::ArchUp:
    case Warp::ArchDown: {
        // The middle line of the text follows a circle; points above it lie farther out (arch up)
        // or farther in (arch down).
        const double radius = std::max(box.width(), 1.0) / amount;
        const double angle = (p.x() - cx) / radius;
        if (warp == Warp::ArchUp) {
            const double r = radius + (cy - p.y());
            return {cx + r * std::sin(angle), cy + radius - r * std::cos(angle)};
        }
        const double r = radius + (p.y() - cy);
        return {cx + r * std::sin(angle), cy - radius + r * std::cos(angle)};
    }
    case Warp::Wave: return {p.x(), p.y() + amount * em * std::sin(2 * pi * u)};
    case Warp::DoubleWave: return {p.x(), p.y() + amount * em * std::sin(4 * pi * u)};
    case Warp::Bulge: return {p.x(), cy + (p.y() - cy) * (1 + amount * std::sin(pi * u))};
    case Warp::Pinch: return {p.x(), cy + (p.y() - cy) * (1 - amount * std::sin(pi * u))};
    case Warp::Rise: return {p.x(), p.y() - amount * (p.x() - cx)};
    case Warp::FadeRight: return {p.x(), cy + (p.y() - cy) * (1 - (1 - amount) * u)};
    case Warp::Chevron: return {p.x(), p.y() - amount * em * (1 - std::abs(2 * u - 1))};
    }
    return p;
}

// Bends the outline point by point; long straight edges are cut into short pieces first so that
// they bend too.
QPainterPath bent(const QPainterPath& path, Warp warp, double amount, double em)
{
    if (warp == Warp::None)
        return path;
    const QRectF box = path.boundingRect();
    const double step = std::max(em / 24, 0.5);
    QPainterPath result;
    result.setFillRule(path.fillRule());
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        QPolygonF out;
        for (qsizetype i = 0; i + 1 < polygon.size(); ++i) {
            const QPointF from = polygon[i];
            const QPointF to = polygon[i + 1];
            const int pieces = std::max(1, static_cast<int>(std::ceil(QLineF(from, to).length() / step)));
            for (int k = 0; k < pieces; ++k)
                out << warped(from + (to - from) * (double(k) / pieces), box, warp, amount, em);
        }
        if (!polygon.isEmpty())
            out << warped(polygon.last(), box, warp, amount, em);
        result.addPolygon(out);
        result.closeSubpath();
    }
    return result;
}

QBrush fillBrush(const Preset& preset, const QRectF& box)
{
    QLinearGradient gradient;
    switch (preset.fill) {
    case Fill::Solid: return QColor::fromRgba(preset.first);
    case Fill::Vertical: gradient = QLinearGradient(0, box.top(), 0, box.bottom()); break;
    case Fill::Horizontal: gradient = QLinearGradient(box.left(), 0, box.right(), 0); break;
    case Fill::Rainbow:
        gradient = QLinearGradient(box.left(), 0, box.right(), 0);
        for (int i = 0; i <= 6; ++i)
            gradient.setColorAt(i / 6.0, QColor::fromHsv(i * 300 / 6, 230, 240));
        return gradient;
    }
    gradient.setColorAt(0, QColor::fromRgba(preset.first));
    if (visible(preset.middle))
        gradient.setColorAt(0.5, QColor::fromRgba(preset.middle));
    gradient.setColorAt(1, QColor::fromRgba(preset.last));
    return gradient;
}

// A copy of the mask in one colour.
QImage tinted(const QImage& mask, QColor colour)
{
    QImage image(mask.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, mask);
    return image;
}

// The picture drawn small and scaled up smoothly: blurred by about radius pixels. With spread,
// the small picture is also drawn around a circle first, so that it reaches that much farther.
void drawBlurred(QPainter& painter, const QImage& picture, QPointF at, double radius, double spread = 0)
{
    const double factor = std::max(1.0, radius / 2);
    QImage small = picture.scaled((QSizeF(picture.size()) / factor).toSize().expandedTo(QSize(1, 1)),
                                  Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (spread > 0) {
        QImage spreadOut(small.size(), QImage::Format_ARGB32_Premultiplied);
        spreadOut.fill(Qt::transparent);
        QPainter spreader(&spreadOut);
        const double reach = spread / factor;
        for (int i = 0; i < 12; ++i) {
            const double angle = i * std::numbers::pi / 6;
            spreader.drawImage(QPointF(reach * std::cos(angle), reach * std::sin(angle)), small);
        }
        spreader.drawImage(0, 0, small);
        spreader.end();
        small = spreadOut;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(at, QSizeF(picture.size())), small);
    painter.restore();
}

void drawExtrusion(QPainter& painter, const QImage& mask, const Preset& preset, double em)
{
    const QPointF depth = preset.extrusion * em;
    // One layer per pixel of depth, at most 64: thicker layers still overlap at large sizes.
    const int layers = std::clamp(static_cast<int>(std::ceil(std::hypot(depth.x(), depth.y()))), 1, 64);
    // The sides darken towards the back in a few shades.
    constexpr int Shades = 6;
    for (int shade = Shades - 1; shade >= 0; --shade) {
        const QImage side = tinted(mask, QColor::fromRgba(preset.side).darker(100 + 60 * shade / Shades));
        for (int i = layers; i >= 1; --i)
            if (Shades * (i - 1) / layers == shade)
                painter.drawImage(depth * (double(i) / layers), side);
    }
}

} // namespace

std::optional<QImage> renderArtText(const ArtText& art)
{
    if (art.style < 0 || art.style >= ArtTextStyleCount || !(art.pointSize > 0)
        || art.pointSize > ArtTextLargestPointSize)
        return std::nullopt;
    const QStringList lines = linesOf(art.text);
    if (lines.isEmpty())
        return std::nullopt;
    const Preset& preset = Presets[art.style];
    const double em = art.pointSize * ScreenDpi / 72;
    const Outline outline = textOutline(lines, art, em);
    const QPainterPath path = bent(outline.path, preset.warp, preset.warpAmount, em);

    // Strokes of these widths around the outline thicken the letters and draw their rim.
    const double thickening = outline.synthetic ? em / 24 : 0;
    const double rim = visible(preset.outline) ? preset.outlineWidth * em : 0;
    const double silhouetteWidth = thickening + 2 * rim;

    const QRectF letters = path.boundingRect().adjusted(-silhouetteWidth / 2, -silhouetteWidth / 2, silhouetteWidth / 2,
                                                        silhouetteWidth / 2);
    const double blur = em * 0.06;
    QRectF bounds = letters;
    if (visible(preset.shadow))
        bounds |= letters.translated(preset.shadowOffset * em).adjusted(-blur, -blur, blur, blur);
    if (visible(preset.side))
        bounds |= letters.translated(preset.extrusion * em);
    const double margin = preset.glowRadius * em * 2 + 2;
    bounds = bounds.adjusted(-margin, -margin, margin, margin).toAlignedRect();
    if (bounds.width() * bounds.height() > LargestPictureArea || bounds.width() > 32767 || bounds.height() > 32767)
        return std::nullopt;

    QImage picture(bounds.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return std::nullopt;
    const int dotsPerMeter = qRound(ScreenDpi / 0.0254);
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);
    picture.fill(Qt::transparent);

    // The letters with their rim, as one shape that shadows, glows and sides are made of.
    QImage mask(picture.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter maskPainter(&mask);
    maskPainter.setRenderHint(QPainter::Antialiasing);
    maskPainter.translate(-bounds.topLeft());
    maskPainter.setPen(silhouetteWidth > 0
                           ? QPen(Qt::black, silhouetteWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                           : QPen(Qt::NoPen));
    maskPainter.setBrush(Qt::black);
    maskPainter.drawPath(path);
    maskPainter.end();

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    if (visible(preset.glow))
        drawBlurred(painter, tinted(mask, QColor::fromRgba(preset.glow)), {}, preset.glowRadius * em,
                    preset.glowRadius * em);
    if (visible(preset.shadow)) {
        const QImage shadow = tinted(mask, QColor::fromRgba(preset.shadow));
        if (preset.softShadow)
            drawBlurred(painter, shadow, preset.shadowOffset * em, blur);
        else
            painter.drawImage(preset.shadowOffset * em, shadow);
    }
    if (visible(preset.side))
        drawExtrusion(painter, mask, preset, em);
    if (rim > 0)
        painter.drawImage(0, 0, tinted(mask, QColor::fromRgba(preset.outline)));
    painter.translate(-bounds.topLeft());
    const QBrush fill = fillBrush(preset, path.boundingRect());
    painter.setPen(thickening > 0 ? QPen(fill, thickening, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                                  : QPen(Qt::NoPen));
    painter.setBrush(fill);
    painter.drawPath(path);
    painter.end();
    return picture;
}
