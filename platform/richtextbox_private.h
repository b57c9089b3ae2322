#pragma once
// Inner state of RichTextBox, shared by its source files.

#include "richtextbox.h"

#include <QString>
#include <QStringView>
#include <QTextCursor>

class QTextDocument;

namespace RichText {

// Program text to document text: CR LF and a lone CR become paragraph separators (U+2029), a lone
// LF becomes a line separator (U+2028).
QString toDocumentText(QStringView text);

// Raw document text (QTextDocument::toRawText, or a piece of it) to program text: every block
// separator becomes CR LF, every line separator LF.
QString toProgramText(QStringView raw);

// True for the characters QTextDocument ends a block with.
inline bool isBlockSeparator(QChar c)
{
    return c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

} // namespace RichText

struct RichTextBox::Private {
    // Selection-change bookkeeping: what the program saw when SelChange was last raised.
    struct State {
        int anchor = 0;
        int position = 0;
        quint64 revision = 0;
        bool operator==(const State&) const = default;
    };

    int depth = 0;
    State reported;

    // Counts changes of the text (not of formats alone); the Text cache is valid for one revision.
    quint64 revision = 1;
    bool formatting = false;
    mutable quint64 textRevision = 0;
    mutable QString text;

    int rightMargin = 0;
    int oleDropMode = 0;
    bool selectionHidden = false;
    bool leftPressInside = false;
    int pictureSerial = 0;
};

// Holds SelChange back while an operation runs; the outermost one raises it once on leaving when
// the caret, the selection or the text changed.
class RichTextBox::ChangeGuard {
public:
    explicit ChangeGuard(RichTextBox* box) : box_(box) { ++box_->d->depth; }
    ~ChangeGuard()
    {
        if (--box_->d->depth == 0)
            box_->reportChange();
    }
    ChangeGuard(const ChangeGuard&) = delete;
    ChangeGuard& operator=(const ChangeGuard&) = delete;

private:
    RichTextBox* box_;
};

// Marks the document edits made inside it as changes of formats only, which leave Text as it is.
class RichTextBox::FormatScope {
public:
    explicit FormatScope(RichTextBox* box) : guard_(box), d_(box->d), was_(d_->formatting) { d_->formatting = true; }
    ~FormatScope() { d_->formatting = was_; }
    FormatScope(const FormatScope&) = delete;
    FormatScope& operator=(const FormatScope&) = delete;

private:
    ChangeGuard guard_;
    Private* d_;
    bool was_;
};
