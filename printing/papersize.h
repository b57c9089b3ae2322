#pragma once
// Editing at the width of the chosen paper. The two modes are the marks of the tools
// 按纸张尺寸编辑 (the paper across, its margins shown as paragraph indents) and 按纸张净尺寸编辑
// (the paper less both margins) of band pop辅助; at most one is on. The procedures work on the
// main window's controls and read the page model.

#include <cstdint>
#include <optional>

enum class PaperMode { None, Paper, Net };

// The editor is this much wider than the line it lays out; the ruler is this much narrower
// than the editor.
inline constexpr int PaperModeExtraTwips = 250;

// The mode the two marks show.
PaperMode CurrentPaperMode();

// The page's width across: the paper's width standing, its length lying; none while the
// orientation is neither.
std::optional<std::int32_t> PageWidthAcross();

// The editor's width in a mode, twips; none without a mode or without a page width.
// Throws AppError(Overflow) when the width leaves 32 bits.
std::optional<std::int32_t> EditorWidthInMode(PaperMode mode);

// The scroll bar's maximum for an editor wider than the window (both twips): the difference,
// 0 when the editor fits, and never beyond what the bar can hold.
int PaperScrollMaximum(double editorWidthTwips, double windowWidthTwips);

// The commands 按纸张尺寸编辑 and 按纸张净尺寸编辑: close the file list, take the saved paper
// code, switch the other mode off and this one over, and lay the editor out for the result.
void TogglePaperSizeEdit();
void ToggleNetSizeEdit();

// Lay the editor out for the mode if its mark is on, else at the window's width.
void ApplyPaperSizeLayout();
void ApplyNetSizeLayout();

// Leaves both modes: marks off, the editor at the window's width with no indents and the caret
// at the start, markers hidden, nothing to scroll.
void CancelPaperSizeEdit();
