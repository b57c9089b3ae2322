#pragma once
// Where a text and its rewritten form differ, so that a rewrite can change only what it changed:
// the characters outside the stretches found are the same in both texts, in the same order, and
// keep whatever the document attaches to them (formats, pictures, paragraph formats).
//
// The stretches are found in time about linear in the texts' length. Around each place where the
// texts stop agreeing, the search looks a little way ahead in both for a place where they agree
// again: a run of several equal characters that are not all one character (runs of spaces are met
// by chance), or a shorter one that holds a paragraph break or an object character (the breaks
// and pictures a rewrite keeps). Between two such places the texts
// are compared exactly where that is cheap; otherwise the stretch between them is one
// replacement, which maps its characters onto the ones it replaces by their share of its length.
// No stretch begins or ends between the CR and the LF of a break or inside a surrogate pair.

#include <QStringView>
#include <functional>
#include <vector>

struct DifferingStretch {
    qsizetype before = 0; // where it begins in the text before
    qsizetype beforeLength = 0;
    qsizetype after = 0; // where it begins in the text after
    qsizetype afterLength = 0;

    bool operator==(const DifferingStretch&) const = default;
};

// Told how far the search got, as a share of the text before.
using DifferenceProgress = std::function<void(double share)>;

// The stretches in which `after` differs from `before`, in order; none when they are equal.
std::vector<DifferingStretch> differingStretches(QStringView before, QStringView after,
                                                 const DifferenceProgress& progress = {});

// For each character of a stretch written in place of another, the character of the stretch it
// replaced that it stands for: the one at its place where both are as long, else along the
// fewest replacements, insertions and removals that turn one into the other (a character put in
// stands for the one before it, or after it at the start), or by its share of the length where
// the stretches are too long to compare so. Empty when nothing was replaced.
std::vector<qsizetype> replacedCharacters(QStringView replaced, QStringView written);
