#pragma once
// Texts written as the worked examples write them: · an ASCII space, □ an ideographic space,
// ⏎ CR LF.

#include <QString>

inline QString notation(const char16_t* text)
{
    QString s = QString::fromUtf16(text);
    s.replace(u'·', u' ');
    s.replace(u'□', QChar(0x3000));
    s.replace(QStringLiteral("⏎"), QStringLiteral("\r\n"));
    return s;
}
