#pragma once
// Every tool of the main window's bars, once: its name (the command identifier the bars raise),
// its captions, tip, icon, shortcut keys and command. Bands and menus place tools by their
// ToolId, so a tool the table lacks cannot be placed, and a click reaches the command of the
// name the table gives it.

#include "platform/glyphicon.h"

#include <QString>
#include <optional>
#include <span>

class CommandContext;

using Command = void (*)(CommandContext&);

enum class ToolId {
    // The file menu.
    New, Open, BatchImport, BatchDrop, Recent1, Recent2, Recent3, Recent4, RecentSeparator, Save, SaveAs,
    SaveSelection, PageSetup, Preview, Print, Exit,
    // Editing and finding.
    Undo, Redo, Cut, Copy, Paste, Delete, SelectAll, Find, FindAll, Replace, ReplaceAll,
    // Formats.
    Font, FontBox, SizeBox, LineSpacing, Bold, Italic, StrikeThru, Underline, AlignLeft, Centre, AlignRight,
    Colour, Superscript, Subscript, EndScript,
    // The bands the view menu shows and hides.
    ViewToolbar, ViewConversion1, ViewConversion2, ViewConversion3, ViewConversion4, ViewFormat, ViewRuler,
    ViewFileList,
    // Inserting.
    InsertText, InsertPicture, InsertObject, InsertArtText, InsertEquation, InsertSymbol, InsertDate, DateInDigits,
    DateInChinese, InsertTime,
    // Line and text clean-up.
    Reflow, JoinBrokenLines, Reindent, SplitParagraphs, DeleteLeadingSpaces, DeleteNonLeadingSpaces, DeleteAllSpaces,
    DeleteExtraLineEnds, DeleteAllLineEnds, DeleteBlankLines, AddParagraphIndents, AddBlankLinesBetween,
    // Width, case, punctuation, money.
    FullToHalfWidth, HalfToFullWidth, UpperCase, LowerCase, ProperCase, Punctuation, ChineseToEnglishPunctuation,
    EnglishToChinesePunctuation, AmountInWords,
    // Code conversion.
    HtmlToText, WordToText, WordTextFiltered, WordTextRaw, GbkSimplifiedToBig5, Big5ToGbkSimplified,
    GbkTraditionalToBig5, Big5ToGbkTraditional, GbkTraditionalToSimplified, GbkSimplifiedToTraditional, HzToGbk,
    GbkToHz, CharsToHex, HexToChars, RestoreConversion,
    // Assistance.
    PaperMode, NetMode, TextColour, BackColour, EvaluateSelection, Calculator, CharacterCount, DetectEncoding,
    ReadChinese, ReadEnglish, StopReading, SpeechSettings,
    // Window styles and help.
    OwnStyle, SystemStyle, Help, HomePage, Mail, About,
    // The menu bar's menus.
    FileMenu, EditMenu, FormatMenu, ViewMenu, InsertMenu, ConvertMenu, AssistMenu, WindowMenu, HelpMenu,
    // The status band's panes.
    FormatPane, EncodingPane,
};

// How a tool shows itself wherever it is placed.
enum class ToolIcon {
    Glyph, // its glyph (or its caption's first character) in its family's shape, or its theme icon
    None,  // a mark, a pane, a box or a menu of the menu bar: no icon
};

struct ToolEntry {
    ToolId id;
    const char16_t* name;
    const char16_t* menuCaption = nullptr; // in menus; the name where none
    const char16_t* barCaption = nullptr;  // on toolbars; the name where none
    const char16_t* tip = nullptr;         // on toolbars; the caption where none
    const char16_t* glyph = nullptr;       // the icon's glyph; the caption's first character where none
    IconFamily family = IconFamily::Document;
    const char* themeIcon = nullptr; // a standard action's freedesktop icon, used where the theme has it
    ToolIcon icon = ToolIcon::Glyph;
    const char* keys = nullptr;       // shortcut keys, "; " between two
    const char16_t* opens = nullptr;  // the popup band the tool opens
    Command command = nullptr;        // none for menus, boxes, panes and separators
    bool noTip = false;               // on toolbars: no tip at all, not even the caption
};

const ToolEntry& toolEntry(ToolId id);
QString toolName(ToolId id);
ToolId recentFileTool(int k); // k = 1 … 4

// Every tool, in the order of ToolId.
std::span<const ToolEntry> toolEntries();

// The command of a tool name; nothing for a name no command has.
std::optional<Command> findCommand(const QString& toolName);
