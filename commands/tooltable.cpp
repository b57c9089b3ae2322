/*
 * Holds one constant row for each tool of the main window and answers lookups on it. Each row
 * gives the tool's name, its menu and bar captions, its tip, glyph, theme icon and shortcut keys,
 * and the command a click runs. The small templates below turn one parameter (a window, a band, a
 * recent-file index, an alignment, a find mode, a paper mode) into a plain function with no
 * captures, so every row's command fits the `Command` function-pointer type. The rows must stand
 * in `ToolId` order: a compile-time check proves it, and `toolEntry` then reaches a row by using
 * the id as the array index.
 */
#include "commands/tooltable.h"

#include "commands/assistcommands.h"
#include "commands/charactertools.h"
#include "commands/cleanuptools.h"
#include "commands/codeconversiontools.h"
#include "commands/commandcontext.h"
#include "commands/document.h"
#include "commands/editcommands.h"
#include "commands/filecommands.h"
#include "commands/formatcommands.h"
#include "commands/insertcommands.h"
#include "commands/linetools.h"
#include "commands/links.h"
#include "commands/opencommands.h"
#include "commands/previewcommand.h"
#include "commands/sessionmargins.h"
#include "commands/textcodetools.h"

namespace {

using F = IconFamily;
// Shorthand for rows that show no icon. It marks the recent-file entries, the separator, the font
// and size boxes, the view-menu switches, the paper-mode and style marks, the menus of the menu
// bar and the status panes, which then skip the default glyph icon.
constexpr ToolIcon Plain = ToolIcon::None;

// Each instantiation is its own captureless function, so `Show<ToolWindow::Help>` and the like
// convert to `Command` where a lambda capturing the window could not. The insert, calculator,
// speech-settings, help and about rows all use it.
template <ToolWindow window>
void Show(CommandContext& c)
{
    c.toolWindows().show(window);
}

template <ViewBand band>
void SwitchBand(CommandContext& c)
{
    // One function per band for the eight view-menu rows. `ViewToolbar` through `ViewFileList`
    // pass their `ViewBand` here, and `BandSwitchTool` does the showing or hiding.
    BandSwitchTool(c, band);
}

// `k` runs from 1 to 4 in the rows `Recent1` … `Recent4`. `recentFileTool` maps the same k back to
// the row's `ToolId`, so the two must agree on counting from 1.
template <int k>
void OpenRecentFile(CommandContext& c)
{
    // Passes the 1-based index straight through; `OpenRecentFile<3>` opens the third recent file.
    RecentFileTool(c, k);
}

// Used by the left, centre and right rows; the alignment is fixed when the table is compiled, not
// looked up at click time.
template <ParagraphAlignment alignment>
void Align(CommandContext& c)
{
    SetParagraphAlignment(c, alignment);
}

// Opens the find window in the given mode. The find, full-text find, replace and replace-all rows
// each pick the mode they open it in.
template <FindMode mode>
void ShowFind(CommandContext& c)
{
    c.toolWindows().showFind(mode);
}

// Shared by the paper-size and net-size editing rows. Each toggles its own `PaperMode` in the
// bands' paper-mode state.
template <PaperMode mode>
void TogglePaperMode(CommandContext& c)
{
    // The session margins are settled first, and only then is the mode switched. Both rows keep
    // this order because they share the one template.
    SettleSessionMargins(c);
    // Toggles only the mode named by the template argument. The other paper mode is not touched
    // here.
    c.bands().paperModes().toggle(mode);
}

// clang-format off
constexpr ToolEntry Tools[] = {
    {.id = ToolId::New, .name = u"tNew", .menuCaption = u"新建(&N)", .barCaption = u"新建(&N)", .tip = u"新建文件",
     .glyph = u"新", .themeIcon = "document-new", .keys = "Ctrl+N", .command = NewTool},
    {.id = ToolId::Open, .name = u"tOpen", .menuCaption = u"打开(&O)", .barCaption = u"打开(&O)", .tip = u"打开文件",
     .glyph = u"开", .themeIcon = "document-open", .keys = "Ctrl+O", .blanksEncodingPane = true, .command = OpenTool},
    {.id = ToolId::BatchImport, .name = u"批量导入", .tip = u"批量载入文件", .glyph = u"批",
     .themeIcon = "document-import", .keys = "F2", .command = BatchImportTool},
    {.id = ToolId::BatchDrop, .name = u"批量拖放", .tip = u"批量拖放文件", .glyph = u"拖", .keys = "F3",
     .blanksEncodingPane = true, .command = BatchDropTool},
    {.id = ToolId::Recent1, .name = u"文件1", .icon = Plain, .command = OpenRecentFile<1>},
    {.id = ToolId::Recent2, .name = u"文件2", .icon = Plain, .command = OpenRecentFile<2>},
    {.id = ToolId::Recent3, .name = u"文件3", .icon = Plain, .command = OpenRecentFile<3>},
    {.id = ToolId::Recent4, .name = u"文件4", .icon = Plain, .command = OpenRecentFile<4>},
    {.id = ToolId::RecentSeparator, .name = u"分割4", .icon = Plain},
    {.id = ToolId::Save, .name = u"tSave", .menuCaption = u"保存(&S)", .barCaption = u"保存(&S)", .tip = u"保存文件",
     .glyph = u"存", .themeIcon = "document-save", .keys = "Ctrl+S", .blanksEncodingPane = true, .command = SaveTool},
    // Alt+S stands on both save tools; Save As answers it.
    {.id = ToolId::SaveAs, .name = u"tsaveas", .menuCaption = u"另存为(&A&S)", .barCaption = u"另存为",
     .tip = u"文件另存", .glyph = u"另", .themeIcon = "document-save-as", .keys = "Alt+S", .blanksEncodingPane = true,
     .command = SaveAsTool},
    {.id = ToolId::SaveSelection, .name = u"选择性保存", .blanksEncodingPane = true, .command = SaveSelectionTool},
    {.id = ToolId::PageSetup, .name = u"设置", .menuCaption = u"设置(&U)", .tip = u"页面设置", .glyph = u"页",
     .themeIcon = "document-page-setup", .keys = "Ctrl+U",
     .command = [](CommandContext& c) { c.toolWindows().showPageSetup(false); }},
    {.id = ToolId::Preview, .name = u"预览", .menuCaption = u"预览(&V)", .tip = u"打印预览", .glyph = u"览",
     .themeIcon = "document-print-preview", .keys = "Ctrl+W", .command = PreviewTool},
    {.id = ToolId::Print, .name = u"tPrint", .menuCaption = u"打印(&P)", .barCaption = u"打印(&P)", .tip = u"打印输出",
     .glyph = u"印", .themeIcon = "document-print", .keys = "Ctrl+P; Alt+P", .blanksEncodingPane = true,
     .command = [](CommandContext& c) { c.toolWindows().showPageSetup(true); }},
    {.id = ToolId::Exit, .name = u"texit", .menuCaption = u"退出(&Q)", .themeIcon = "application-exit",
     .keys = "Ctrl+Q", .command = ExitTool},

    {.id = ToolId::Undo, .name = u"tUndo", .menuCaption = u"撤销(&U)", .barCaption = u"撤销(&U)", .tip = u"撤销",
     .glyph = u"↶", .themeIcon = "edit-undo", .keys = "Ctrl+Z",
     .command = [](CommandContext& c) { c.document().undo(); }},
    {.id = ToolId::Redo, .name = u"tRedo", .menuCaption = u"重做(&R)", .barCaption = u"重做(&R)", .tip = u"重做",
     .glyph = u"↷", .themeIcon = "edit-redo", .keys = "Ctrl+Y",
     .command = [](CommandContext& c) { c.document().redo(); }},
    {.id = ToolId::Cut, .name = u"tCut", .menuCaption = u"剪切(&T)", .barCaption = u"剪切(&U)", .tip = u"剪切",
     .glyph = u"剪", .themeIcon = "edit-cut", .keys = "Ctrl+X", .command = CutTool},
    {.id = ToolId::Copy, .name = u"tCopy", .menuCaption = u"复制(&C)", .barCaption = u"复制(&C)", .tip = u"复制",
     .glyph = u"复", .themeIcon = "edit-copy", .keys = "Ctrl+C", .command = CopyTool},
    {.id = ToolId::Paste, .name = u"tPaste", .menuCaption = u"粘贴(&P)", .barCaption = u"粘贴(&P)", .tip = u"粘贴",
     .glyph = u"贴", .themeIcon = "edit-paste", .keys = "Ctrl+V", .command = PasteTool},
    {.id = ToolId::Delete, .name = u"tdel", .menuCaption = u"删除", .barCaption = u"删除", .glyph = u"删",
     .themeIcon = "edit-delete", .keys = "F7", .command = DeleteSelectionTool},
    {.id = ToolId::SelectAll, .name = u"tAll", .menuCaption = u"全选(&L)", .barCaption = u"全选", .glyph = u"全",
     .themeIcon = "edit-select-all", .keys = "Ctrl+A", .blanksEncodingPane = true, .command = SelectAllTool},
    {.id = ToolId::Find, .name = u"查找", .menuCaption = u"查找(&F)", .glyph = u"查", .themeIcon = "edit-find",
     .keys = "Ctrl+F", .command = ShowFind<FindMode::Find>},
    {.id = ToolId::FindAll, .name = u"全文查找", .menuCaption = u"全文查找(&A)", .glyph = u"文", .keys = "Ctrl+L",
     .command = ShowFind<FindMode::Find>},
    {.id = ToolId::Replace, .name = u"替换", .menuCaption = u"替换(&E)", .glyph = u"替",
     .themeIcon = "edit-find-replace", .keys = "Ctrl+H", .command = ShowFind<FindMode::Replace>},
    {.id = ToolId::ReplaceAll, .name = u"全部替换", .menuCaption = u"全部替换(&R)", .glyph = u"换", .keys = "Ctrl+R",
     .command = ShowFind<FindMode::ReplaceAll>},

    {.id = ToolId::Font, .name = u"tfont", .menuCaption = u"字体(&F)", .themeIcon = "preferences-desktop-font",
     .keys = "Ctrl+T", .command = FontTool},
    {.id = ToolId::FontBox, .name = u"tFont", .barCaption = u"字体", .tip = u"设置和显示字体", .icon = Plain},
    {.id = ToolId::SizeBox, .name = u"tFontSize", .barCaption = u"字号", .tip = u"设置与显示字号", .icon = Plain},
    {.id = ToolId::LineSpacing, .name = u"行距", .menuCaption = u"行距(&J)", .tip = u"设置和显示行距",
     .blanksEncodingPane = true, .command = LineSpacingTool},
    {.id = ToolId::Bold, .name = u"tBold", .menuCaption = u"粗体(&B)", .barCaption = u"粗体(&B)", .tip = u"粗体",
     .glyph = u"B", .themeIcon = "format-text-bold", .keys = "Ctrl+B", .command = ToggleBold},
    {.id = ToolId::Italic, .name = u"tItalic", .menuCaption = u"斜体(&I)", .barCaption = u"斜体(&I)", .tip = u"斜体",
     .glyph = u"I", .themeIcon = "format-text-italic", .keys = "Ctrl+I", .command = ToggleItalic},
    {.id = ToolId::StrikeThru, .name = u"tStrikethru", .menuCaption = u"删除线(&S)", .barCaption = u"删除线",
     .glyph = u"S", .themeIcon = "format-text-strikethrough", .keys = "Alt+N", .command = ToggleStrikeThru},
    {.id = ToolId::Underline, .name = u"tUnderline", .menuCaption = u"下划线(&U)", .barCaption = u"下划线(&U)",
     .tip = u"下划线", .glyph = u"U", .themeIcon = "format-text-underline", .keys = "Ctrl+K",
     .command = ToggleUnderline},
    {.id = ToolId::AlignLeft, .name = u"tLeft", .menuCaption = u"左对齐(&L)", .barCaption = u"左对齐(&L)",
     .tip = u"左对齐", .glyph = u"左", .themeIcon = "format-justify-left", .keys = "Alt+L",
     .command = Align<ParagraphAlignment::Left>},
    {.id = ToolId::Centre, .name = u"tCenter", .menuCaption = u"居中(&C)", .barCaption = u"居中(&C)", .tip = u"居中",
     .glyph = u"中", .themeIcon = "format-justify-center", .keys = "Alt+C",
     .command = Align<ParagraphAlignment::Centre>},
    {.id = ToolId::AlignRight, .name = u"tRight", .menuCaption = u"右对齐(&R)", .barCaption = u"右对齐(&R)",
     .tip = u"右对齐", .glyph = u"右", .themeIcon = "format-justify-right", .keys = "Alt+R",
     .command = Align<ParagraphAlignment::Right>},
    {.id = ToolId::Colour, .name = u"tColor", .menuCaption = u"前景颜色(&C)", .tip = u"前景颜色", .glyph = u"色",
     .themeIcon = "format-text-color", .keys = "Alt+Q", .command = TextColourTool},
    {.id = ToolId::Superscript, .name = u"上标", .menuCaption = u"上标(&U)", .glyph = u"x²",
     .themeIcon = "format-text-superscript", .keys = "Alt+U", .blanksEncodingPane = true, .command = SuperscriptTool},
    {.id = ToolId::Subscript, .name = u"下标", .menuCaption = u"下标(&D)", .glyph = u"x₂",
     .themeIcon = "format-text-subscript", .keys = "Alt+D", .blanksEncodingPane = true, .command = SubscriptTool},
    {.id = ToolId::EndScript, .name = u"上下标取消", .menuCaption = u"上下标取消(&E)", .tip = u"取消或终止上下标",
     .glyph = u"x", .keys = "Alt+X", .command = EndScriptTool},

    {.id = ToolId::ViewToolbar, .name = u"工具栏", .icon = Plain, .command = SwitchBand<ViewBand::Toolbar>},
    {.id = ToolId::ViewConversion1, .name = u"转换栏1", .icon = Plain, .command = SwitchBand<ViewBand::Conversion1>},
    {.id = ToolId::ViewConversion2, .name = u"转换栏2", .icon = Plain, .command = SwitchBand<ViewBand::Conversion2>},
    {.id = ToolId::ViewConversion3, .name = u"转换栏3", .icon = Plain, .command = SwitchBand<ViewBand::Conversion3>},
    {.id = ToolId::ViewConversion4, .name = u"转换栏4", .icon = Plain, .command = SwitchBand<ViewBand::Conversion4>},
    {.id = ToolId::ViewFormat, .name = u"格式栏", .icon = Plain, .command = SwitchBand<ViewBand::Format>},
    {.id = ToolId::ViewRuler, .name = u"标尺栏", .icon = Plain, .command = SwitchBand<ViewBand::Ruler>},
    {.id = ToolId::ViewFileList, .name = u"文件列表", .icon = Plain, .command = SwitchBand<ViewBand::FileList>},

    {.id = ToolId::InsertText, .name = u"插入文本", .tip = u"插入文本文件", .glyph = u"插", .themeIcon = "insert-text",
     .blanksEncodingPane = true, .command = InsertTextTool},
    {.id = ToolId::InsertPicture, .name = u"插入图片", .glyph = u"图", .themeIcon = "insert-image",
     .blanksEncodingPane = true, .command = InsertPictureTool},
    {.id = ToolId::InsertObject, .name = u"插入对象", .tip = u"插入OLE对象", .glyph = u"对",
     .themeIcon = "insert-object", .blanksEncodingPane = true, .command = InsertObjectTool},
    {.id = ToolId::InsertArtText, .name = u"插入艺术字", .glyph = u"艺", .blanksEncodingPane = true,
     .command = Show<ToolWindow::ArtText>},
    {.id = ToolId::InsertEquation, .name = u"插入公式", .glyph = u"式", .blanksEncodingPane = true,
     .command = InsertEquationTool},
    {.id = ToolId::InsertSymbol, .name = u"插入字符", .tip = u"插入特殊符号", .glyph = u"符",
     .blanksEncodingPane = true, .command = Show<ToolWindow::Symbols>},
    {.id = ToolId::InsertDate, .name = u"插入日期", .tip = u"插入当前日期", .glyph = u"日",
     .themeIcon = "view-calendar", .opens = BandId::DateMenu},
    {.id = ToolId::DateInDigits, .name = u"英文数字", .command = LongDateTool},
    {.id = ToolId::DateInChinese, .name = u"中文数字", .command = ChineseDateTool},
    {.id = ToolId::InsertTime, .name = u"插入时间", .tip = u"插入当前时间", .glyph = u"时", .themeIcon = "chronometer",
     .command = TimeOfDayTool},

    {.id = ToolId::Reflow, .name = u"qwcp", .menuCaption = u"文本重排", .barCaption = u"文本重排",
     .tip = u"对文本进行综合性规范处理", .family = F::Cleanup, .opens = BandId::ReflowMenu},
    {.id = ToolId::JoinBrokenLines, .name = u"tqwcp1", .menuCaption = u"原段首全带空格", .family = F::Cleanup,
     .blanksEncodingPane = true, .command = JoinBrokenLines},
    {.id = ToolId::Reindent, .name = u"tqwcp2", .menuCaption = u"原段首不全带空格", .family = F::Cleanup,
     .blanksEncodingPane = true, .command = ReindentLines},
    {.id = ToolId::SplitParagraphs, .name = u"tqwfd", .menuCaption = u"段落试分", .barCaption = u"段落试分",
     .tip = u"对无段落的全文作分段处理", .family = F::Cleanup, .command = SplitParagraphsTool},
    {.id = ToolId::DeleteLeadingSpaces, .name = u"tsdskg", .menuCaption = u"删段首空格", .barCaption = u"删段首空格",
     .tip = u"将段首空格全部删除", .family = F::Cleanup, .blanksEncodingPane = true,
     .command = DeleteLeadingSpacesTool},
    {.id = ToolId::DeleteNonLeadingSpaces, .name = u"tsfdskg", .menuCaption = u"删非段首空格",
     .barCaption = u"删非段首空格", .family = F::Cleanup, .blanksEncodingPane = true,
     .command = DeleteNonLeadingSpacesTool},
    {.id = ToolId::DeleteAllSpaces, .name = u"tshnkg", .menuCaption = u"删全部空格", .barCaption = u"删全部空格",
     .family = F::Cleanup, .blanksEncodingPane = true, .command = DeleteAllSpacesTool},
    {.id = ToolId::DeleteExtraLineEnds, .name = u"tsdyhc", .menuCaption = u"删多余回车", .barCaption = u"删多余回车",
     .tip = u"将影响排版的多余回车删除", .family = F::Cleanup, .blanksEncodingPane = true,
     .command = DeleteExtraLineEndsTool},
    {.id = ToolId::DeleteAllLineEnds, .name = u"tsqbhc", .menuCaption = u"删全部回车", .barCaption = u"删全部回车",
     .family = F::Cleanup, .blanksEncodingPane = true, .command = DeleteAllLineEndsTool},
    {.id = ToolId::DeleteBlankLines, .name = u"tsdykh", .menuCaption = u"删多余空行", .barCaption = u"删多余空行",
     .tip = u"将段与段之间的空行删除", .family = F::Cleanup, .blanksEncodingPane = true,
     .command = DeleteBlankLinesTool},
    {.id = ToolId::AddParagraphIndents, .name = u"tzdskg", .menuCaption = u"加段首空格", .barCaption = u"加段首空格",
     .tip = u"在段首全部增加二个空格", .family = F::Cleanup, .command = AddParagraphIndentsTool},
    {.id = ToolId::AddBlankLinesBetween, .name = u"tzdjkh", .menuCaption = u"加段间空行", .barCaption = u"加段间空行",
     .tip = u"在段与段之间加上空行", .family = F::Cleanup, .blanksEncodingPane = true,
     .command = AddBlankLinesBetweenTool},

    {.id = ToolId::FullToHalfWidth, .name = u"tqj->bj", .menuCaption = u"全角->半角", .barCaption = u"全角->半角",
     .tip = u"将全角字符转换为半角字符", .family = F::Transform, .blanksEncodingPane = true,
     .command = FullToHalfWidthTool},
    {.id = ToolId::HalfToFullWidth, .name = u"半角->全角", .tip = u"将半角字符转换为全角字符", .family = F::Transform,
     .blanksEncodingPane = true, .command = ConvertHalfWidthToFullWidth},
    {.id = ToolId::UpperCase, .name = u"小写->大写", .tip = u"小写字母转大写", .family = F::Transform,
     .blanksEncodingPane = true, .command = UpperCaseTool},
    {.id = ToolId::LowerCase, .name = u"大写->小写", .tip = u"大写字母转小写", .family = F::Transform,
     .blanksEncodingPane = true, .command = LowerCaseTool},
    {.id = ToolId::ProperCase, .name = u"首字母大写", .family = F::Transform, .blanksEncodingPane = true,
     .command = ProperCaseTool, .noTip = true},
    {.id = ToolId::Punctuation, .name = u"标点转换", .menuCaption = u"标点符号转换", .barCaption = u"标点符号转换",
     .tip = u"中英文标点符号互换", .family = F::Transform, .opens = BandId::PunctuationMenu},
    {.id = ToolId::ChineseToEnglishPunctuation, .name = u"中->英", .family = F::Transform, .blanksEncodingPane = true,
     .command = ChineseToEnglishPunctuationTool},
    {.id = ToolId::EnglishToChinesePunctuation, .name = u"英->中", .family = F::Transform, .blanksEncodingPane = true,
     .command = EnglishToChinesePunctuationTool},
    {.id = ToolId::AmountInWords, .name = u"转人民币大写", .family = F::Transform, .blanksEncodingPane = true,
     .command = AmountInWordsTool},

    {.id = ToolId::HtmlToText, .name = u"HTM->TXT", .tip = u"从htm文件转换为txt文件", .family = F::Codes,
     .blanksEncodingPane = true, .command = HtmlToTextTool},
    {.id = ToolId::WordToText, .name = u"WORD->TXT", .tip = u"从WORD文件转换为TXT文件", .family = F::Codes,
     .opens = BandId::WordTextMenu},
    {.id = ToolId::WordTextFiltered, .name = u"自动转换", .family = F::Codes, .blanksEncodingPane = true,
     .command = WordTextFilteredTool},
    {.id = ToolId::WordTextRaw, .name = u"手动处理", .family = F::Codes, .blanksEncodingPane = true,
     .command = WordTextRawTool},
    {.id = ToolId::GbkSimplifiedToBig5, .name = u"GBK简->BIG5", .tip = u"从国标扩展码简体转换为大五码",
     .family = F::Conversion, .blanksEncodingPane = true, .command = GbkSimplifiedToBig5Tool},
    {.id = ToolId::Big5ToGbkSimplified, .name = u"BIG5->GBK简", .tip = u"从大五码转换为国标扩展码简体",
     .family = F::Conversion, .blanksEncodingPane = true, .command = Big5ToGbkSimplifiedTool},
    {.id = ToolId::GbkTraditionalToBig5, .name = u"GBK繁->BIG5", .tip = u"从国标扩展码繁体转换为大五码",
     .family = F::Conversion, .blanksEncodingPane = true, .command = GbkTraditionalToBig5Tool},
    {.id = ToolId::Big5ToGbkTraditional, .name = u"BIG5->GBK繁", .tip = u"从大五码转换为国标扩展码繁体",
     .family = F::Conversion, .blanksEncodingPane = true, .command = Big5ToGbkTraditionalTool},
    {.id = ToolId::GbkTraditionalToSimplified, .name = u"GBK繁->GBK简", .tip = u"从国标扩展码繁体转换为国标扩展码简体",
     .family = F::Conversion, .blanksEncodingPane = true, .command = GbkTraditionalToSimplifiedTool},
    {.id = ToolId::GbkSimplifiedToTraditional, .name = u"GBK简->GBK繁", .tip = u"从国标扩展码简体转换为国标扩展码繁体",
     .family = F::Conversion, .blanksEncodingPane = true, .command = GbkSimplifiedToTraditionalTool},
    {.id = ToolId::HzToGbk, .name = u"简体HZ-GBK简", .family = F::Codes, .blanksEncodingPane = true,
     .command = HzToGbkTool},
    {.id = ToolId::GbkToHz, .name = u"GBK简-简体HZ", .family = F::Codes, .blanksEncodingPane = true,
     .command = GbkToHzTool},
    {.id = ToolId::CharsToHex, .name = u"字符->内码", .family = F::Codes, .blanksEncodingPane = true,
     .command = CharsToHexTool},
    {.id = ToolId::HexToChars, .name = u"内码->字符", .family = F::Codes, .blanksEncodingPane = true,
     .command = HexToCharsTool},
    {.id = ToolId::RestoreConversion, .name = u"转换复原", .menuCaption = u"转换复原(&Z)", .family = F::Restore,
     .keys = "Ctrl+G", .command = RestoreConversionTool},

    {.id = ToolId::PaperMode, .name = u"按纸张尺寸编辑", .menuCaption = u"按纸张设置编辑", .icon = Plain,
     .command = TogglePaperMode<PaperMode::Paper>},
    {.id = ToolId::NetMode, .name = u"按纸张净尺寸编辑", .menuCaption = u"按纸张版心尺寸编辑", .icon = Plain,
     .command = TogglePaperMode<PaperMode::Net>},
    {.id = ToolId::TextColour, .name = u"前景色", .command = TextColourTool},
    {.id = ToolId::BackColour, .name = u"背景色", .command = DocumentBackColourTool},
    {.id = ToolId::EvaluateSelection, .name = u"文本表达式计算", .menuCaption = u"文本表达式计算(&J)",
     .tip = u"刷黑要计算的部分,再按此键", .family = F::Transform, .keys = "Ctrl+J", .blanksEncodingPane = true,
     .command = EvaluateSelectionTool},
    {.id = ToolId::Calculator, .name = u"函数表达式计算", .menuCaption = u"dorovure", .barCaption = u"dorovure",
     .glyph = u"算", .themeIcon = "accessories-calculator", .blanksEncodingPane = true,
     .command = Show<ToolWindow::Calculator>},
    {.id = ToolId::CharacterCount, .name = u"字数统计", .command = CharacterCountTool},
    {.id = ToolId::DetectEncoding, .name = u"内码识别", .menuCaption = u"动态内码识别(&N)",
     .barCaption = u"动态内码识别", .tip = u"可全文识别，也可对刷黑部分识别", .family = F::Codes,
     .command = DetectEncodingTool},
    {.id = ToolId::ReadChinese, .name = u"中文朗读", .family = F::Reading, .blanksEncodingPane = true,
     .command = ReadChineseTool},
    {.id = ToolId::ReadEnglish, .name = u"英文朗读", .family = F::Reading, .blanksEncodingPane = true,
     .command = ReadEnglishTool},
    {.id = ToolId::StopReading, .name = u"停止朗读", .family = F::Reading, .command = StopReadingTool},
    {.id = ToolId::SpeechSettings, .name = u"朗读设置", .family = F::Reading,
     .command = Show<ToolWindow::SpeechSettings>},

    {.id = ToolId::OwnStyle, .name = u"普通风格", .menuCaption = u"本程序风格", .icon = Plain, .command = OwnStyleTool},
    {.id = ToolId::SystemStyle, .name = u"XP风格", .icon = Plain, .command = SystemStyleTool},
    {.id = ToolId::Help, .name = u"tHelp", .menuCaption = u"帮助(&H)", .barCaption = u"帮助(&H)", .tip = u"帮助文件",
     .glyph = u"?", .themeIcon = "help-contents", .keys = "F1", .command = Show<ToolWindow::Help>},
    {.id = ToolId::HomePage, .name = u"我的主页", .glyph = u"主", .themeIcon = "go-home",
     .command = [](CommandContext&) { OpenHomePageLink(); }},
    {.id = ToolId::Mail, .name = u"我的邮箱", .glyph = u"邮", .themeIcon = "mail-message-new",
     .command = [](CommandContext&) { OpenMailLink(); }},
    {.id = ToolId::About, .name = u"关于", .menuCaption = u"关于墨舟3.0", .barCaption = u"关于墨舟3.0", .glyph = u"关",
     .themeIcon = "help-about", .command = Show<ToolWindow::About>},

    {.id = ToolId::FileMenu, .name = u"文件", .menuCaption = u"文件(&F)", .icon = Plain, .opens = BandId::FileMenu},
    {.id = ToolId::EditMenu, .name = u"编辑", .menuCaption = u"编辑(&E)", .icon = Plain, .opens = BandId::EditMenu},
    {.id = ToolId::FormatMenu, .name = u"格式", .menuCaption = u"格式(&O)", .icon = Plain, .opens = BandId::FormatMenu},
    {.id = ToolId::ViewMenu, .name = u"视图", .menuCaption = u"视图(&V)", .icon = Plain, .opens = BandId::ViewMenu},
    {.id = ToolId::InsertMenu, .name = u"插入", .menuCaption = u"插入(&I)", .icon = Plain, .opens = BandId::InsertMenu},
    {.id = ToolId::ConvertMenu, .name = u"转换", .menuCaption = u"转换(&T)", .icon = Plain,
     .opens = BandId::ConvertMenu},
    {.id = ToolId::AssistMenu, .name = u"辅助", .menuCaption = u"辅助(&A)", .icon = Plain, .opens = BandId::AssistMenu},
    {.id = ToolId::WindowMenu, .name = u"窗口", .menuCaption = u"窗口(&W)", .icon = Plain, .opens = BandId::WindowMenu},
    {.id = ToolId::HelpMenu, .name = u"帮助", .menuCaption = u"帮助(&H)", .icon = Plain, .opens = BandId::HelpMenu},

    {.id = ToolId::FormatPane, .name = u"格式", .icon = Plain},
    {.id = ToolId::EncodingPane, .name = u"内码", .icon = Plain},
};
// clang-format on

constexpr bool InOrderOfToolId()
{
    // Walks every row and compares its `id` with its position. For example, if a row were moved
    // ahead of `New`, `Tools[0].id` would no longer be 0 and the function would return false.
    // Moving or dropping a row in the middle shifts every later id the same way.
    for (std::size_t i = 0; i < std::size(Tools); ++i)
        if (std::size_t(Tools[i].id) != i)
            return false;
    // Reached only when each row checked sat at the index of its own id.
    return true;
}
// The check runs at compile time, so a table out of `ToolId` order fails the build instead of
// making `toolEntry` return the wrong row. The assertion's message names the reason the order
// matters.
static_assert(InOrderOfToolId(), "the table is indexed by ToolId");

} // namespace

// The id indexes the array directly, with no search and no bounds check. This relies on the order
// the assertion proves, so id must be one of the ids the table has a row for.
const ToolEntry& toolEntry(ToolId id) { return Tools[std::size_t(id)]; }

// `name` is a null-terminated UTF-16 literal. With no length given, `QString::fromUtf16` reads it
// up to the terminator and returns a new `QString` of the identifier, for example "tNew" or
// "批量导入".
QString toolName(ToolId id) { return QString::fromUtf16(toolEntry(id).name); }

// Counts from `Recent1`: k = 1 gives `Recent1`, and k = 4 gives `ToolId(int(Recent1) + 3)`, which
// is `Recent4`. No range check is made; k = 5 would give the next id, `RecentSeparator`, so
// callers keep to 1 … 4 as the declaration says.
ToolId recentFileTool(int k) { return ToolId(int(ToolId::Recent1) + k - 1); }

// The span covers the whole static array in `ToolId` order. Since the array lives for the whole
// program, the span never dangles, and callers can walk it to build bars, menus and shortcuts.
std::span<const ToolEntry> toolEntries() { return Tools; }
