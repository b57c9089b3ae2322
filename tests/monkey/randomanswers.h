/*
 * Answers the program's prompts by chance through the PromptResponder interface: building one
 * registers it and destroying it unregisters it. Every answer draws on dice seeded when it is
 * built, apart from the monkey's, and each prompt raises the prompts count that the monkey reports
 * at the end of a run.
 */
#pragma once
// Answers every prompt of the program by chance: a button the box offers, a file from the pool
// (or several, or a name to save under), a font, a colour, or Cancel. Its own dice, so that the
// monkey's steps follow from the seed however many prompts they raise.

#include "dice.h"
#include "platform/prompt.h"

#include <QStringList>

class RandomAnswers : public PromptResponder {
public:
    RandomAnswers(std::uint64_t seed, QStringList filesToOpen, QString saveFolder)
        : dice_(seed), filesToOpen_(std::move(filesToOpen)), saveFolder_(std::move(saveFolder))
    {
        setPromptResponder(this);
    }
    ~RandomAnswers() override { setPromptResponder(nullptr); }
    // Copies are deleted because the registered responder is this very object, and a copy's
    // destructor would unregister it.
    RandomAnswers(const RandomAnswers&) = delete;
    RandomAnswers& operator=(const RandomAnswers&) = delete;

    int prompts = 0;

    MsgBoxResult message(const MessagePrompt& prompt) override
    {
        ++prompts;
        // Each style gets one of its own buttons with equal odds; OKOnly, and any style not
        // listed, answers OK.
        switch (prompt.style.buttons) {
        case MsgBoxStyle::OKCancel: return dice_.chance(0.5) ? MsgBoxResult::OK : MsgBoxResult::Cancel;
        case MsgBoxStyle::YesNoCancel:
            return dice_.pick(QList<MsgBoxResult>{MsgBoxResult::Yes, MsgBoxResult::No, MsgBoxResult::Cancel});
        case MsgBoxStyle::YesNo: return dice_.chance(0.5) ? MsgBoxResult::Yes : MsgBoxResult::No;
        case MsgBoxStyle::OKOnly: break;
        }
        return MsgBoxResult::OK;
    }

    FileDialogAnswer fileDialog(const FileDialogPrompt& prompt) override
    {
        ++prompts;
        // One file dialog in five is cancelled with an empty answer.
        if (dice_.chance(0.2))
            return {};
        const int filters = int(fileDialogNameFilters(prompt.filter).size());
        // The filter index counts from 1 and falls between 1 and the number of filters, or is 1
        // when the filter string yields none.
        const int filterIndex = dice_.between(1, std::max(filters, 1));
        if (prompt.kind == FileDialogKind::Save) {
            static const QStringList names
                = {QStringLiteral("存档"),     QStringLiteral("out.txt"), QStringLiteral("notes.v2.md"),
                   QStringLiteral("链接.txt"), QStringLiteral("gbk.txt"), QStringLiteral("doc.rtf")};
            // The chosen name is joined to saveFolder_, so every save lands in that one folder.
            return {true, {saveFolder_ + u'/' + dice_.pick(names)}, filterIndex};
        }
        QStringList chosen{dice_.pick(filesToOpen_)};
        // More files are added with even odds only when the dialog allows several, and the same
        // file may be picked twice.
        while (prompt.multiSelect && dice_.chance(0.5))
            chosen << dice_.pick(filesToOpen_);
        return {true, chosen, filterIndex};
    }

    std::optional<QFont> fontDialog(const QFont& initial) override
    {
        ++prompts;
        if (dice_.chance(0.3))
            return std::nullopt;
        // The initial family is among the choices, so the family may come back unchanged while
        // size and styles still vary.
        QFont font(dice_.pick(QStringList{QStringLiteral("宋体"), QStringLiteral("楷体_GB2312"),
                                          QStringLiteral("Arial"), QStringLiteral("Symbol"), initial.family()}));
        font.setPointSize(dice_.between(1, 120));
        font.setBold(dice_.chance(0.5));
        font.setItalic(dice_.chance(0.3));
        font.setUnderline(dice_.chance(0.2));
        font.setStrikeOut(dice_.chance(0.1));
        return font;
    }

    std::optional<QColor> colorDialog(const QColor&) override
    {
        ++prompts;
        if (dice_.chance(0.3))
            return std::nullopt;
        return QColor(dice_.between(0, 255), dice_.between(0, 255), dice_.between(0, 255));
    }

private:
    Dice dice_;
    QStringList filesToOpen_;
    QString saveFolder_;
};
