#pragma once
// The rich-text control: a QTextEdit that offers the document as the program's procedures see it.
//
// Text model: Text is the whole plain text with CR LF at every paragraph break; SelStart and
// SelLength count a break as two characters. A position inside a break (between CR and LF) is
// taken as the position after it. A lone CR in text set by the program starts a paragraph; a lone
// LF stays a line break inside its paragraph and reads back as LF. In a file LoadFile reads, a
// lone LF ends a paragraph as every other line end does. A picture counts as one character
// (U+FFFC in Text). Every other character of a text or a file is a character of Text, the ones
// the document keeps for breaks and marks of its own included (U+2028, U+2029, U+FDD0, U+FDD1):
// those stand in the document as TextFormat::StandIn in a format that names them.
//
// Sel* formats read std::nullopt ("Null") when the selection mixes values; with an empty selection
// they read and set the format of the next typed text.
//
// Failures (a negative position, a size the control refuses, a file it cannot read or write) throw
// AppError, as the control's errors reach its callers.
//
// A selection the program sets reaches QTextEdit's own cursor (textCursor(), scrolling, painting)
// when control returns to the event loop or the control handles its next event, so that setting
// positions many times in a row stays cheap; code works with the selection through the
// properties here. A paragraph of more than 16384 characters is held in several blocks of the
// document; Text, positions, keys, copies and SaveFile show it as one paragraph.

#include "conversion/progress.h"
#include "conversion/textfiles.h"
#include "conversion/textsearch.h"
#include "platform/replacedcontent.h"
#include "platform/textchange.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QTextDocument>
#include <QTextEdit>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QMimeData;
struct DifferingStretch;
namespace RichText {
struct WrittenPiece;
struct TextSpan;
class BlockIndex;
struct PreparedDocument;
struct TextBefore;
struct KnownText;
struct CopiedFormats;
} // namespace RichText

// A paragraph's alignment; justified paragraphs read as left-aligned (they start at the left edge).
enum class ParagraphAlignment { Left, Right, Centre };

// What the control does with things dragged onto it: nothing, hand them to the program
// (OLEDragDrop), or take them in itself.
enum class DropMode { None, Manual, Automatic };

// What SaveFile writes: the document as RTF, or its Text as plain text in code page 936.
enum class SaveType { Rtf, Text };

// The search of plain text that a find with these flags makes.
inline SearchRule searchRuleOf(QTextDocument::FindFlags flags)
{
    return {flags & QTextDocument::FindCaseSensitively ? Qt::CaseSensitive : Qt::CaseInsensitive,
            bool(flags & QTextDocument::FindWholeWords)};
}

class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);
    ~RichTextBox() override;

    // A text from this length on is long: a change that takes in most of it holds the whole text,
    // shared with whoever else holds it, rather than a copy of its middle.
    static constexpr int LargeText = 1 << 20;

    // The strip on which the control shows its own long work (the room it makes in a long text
    // before the first edit); none by default.
    void setProgressStrip(ProgressStrip* strip);

    // Text and positions.
    QString Text() const;
    void setText(const QString& text);
    int SelStart() const;
    void setSelStart(int position);
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const;
    void setSelText(const QString& text);
    // Writes text in place of the Text range [start, start + length), changing only the stretches
    // where it differs (conversion/textdifference.h): every character that stays keeps its format
    // and every paragraph that stays its paragraph format; a character written in place of others
    // takes the format of the one it stands for, one put in the format of the text it joins, and
    // joined paragraphs the first one's format; pictures stay on their object characters. A long
    // rewrite goes a slice at a time while the strip moves, the view showing the document as it
    // was until the result stands, then the same place. The caret goes after the text written,
    // or, where the whole text was rewritten, to its place in the new text.
    // What it replaced is kept for the caller that takes edits back: the stretch it changed, or
    // the whole range; the content kept is handed back (until the next edit or take), nothing
    // where none was kept (plain text, which its Text gives back).
    enum class KeptRange { Changed, Whole };
    const ReplacedContent* rewriteRange(int start, int length, const QString& text,
                                        KeptRange kept = KeptRange::Changed);
    const ReplacedContent* rewriteSelection(const QString& text, KeptRange kept = KeptRange::Changed);
    const ReplacedContent* rewriteText(const QString& text, KeptRange kept = KeptRange::Changed);
    // A cursor over the selection as the Sel* properties see it, one the program has just set
    // included; it follows later edits, so it can carry a mark of the caller's own.
    QTextCursor selectionRange() const { return selectionCursor(); }
    // Length of Text without building it.
    int TextLength() const;

    // For a caller that follows the text by its differences: from now on the control keeps Text
    // exact at every edit, so that Text costs no rebuild, and gathers what changed in it.
    void trackTextChanges();
    // What changed in Text since tracking began or the last take, as one replacement.
    const TextChange& pendingTextChange() const;
    TextChange takeTextChange();
    // Counts the changes of the document: of its text, of formats alone, and each document put in
    // its place. While it stays the same, nothing in the document changed.
    quint64 contentRevision() const;
    // True only when the document holds its Text alone, no formats or pictures: its Text then
    // tells all of it.
    bool holdsPlainText() const;

    // For a caller that takes edits back with their formats: from now on each edit of the
    // program's that replaces content of a document holding formats or pictures keeps what it
    // replaced, and each change of formats alone of the program's (the Sel* setters on a
    // selection or on paragraphs) keeps the formats it replaced. The user's own edits and edits
    // of plain text are not kept.
    void keepReplacedContent();
    // What the edits since the last take replaced, in the order they were made; nothing when an
    // edit since then was not kept (the content can then be given back only as text).
    std::optional<std::vector<ReplacedContent>> takeReplacedContent();
    // How many kept contents wait to be taken.
    int replacedContentCount() const;
    // Whether a change of formats alone of the program's was kept since the last take: a step the
    // caller has to take a record of, though neither the text nor the selection changed.
    bool keptFormatChange() const;
    // Puts back what the edits replaced, the last edit first, and hands back what each put-back
    // replaced in turn, in the same form: putting that back returns to the document as it is now.
    std::vector<ReplacedContent> putBack(std::vector<ReplacedContent> contents);
    // Takes back the edits kept since the count was as given, as putBack does, forgetting them.
    void putBackSince(int count);
    // The Text range [start, start + length) with its formats and pictures; nothing when the
    // document holds plain text alone, which its Text gives back.
    std::optional<ReplacedContent> formattedContent(int start, int length) const;
    // Rewrites the Text range its position and length name to a content made by
    // formattedContent, its formats and pictures included, as an edit of the program's.
    void putContentBack(ReplacedContent content);

    // Formats of the selection. The setters refuse (AppError InvalidPropertyValue) an empty font
    // name and the sizes and offsets these do not take: callers with a value of the user's ask
    // first.
    static bool takesFontSize(double points);
    static bool takesCharOffset(double twips);
    // The selection's font, size and character offset, and its four styles, each found in one walk
    // over the selection rather than one for every property.
    struct FontFormat {
        std::optional<QString> name;
        std::optional<double> size;
        std::optional<int> charOffset;
    };
    FontFormat SelFontFormat() const;
    struct Styles {
        std::optional<bool> bold, italic, strikeThru, underline;
    };
    Styles SelStyles() const;
    std::optional<QString> SelFontName() const;
    void setSelFontName(const QString& family);
    std::optional<double> SelFontSize() const;
    void setSelFontSize(double points);
    std::optional<int> SelCharOffset() const;
    void setSelCharOffset(int twips);
    std::optional<QColor> SelColor() const;
    void setSelColor(const QColor& color);
    std::optional<bool> SelBold() const;
    void setSelBold(bool on);
    std::optional<bool> SelItalic() const;
    void setSelItalic(bool on);
    std::optional<bool> SelStrikeThru() const;
    void setSelStrikeThru(bool on);
    std::optional<bool> SelUnderline() const;
    void setSelUnderline(bool on);
    std::optional<ParagraphAlignment> SelAlignment() const;
    void setSelAlignment(ParagraphAlignment alignment);
    std::optional<int> SelIndent() const;
    void setSelIndent(int twips);
    std::optional<int> SelRightIndent() const;
    void setSelRightIndent(int twips);
    std::optional<bool> SelBullet() const;
    void setSelBullet(bool on);

    // Control properties. RightMargin 0 wraps at the control's width.
    int RightMargin() const;
    void setRightMargin(int twips);
    QColor BackColor() const;
    void setBackColor(const QColor& color);
    DropMode OLEDropMode() const;
    void setOLEDropMode(DropMode mode);

    // Finds text between start and end (end -1: the end of the text), by whole words or with
    // regard to case as the flags say (the other flags do not apply). Start -1 searches from the
    // caret. A match becomes the selection; the result is its position, or -1 with the selection
    // unchanged.
    int Find(const QString& text, int start = -1, int end = -1, QTextDocument::FindFlags flags = {});

    // Marks painted over the text in a look of their own, no formats of the document: they move
    // with the text around them and go when their text goes or the document is replaced. Starts
    // and lengths count as SelStart and SelLength do.
    struct TextMark {
        int start = 0;
        int length = 0;
        QTextCharFormat look;
    };
    void markText(const std::vector<int>& starts, int length, const QTextCharFormat& look);
    void clearMarks();
    QList<TextMark> marks() const;

    // The edit messages.
    void Cut();
    void Copy();
    void Paste();
    void HideSelection(bool hide);

    // A picture at the caret, replacing the selection.
    void insertPicture(const QImage& picture);

    // Loads a file: one that begins "{\rtf" as rich text, any other as plain text in the encoding
    // its bytes show (TextFiles::decode), every line end of it (CR LF, CR or LF) a paragraph end,
    // and tells how the plain file was written (an RTF file reads as code page 936 with CR LF).
    // Reads regular files only, up to DocumentFile::MaxBytes; a load that fails, memory running
    // out included, throws AppError(FileAccess) and leaves the control as it was.
    // A large file is read on a worker thread and its document built a step at a time while the
    // window goes on repainting (no user input) and the strip shows how far it got.
    TextFileFormat LoadFile(const QString& path, ProgressStrip& strip = ProgressStrip::none());
    // Saves the document as RTF, or as code page 936 text with the line ends given. The file
    // keeps its other names, mode and owner (FileSaving::replaceContent).
    void SaveFile(const QString& path, SaveType type, LineEnds lineEnds = LineEnds::CrLf);
    // The bytes SaveFile writes, made without holding the window: a long plain text is encoded
    // aside, RTF is written on this thread in steps between which the strip's fill may let the
    // window repaint (no user input), the strip showing how far it got. Memory running out
    // throws AppError(FileAccess).
    QByteArray savedBytes(SaveType type, LineEnds lineEnds, ProgressStrip& strip = ProgressStrip::none());

signals:
    // Once per change of caret, selection or text, the program's own changes included.
    void SelChange();
    // The program set formats of the selection, or of the text typed next.
    void SelFormatChange();
    void Click();
    // A press of a mouse button on the document; at is where, in twips.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF at);
    // In manual drop mode: actions starts as what the drag offers (copying, moving) and the
    // handler leaves what the drop may do (none: the drop is refused). Copying goes before moving.
    void OLEDragOver(const QMimeData* data, Qt::DropActions* actions);
    void OLEDragDrop(const QMimeData* data);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    struct Private;
    class ChangeGuard;
    class FormatScope;
    class ProgramTurn;

    // A document indexed beforehand hands its index over.
    void attachDocument(QTextDocument* document, RichText::BlockIndex* blocks = nullptr);
    // A format set on the selection, or on the next typed text when nothing is selected.
    void mergeSelectionFormat(const QTextCharFormat& modifier);
    // A format set on every paragraph the selection touches.
    void mergeParagraphFormat(const QTextBlockFormat& modifier);
    void onContentsChange(int from, int charsRemoved, int charsAdded);
    void keepParagraphsWhole();
    // Tracking: Text follows one edit of the document, or is rebuilt and compared as a whole.
    void followEdit(const RichText::TextSpan& before, int from, int charsAdded);
    void resyncText();
    void noteTextChange(int position, int removedLength, QString inserted);
    void onCursorMoved();
    void onTextChanged();
    void reportChange();
    int textPosition(int documentPosition) const;
    int documentPosition(int textPosition) const;
    int clampedDocumentPosition(int textPosition) const;
    // The selection as (anchor, position) in document positions, the program's pending one
    // included; a cursor over it; setting it; handing it to QTextEdit.
    std::pair<int, int> selection() const;
    QTextCursor selectionCursor() const;
    void select(int anchor, int position);
    void flushSelection();
    // Whether the edit about to be made keeps what it replaces; the content of a document range
    // as it stands, to be kept.
    bool keepsReplaced() const;
    ReplacedContent contentOf(int from, int to) const;
    // Runs an in-place edit of the document range [from, to) that returns where its new content
    // ends, keeping what it replaced when keepsReplaced says so.
    void editKeeping(int from, int to, const std::function<int()>& edit);
    // Shows a document prepared apart; the one it replaced is kept or let go.
    void replaceDocument(RichText::PreparedDocument&& prepared);
    ReplacedContent putBackOne(ReplacedContent&& content);
    // Before a change of formats alone of the document range [from, to) (of the paragraphs from
    // the one holding from to the one holding to): keeps the formats it replaces, in a plain
    // document too, while the caller takes edits back and every edit since the last take was kept.
    // The strip fills as the formats are read.
    void keepFormats(int from, int to, ReplacedContent::Kind which, ProgressStrip& strip = ProgressStrip::none());
    ReplacedContent formatsOf(int from, int to, ReplacedContent::Kind which,
                              ProgressStrip& strip = ProgressStrip::none()) const;
    // The strip a change of the formats of the document range [from, to) shows itself on: the
    // control's, shown and empty, when the range takes more than one slice, else none.
    ProgressStrip& stripForFormats(int from, int to) const;
    std::vector<ReplacedContent::Run<QTextCharFormat>> characterRunsOf(int from, int to) const;
    // What a copy of the document range [from, to) takes of its formats and pictures, read a slice
    // at a time while the window goes on; nothing when the document changed meanwhile.
    std::optional<RichText::CopiedFormats> copiedFormatsOf(int from, int to) const;
    // A copy of a selection holding a table: a fragment of the document, copied here.
    QMimeData* copyWithFrames(const QTextCursor& cursor, const std::function<ProgressStrip*()>& strip) const;
    ReplacedContent putBackFormats(ReplacedContent&& content);
    // The rewrite of the Text range [start, start + length) to text. With given, the characters
    // written take the formats given for its text, and the range's characters and paragraphs end
    // with the formats it gives. Hands back what it replaced when asked to keep it.
    enum class Keep { Nothing, Changed, Whole };
    std::optional<ReplacedContent> rewrite(int start, int length, const QString& text, const ReplacedContent* given,
                                           Keep keep);
    const ReplacedContent* keepRewrite(std::optional<ReplacedContent> replaced);
    bool withinOneCell(int from, int to) const;
    // Replaces the document range [from, to) by the written text, piece by piece in their formats.
    void replaceStretch(QTextCursor& cursor, int from, int to, QStringView written,
                        const std::vector<RichText::WrittenPiece>& pieces);
    void putFormatsBack(int start, const ReplacedContent& given, ProgressStrip& strip,
                        const std::function<void()>& freeze);
    // The Text range [start, start + length) as a content of kind Text.
    ReplacedContent textContentOf(int start, int length, ProgressStrip& strip) const;
    // The paragraph at the top of the view, and how far its top stands from the view's.
    struct ViewPlace {
        int textPosition = 0;
        int offset = 0;
    };
    ViewPlace viewPlace() const;
    void showPlace(const ViewPlace& place, const std::vector<DifferingStretch>& stretches, int start);
    // Shows a document prepared apart, whose index and Text need not be built again here, and
    // hands back the one it replaced when it was the control's own.
    std::unique_ptr<QTextDocument> installPrepared(RichText::PreparedDocument&& prepared);
    RichText::PreparedDocument prepareText(const QString& text, ProgressStrip& strip = ProgressStrip::none()) const;
    RichText::PreparedDocument prepareText(const QString& text, ProgressStrip& strip,
                                           const RichText::KnownText& known) const;
    std::optional<RichText::TextBefore> textBefore() const;
    bool editsByRebuilding(qsizetype inserted, qsizetype removed) const;
    void applyRightMargin();
    void layOutShownText();
    // Before an edit: a long Text read whole or shared with others gets room for edits at the
    // selection, made aside, so that the edit does not move or copy it all in the middle.
    void makeRoomForEdit();
    void prepareRoomForEdit();
    void giveTextRoom(int position) const;
    bool acceptsManualDrag(QDropEvent* event);

    Private* d;
};
