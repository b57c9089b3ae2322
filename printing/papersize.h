#pragma once
// Editing at the width of the chosen paper: the widths and ranges the two modes lay the editor out
// with, from the page settings. 按纸张尺寸编辑 puts the paper across with its margins as paragraph
// indents; 按纸张净尺寸编辑 the paper less both margins.

#include <cstdint>
#include <optional>

struct PageSettings;

enum class PaperMode { None, Paper, Net };

// The editor is this much wider than the line it lays out; the ruler is this much narrower
// than the editor.
inline constexpr int PaperModeExtraTwips = 250;

// The page's width across: the paper's width standing, its length lying; none while the
// orientation is neither or the paper has no size.
std::optional<std::int32_t> PageWidthAcross(const PageSettings& page);

// The editor's width in a mode, twips; none without a mode or without a page width.
// Throws AppError(Overflow) when the width leaves 32 bits.
std::optional<std::int32_t> EditorWidthInMode(const PageSettings& page, PaperMode mode);

// The scroll bar's maximum for an editor wider than the window (both twips): the difference,
// 0 when the editor fits, and never beyond what the bar can hold.
int PaperScrollMaximum(double editorWidthTwips, double windowWidthTwips);
