#pragma once
#include <QByteArray>
#include <QString>

// About 10 MB in code page 936: 100,000 lines of 48 random GB2312 characters.
const QString& TenMegabyteChineseLines();

// About 10 MB in code page 936: indented paragraphs broken into lines of GB2312 characters mixed
// with ASCII words, spaces and signs, as the text tools meet them.
const QString& TenMegabyteMixedText();

// About 11 MB of RTF: 100,000 paragraphs of Chinese text as \'hh pairs with some bold, colour,
// centring and Latin runs in another font.
const QByteArray& TenMegabyteRtf();

// One paragraph of that many common characters and now and then a comma, as a long text pasted
// without its line ends reads.
QString OneParagraph(int characters);
