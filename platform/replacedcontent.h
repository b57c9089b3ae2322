#pragma once
// What an edit of the program's replaced in the document, formats, paragraph formats and
// pictures included, so that it can be put back exactly. The Text range [position, position +
// length) of the document after the edit stands where the kept content (keptLength characters
// of Text) stood: either the whole document as it was, or the range as a fragment with the
// formats of every paragraph it touched and the pictures it showed.

#include <QHash>
#include <QImage>
#include <QList>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFormat>
#include <memory>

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

    // About what holding it costs: its characters with their formats, and its pictures.
    qsizetype memoryBytes() const;
};
