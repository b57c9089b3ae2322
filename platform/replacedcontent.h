#pragma once
// What an edit of the program's replaced in the document, formats, paragraph formats and
// pictures included, so that it can be put back exactly. The Text range [position, position +
// length) of the document after the edit stands where the kept content (keptLength characters
// of Text) stood.

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QTextDocumentFragment>
#include <QTextFormat>
#include <vector>

struct ReplacedContent {
    // What is kept of the replaced range:
    // - Fragment: the range as a fragment of the document, with the formats of every paragraph it
    //   touched and the pictures it showed (a small edit: typing, a paste, a picture);
    // - Text: its text, the formats of its characters and of its paragraphs, and its pictures,
    //   put back by a rewrite of the range (a command's rewrite, which may take in the whole text);
    // - CharacterFormats, ParagraphFormats: for a change of formats alone, which leaves the
    //   characters as they are, only the formats it replaced.
    enum class Kind { Fragment, Text, CharacterFormats, ParagraphFormats };
    template <class Format>
    struct Run {
        int length = 0;
        Format format;
    };

    Kind kind = Kind::Fragment;
    int position = 0;
    int length = 0;
    int keptLength = 0;
    QTextDocumentFragment fragment;
    QList<QTextBlockFormat> paragraphFormats;
    QHash<QString, QImage> pictures;
    QString text;
    // The formats run by run of one format: of the characters, each run's length counted in Text;
    // of the paragraphs, from the one holding position on, each run's length counted in
    // paragraphs (Text) or, for ParagraphFormats, in the document's blocks.
    std::vector<Run<QTextCharFormat>> characterRuns;
    std::vector<Run<QTextBlockFormat>> paragraphRuns;

    // About what holding it costs: its characters with their formats, and its pictures.
    qsizetype memoryBytes() const;
};
