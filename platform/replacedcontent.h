#pragma once
// What an edit of the program's replaced in the document, formats, paragraph formats and
// pictures included, so that it can be put back exactly. The Text range [position, position +
// length) of the document after the edit stands where the kept content (keptLength characters
// of Text) stood: either the whole document as it was, or the range as a fragment with the
// formats of every paragraph it touched and the pictures it showed, or, for a change of formats
// alone, which leaves the characters as they are, only the formats it replaced.

#include <QHash>
#include <QImage>
#include <QList>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFormat>
#include <memory>
#include <vector>

struct ReplacedContent {
    ReplacedContent();
    ReplacedContent(ReplacedContent&&) noexcept;
    ReplacedContent& operator=(ReplacedContent&&) noexcept;
    ~ReplacedContent();

    int position = 0;
    int length = 0;
    int keptLength = 0;
    std::unique_ptr<QTextDocument> document;
    QTextDocumentFragment fragment;
    QList<QTextBlockFormat> paragraphFormats;
    QHash<QString, QImage> pictures;

    // A change of formats alone keeps the formats of the range's characters, run by run of one
    // format (a run's length counted in Text), or those of its paragraphs, from the one holding
    // position on, run by run of one format (a run's length counted in the document's blocks).
    enum class Formats { None, OfCharacters, OfParagraphs };
    template <class Format>
    struct Run {
        int length = 0;
        Format format;
    };
    Formats formats = Formats::None;
    std::vector<Run<QTextCharFormat>> characterRuns;
    std::vector<Run<QTextBlockFormat>> paragraphRuns;

    // About what holding it costs: its characters with their formats, and its pictures.
    qsizetype memoryBytes() const;
};
