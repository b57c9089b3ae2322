#include "rtffilling.h"

#include "textformat.h"

#include <QTextDocument>
#include <QUrl>

namespace Rtf {

namespace {

// Characters put in for one step: a few milliseconds' worth. A step of another kind counts as
// this many characters.
constexpr qsizetype StepCharacters = 1 << 15;
constexpr qsizetype CharactersPerStep = 16;

} // namespace

Filling::Filling(Content content) : content_(std::move(content)) {}

void Filling::begin(QTextDocument& document)
{
    document.clear();
    undoWasEnabled_ = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    for (const auto& [name, picture] : std::as_const(content_.pictures))
        document.addResource(QTextDocument::ImageResource, QUrl(name), picture);
    content_.pictures.clear();
    cursor_.emplace(&document);
    cursor_->beginEditBlock();
}

bool Filling::fillSome(QTextDocument& document)
{
    if (!cursor_)
        begin(document);
    for (qsizetype done = 0; done < StepCharacters && step_ < content_.steps.size();)
        done += take(content_.steps[step_]);
    if (step_ < content_.steps.size())
        return true;
    cursor_->endEditBlock();
    document.setUndoRedoEnabled(undoWasEnabled_);
    return false;
}

int Filling::progress() const { return content_.steps.empty() ? 1000 : int(1000 * step_ / content_.steps.size()); }

qsizetype Filling::take(const Content::Step& step)
{
    QTextCursor& cursor = *cursor_;
    switch (step.kind) {
    case Content::Kind::Text: {
        // A long run goes in in parts, never between the halves of a surrogate pair.
        qsizetype part = std::min<qsizetype>(step.value - runDone_, StepCharacters);
        if (runDone_ + part < step.value && content_.text.at(textAt_ + part - 1).isHighSurrogate())
            ++part;
        cursor.insertText(content_.text.sliced(textAt_, part), content_.charFormats[step.format]);
        textAt_ += part;
        runDone_ += part;
        if (runDone_ == step.value) {
            runDone_ = 0;
            ++step_;
        }
        return part;
    }
    case Content::Kind::StandIn: {
        QTextCharFormat format = content_.charFormats[step.format];
        format.setProperty(TextFormat::StandsFor, int(step.standsFor));
        cursor.insertText(QString(QChar(TextFormat::StandIn)), format);
        break;
    }
    case Content::Kind::Picture: cursor.insertImage(content_.pictureFormats[step.format]); break;
    case Content::Kind::NewParagraph: cursor.insertBlock(QTextBlockFormat(), content_.charFormats[step.format]); break;
    case Content::Kind::EndParagraph: applyParagraph(step); break;
    }
    ++step_;
    return CharactersPerStep;
}

void Filling::applyParagraph(const Content::Step& step)
{
    QTextCursor& cursor = *cursor_;
    cursor.setBlockFormat(content_.paragraphFormats[step.value]);
    // The paragraph mark keeps the format in force where the paragraph ends, which is what an
    // empty paragraph shows and what typing in it uses.
    cursor.setBlockCharFormat(content_.charFormats[step.format]);
    if (!step.bullet) {
        list_ = nullptr;
    } else if (list_ && listItems_ < TextFormat::MaxListItems) {
        list_->add(cursor.block());
        ++listItems_;
    } else {
        QTextListFormat list;
        list.setStyle(QTextListFormat::ListDisc);
        list.setIndent(1);
        list_ = cursor.createList(list);
        listItems_ = 1;
    }
}

} // namespace Rtf
