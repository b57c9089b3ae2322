#pragma once
// What a command or a tool window may use of the main window: the document, the progress strip,
// the common dialogs, the bands the View menu switches, the file list, the page settings and the
// paper-size modes.
// The main window provides it and hands it to every command; nothing else knows the window.

#include "printing/papersize.h"

#include <QStringList>

class CommonDialog;
class Document;
struct PageSettings;
class ProgressStrip;
class QColor;
class QString;
struct FormatState;
struct SpeechRate;
struct FindMemory;
enum class WindowStyle;

// The bands whose visibility the View menu switches and st.dat keeps, in the file's order.
enum class ViewBand { Toolbar, Conversion1, Conversion2, Conversion3, Conversion4, Format, Ruler, FileList };

// The tool windows: each used through its single instance, created on first use and shown
// modeless without an owner.
enum class ToolWindow { ArtText, Symbols, SpeechSettings, About, LineSpacing, Find, Help, Preview, Calculator, PageSetup };

// The Format menu's marks of the character offset: exactly one of 上标, 下标, 上下标取消.
enum class ScriptMark { Superscript, Subscript, Baseline };

// How the find commands set the find window up: find only, or with the replace box and the
// replace button, or with both replace buttons.
enum class FindMode { Find, Replace, ReplaceAll };

// Editing at the width of the chosen paper; at most one mode is on.
class PaperModes {
public:
    virtual ~PaperModes() = default;
    virtual PaperMode current() const = 0;
    // 按纸张尺寸编辑 and 按纸张净尺寸编辑: close the file list, take the paper code read from
    // page.dat, switch the other mode off and this one over, and lay the editor out.
    virtual void toggle(PaperMode mode) = 0;
    // Leaves both modes: the editor at the window's width with no indents and the caret at the
    // start, the margin markers hidden, nothing to scroll.
    virtual void cancel() = 0;
};

class CommandContext {
public:
    virtual ~CommandContext() = default;

    virtual Document& document() = 0;
    virtual ProgressStrip& progress() = 0;
    virtual CommonDialog& commonDialog() = 0;
    virtual PaperModes& paperModes() = 0;
    // The one set of page settings of the run: read from page.dat at start, changed by page setup.
    virtual PageSettings& pageSettings() = 0;

    virtual bool bandShown(ViewBand band) const = 0;
    // Shows or hides the band; its mark in the View menu follows.
    virtual void showBand(ViewBand band, bool shown) = 0;
    // The View menu's switch: the band goes the other way from its mark.
    virtual void switchBand(ViewBand band) = 0;
    // Lays the bands, the editor, the ruler and the strip out again.
    virtual void arrangeDocumentArea() = 0;

    // Select-all offers cut, copy and delete at once, also on an empty document.
    virtual void enableSelectionTools() = 0;

    // The file list's own way of gathering files: the multi-select dialog.
    virtual void addFilesToList() = 0;
    // Files dropped on the document are inserted until the next mouse-down in it.
    virtual void startBatchDrop() = 0;
    virtual void closeWindow() = 0;

    // The File menu's recent-file entries, most recent first: each its caption ("1.path"), a free
    // one empty.
    virtual QStringList recentFiles() const = 0;
    // Shows the entries at once: each caption on its entry; an empty one hides its entry.
    virtual void showRecentFiles(const QStringList& captions) = 0;

    // Shows the tool window, creating it on first use; the command ends at once.
    virtual void showToolWindow(ToolWindow window) = 0;

    // The format commands' own state and the format band's boxes, written as the program writes
    // them: without raising the boxes' change events.
    virtual FormatState& formatState() = 0;
    // The colour scheme the style commands chose, as decimal text (see stylecolor.h); empty from
    // start-up until a style command runs; not saved.
    virtual QString& styleColor() = 0;
    virtual SpeechRate& speechRate() = 0;
    virtual FindMemory& findMemory() = 0;
    virtual void markScript(ScriptMark mark) = 0;
    virtual void showFontName(const QString& family) = 0;
    virtual void showLineSpacing(int spacing) = 0;

    // Shows the find window set up for the mode, creating it on first use.
    virtual void showFindWindow(FindMode mode) = 0;

    // The bands take the style's look and its mark; the window, the bands, the ruler holder and
    // the file-list panel with its buttons and boxes take the back colour. The document keeps its own.
    virtual void applyWindowStyle(WindowStyle style, const QColor& backColour) = 0;

    // Cuts the document into pages with these margins (twips) and shows them in the preview
    // window; a preview still open shows the new pages in place of its own.
    virtual void showPreview(int left, int top, int right, int bottom) = 0;

    // Shows the page-setup window, with its print button for printing, creating it on first use.
    virtual void showPageSetup(bool withPrintButton) = 0;
};
