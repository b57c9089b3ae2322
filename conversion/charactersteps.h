#pragma once
// The character tools' work on a text: full-width forms back to ASCII, Chinese and English
// punctuation each way, HTML to plain text, and the first letters of words in upper case.

#include "conversion/linesteps.h"

#include <QString>
#include <QStringView>

// 全角->半角: the full-width forms U+FF01..U+FF5E become their ASCII characters, the ideographic
// space two ASCII spaces. Every line ends with CR LF.
class FullToHalfWidthStep final : public LineStep {
public:
    void step(QStringView line, QString& result) override;
};

// 中->英: Chinese punctuation marks become their ASCII counterparts. Every line ends with CR LF.
class ChineseToEnglishPunctuationStep final : public LineStep {
public:
    void step(QStringView line, QString& result) override;
};

// 英->中: ASCII punctuation becomes Chinese. Double and single quotes each alternate between
// opening and closing marks, counted across line ends from the start of the run; the full stop
// is converted unless the full stops are kept. Every line ends with CR LF.
class EnglishToChinesePunctuationStep final : public LineStep {
public:
    void step(QStringView line, QString& result) override;
    void keepFullStops() { convertFullStop_ = false; }

private:
    bool convertFullStop_ = true;
    bool doubleQuoteOpens_ = true;
    bool singleQuoteOpens_ = true;
};

// HTM->TXT: tags are dropped (a tag may span lines), a few entities become a space, and lines left
// blank vanish. A picture's object character stays, inside a tag too.
class HtmlToTextStep final : public LineStep {
public:
    void step(QStringView line, QString& result) override;

private:
    bool insideTag_ = false;
    QString outsideTags_;
};

// The part of an HTML page between its body tags (found in any letter case): everything up to the
// ">" of the opening tag and from "</body" on is cut; a cut whose tag is missing is not made.
QStringView HtmlBody(QStringView page);

// HTM->TXT of a whole page: the lines of its body through the step, yielding as told; the pictures
// (object characters) of what is cut before and after the body stand at the start and the end.
QString HtmlPageToText(QStringView page, LineYield yield, ProgressStrip& strip = ProgressStrip::none());

// 首字母大写: the first letter of every word upper case, all other letters lower case. Only a space, tab,
// LF, VT, FF, CR or NUL starts a new word.
QString ToProperCase(QStringView text);
