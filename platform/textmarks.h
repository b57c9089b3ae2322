#pragma once
// Stretches of a document painted in a look of their own over its text, as the find window marks
// what it found. They are no formats of the document: they move with the text around them, as a
// cursor would, and go when their text goes. Positions are the document's.

#include <QList>
#include <QTextCharFormat>
#include <QTextLayout>
#include <utility>
#include <vector>

class TextMarks {
public:
    struct Mark {
        int start = 0;
        int end = 0;
        int look = 0;
    };

    // The marks with the ranges [start, end) added, given in ascending order, all in one look; a
    // range marked already in that look is not marked again, so that marking the same matches
    // again and again costs nothing more. It only reads the marks: it may run on another thread
    // while this one paints them.
    struct Merged {
        std::vector<Mark> marks;
        int longest = 0;
    };
    Merged with(const std::vector<std::pair<int, int>>& ranges, int look) const;
    // The number of a look, to mark with.
    int lookNumber(const QTextCharFormat& look);
    // Takes the marks `with` gave, handing back the ones they replace.
    std::vector<Mark> adopt(Merged merged);
    void add(const std::vector<std::pair<int, int>>& ranges, const QTextCharFormat& look);
    void clear();
    bool isEmpty() const { return marks_.empty(); }
    // The document range [from, from + removed) became [from, from + added).
    void follow(int from, int removed, int added);
    // The parts of the marks within [from, to), counted from from, as a paragraph's layout draws them.
    QList<QTextLayout::FormatRange> within(int from, int to) const;

    const std::vector<Mark>& all() const { return marks_; }
    const QTextCharFormat& look(const Mark& mark) const { return looks_[mark.look]; }

private:
    std::vector<Mark> marks_; // by start
    std::vector<QTextCharFormat> looks_;
    int longest_ = 0;
};
