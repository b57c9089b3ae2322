#include "rtfcontent.h"

namespace Rtf::detail {

namespace {

// Formats looked through for one equal to a new one: a document that turns bold on and off takes
// the formats it had a moment ago again.
constexpr qsizetype RecentFormats = 8;

} // namespace

// Index 0 always holds the default format, so m_format starts valid before any setCharFormat.
ContentRecorder::ContentRecorder() { m_content.charFormats.append(QTextCharFormat()); }

void ContentRecorder::setCharFormat(const QTextCharFormat& format)
{
    const QList<QTextCharFormat>& formats = m_content.charFormats;
    // An unchanged format leaves the run open, so runs split only where formatting really changes.
    if (format == formats[m_format])
        return;
    // The run gathered so far belongs to the old format and is flushed under it.
    flushRun();
    // Looks at the newest RecentFormats entries only: with 10 formats it checks indices 9 down to
    // 2.
    for (qsizetype i = formats.size() - 1; i >= 0 && i >= formats.size() - RecentFormats; --i) {
        if (formats[i] == format) {
            m_format = int(i);
            return;
        }
    }
    m_content.charFormats.append(format);
    // formats refers to m_content.charFormats, so its size already counts the format just
    // appended.
    m_format = int(formats.size() - 1);
}

void ContentRecorder::appendStandIn(char16_t c)
{
    if (m_blockPending)
        startBlock();
    flushRun();
    add(Content::Kind::StandIn);
    m_content.steps.back().standsFor = c;
}

QString ContentRecorder::addImage(const QImage& image)
{
    // Names count from 1 by the pictures kept so far.
    const QString name = QStringLiteral("rtf-picture-%1").arg(m_content.pictures.size() + 1);
    m_content.pictures.append({name, image});
    return name;
}

void ContentRecorder::insertImage(const QTextImageFormat& format)
{
    if (m_blockPending)
        startBlock();
    flushRun();
    m_content.pictureFormats.append(format);
    // For a Picture step, format holds the index in pictureFormats.
    m_content.steps.push_back({Content::Kind::Picture, false, 0, int(m_content.pictureFormats.size() - 1), 0});
}

void ContentRecorder::endParagraph(const QTextBlockFormat& format, bool bullet)
{
    if (m_blockPending)
        startBlock();
    applyParagraph(format, bullet);
    m_blockPending = true;
}

void ContentRecorder::finish(const QTextBlockFormat& format, bool bullet)
{
    if (!m_blockPending)
        applyParagraph(format, bullet);
}

Content ContentRecorder::take() { return std::move(m_content); }

void ContentRecorder::flushRun()
{
    const qsizetype length = m_content.text.size() - m_runStart;
    // Without this check, back-to-back flushes would record empty Text steps.
    if (length == 0)
        return;
    add(Content::Kind::Text, int(length));
    m_runStart = m_content.text.size();
}

void ContentRecorder::startBlock()
{
    m_blockPending = false;
    add(Content::Kind::NewParagraph);
}

// Paragraphs of a document mostly share a few formats: one that equals the last is kept once.
void ContentRecorder::applyParagraph(const QTextBlockFormat& format, bool bullet)
{
    flushRun();
    QList<QTextBlockFormat>& formats = m_content.paragraphFormats;
    // Deduplication compares with the last paragraph format only, so alternating formats are each
    // stored again.
    if (formats.isEmpty() || formats.back() != format)
        formats.append(format);
    add(Content::Kind::EndParagraph, int(formats.size() - 1));
    m_content.steps.back().bullet = bullet;
}

void ContentRecorder::add(Content::Kind kind, int value)
{
    // Every step records the character format in force when it is added.
    m_content.steps.push_back({kind, false, 0, m_format, value});
}

} // namespace Rtf::detail
