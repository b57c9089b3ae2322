#pragma once
// A formatted letter as 墨舟 saves one: a bold centred title in 四号, body paragraphs with red italic
// words and a bold one, a picture on a line of its own, a right-aligned signature and date; and
// its look, paragraph by paragraph.

#include <QString>
#include <string>

class QTextDocument;

inline const QString LetterText = QStringLiteral("会议通知\r\n"
                                                 "\r\n"
                                                 "  各位同事：下周一上午九点在三楼会议室开会，请准时参加。\r\n"
                                                 "\r\n"
                                                 "  会后合影留念 (Group photo, Großer Saal)。\r\n"
                                                 "\uFFFC\r\n"
                                                 "\r\n"
                                                 "办公室\r\n"
                                                 "二〇二六年三月");

// The words of the letter in formats of their own.
inline const QString LetterTitle = QStringLiteral("会议通知");
inline const QString LetterRedWords = QStringLiteral("准时参加");
inline const QString LetterBoldWord = QStringLiteral("Großer");
constexpr double LetterTitleSize = 14; // 四号

// Writes the letter as an RTF file.
void writeLetter(const QString& path);

// What the letter looks like in a file: paragraph by paragraph, its alignment, and each run of
// characters with whether it is bold, italic, coloured, of another size, or a picture.
std::string lookOf(const QTextDocument& document);

// The letter's look without its characters: for each paragraph that holds more than spaces, its
// alignment and the formats its characters other than spaces come in, in order (B14 the title's
// bold 四号, RI the red italic words, B bold, N none of these, P a picture).
std::string shapeOf(const QTextDocument& document);
