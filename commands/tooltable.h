#pragma once
// Every tool of the main window's bars, once: its name (the identifier st.dat, object names and
// captions use), its captions, tip, icon, shortcut keys and command. Bands and menus place tools
// by their ToolId and name bands by their BandId, so a tool or band the program lacks cannot be
// placed, opened or clicked; a click carries its ToolId and runs the command of its row.

#include "platform/glyphicon.h"

#include <QString>
#include <optional>
#include <span>

class CommandContext;

using Command = void (*)(CommandContext&);

// clang-format off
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
// clang-format on

// The main window's bands: the menu bar, its menus and the popups tools open, the toolbars, the
// bands that hold a control of the window, and the status band. The layout gives each its name.
// clang-format off
enum class BandId {
    MenuBar, FileMenu, EditMenu, FormatMenu, ViewMenu, InsertMenu, ConvertMenu, AssistMenu, WindowMenu, HelpMenu,
    ReflowMenu, DateMenu, PunctuationMenu, WordTextMenu,
    Toolbar, Conversion1, Conversion2, Conversion3, Conversion4, FormatBar,
    Ruler, FileList, Scroll, Status,
};
// clang-format on

// How a tool shows itself wherever it is placed.
enum class ToolIcon {
    Glyph, // its glyph (or its caption's first character) in its family's shape, or its theme icon
    None, // a mark, a pane, a box or a menu of the menu bar: no icon
};

struct ToolEntry {
    ToolId id;
    const char16_t* name;
    const char16_t* menuCaption = nullptr; // in menus; the name where none
    const char16_t* barCaption = nullptr; // on toolbars; the name where none
    const char16_t* tip = nullptr; // on toolbars; the caption where none
    const char16_t* glyph = nullptr; // the icon's glyph; the caption's first character where none
    IconFamily family = IconFamily::Document;
    const char* themeIcon = nullptr; // a standard action's freedesktop icon, used where the theme has it
    ToolIcon icon = ToolIcon::Glyph;
    const char* keys = nullptr; // shortcut keys, "; " between two
    std::optional<BandId> opens = std::nullopt; // the popup band the tool opens
    // The command's first step blanks the 内码 pane (the frame takes it, before the command runs).
    bool blanksEncodingPane = false;
    Command command = nullptr; // none for menus, boxes, panes and separators
    bool noTip = false; // on toolbars: no tip at all, not even the caption
};

const ToolEntry& toolEntry(ToolId id);
QString toolName(ToolId id);
ToolId recentFileTool(int k); // k = 1 … 4

// Every tool, in the order of ToolId.
std::span<const ToolEntry> toolEntries();
