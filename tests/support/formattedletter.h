#pragma once
// A formatted letter as 墨舟 saves one: a bold centred title, body paragraphs, a picture on a line
// of its own, a right-aligned signature; and its look, paragraph by paragraph.

#include <QString>
#include <string>

class QTextDocument;

inline const QString LetterText = QStringLiteral("会议通知\r\n"
                                                 "\r\n"
                                                 "  各位同事：下周一上午九点在三楼会议室开会，请准时参加。\r\n"
                                                 "\r\n"
                                                 "  会后合影留念 (Group photo)。\r\n"
                                                 "\uFFFC\r\n"
                                                 "\r\n"
                                                 "办公室\r\n"
                                                 "二〇二六年三月");

// Writes the letter as an RTF file.
void writeLetter(const QString& path);

// What the letter looks like in a file: paragraph by paragraph, its alignment, and each run of
// characters with whether it is bold or a picture.
std::string lookOf(const QTextDocument& document);
