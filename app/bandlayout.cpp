#include "app/bandlayout.h"

#include "commands/tooltable.h"

#include <QKeySequence>
#include <optional>

namespace {

using enum ToolId;

// A tool's place on a band, and how it stands there; no tool is a separator.
struct Place {
    Place() = default;
    Place(ToolId id) : tool(id) {} // NOLINT: a tool stands as a plain place
    std::optional<ToolId> tool;
    ToolKind kind = ToolKind::Button;
    bool hidden = false;
    bool checked = false;
    bool captionShown = false;
    QString text;
    int boxWidth = 5;
};

const Place Separator;

Place hidden(Place p)
{
    p.hidden = true;
    return p;
}

Place checked(Place p)
{
    p.checked = true;
    return p;
}

// On the conversion bands, and for a few tools of the format band, the caption stands beside the
// icon.
Place captioned(Place p)
{
    p.captionShown = true;
    return p;
}

Place box(ToolId id, ToolKind kind, const QString& text, int width = 5)
{
    Place p(id);
    p.kind = kind;
    p.text = text;
    p.boxWidth = width;
    return p;
}

Place ofKind(ToolId id, ToolKind kind)
{
    Place p(id);
    p.kind = kind;
    return p;
}

QString text(const char16_t* s) { return s ? QString::fromUtf16(s) : QString(); }

// Menus show a tool's menu caption; toolbars its toolbar caption and tip.
enum class Shelf { Menu, Toolbar };

ToolLayout layoutOf(const Place& place, Shelf shelf)
{
    ToolLayout t;
    if (!place.tool) {
        t.kind = ToolKind::Separator;
        return t;
    }
    const ToolEntry& entry = toolEntry(*place.tool);
    t.key = MainBar::keyOf(*place.tool);
    t.name = text(entry.name);
    t.caption = text(shelf == Shelf::Menu ? entry.menuCaption : entry.barCaption);
    if (shelf == Shelf::Toolbar) {
        t.tip = text(entry.tip);
        t.noTip = entry.noTip;
    }
    if (entry.opens)
        t.opens = MainBar::keyOf(*entry.opens);
    t.kind = place.kind;
    t.hidden = place.hidden;
    t.checked = place.checked;
    t.text = place.text;
    t.boxWidth = place.boxWidth;
    t.captionShown = place.captionShown;
    t.icon = text(entry.glyph);
    t.iconFamily = entry.family;
    t.themeIcon = entry.themeIcon ? QString::fromLatin1(entry.themeIcon) : QString();
    t.plain = entry.icon == ToolIcon::None;
    return t;
}

QList<ToolLayout> layoutsOf(std::initializer_list<Place> places, Shelf shelf)
{
    QList<ToolLayout> tools;
    for (const Place& place : places)
        tools << layoutOf(place, shelf);
    return tools;
}

BandLayout band(BandId id, const QString& name, const QString& caption, BandKind kind, BandDock dock,
                QList<ToolLayout> tools, bool newRow = false, bool visible = true)
{
    BandLayout b;
    b.key = MainBar::keyOf(id);
    b.name = name;
    b.caption = caption;
    b.kind = kind;
    b.dock = dock;
    b.tools = std::move(tools);
    b.newRow = newRow;
    b.visible = visible;
    return b;
}

BandLayout popup(BandId id, const QString& name, std::initializer_list<Place> places, const QString& caption = {})
{
    return band(id, name, caption.isEmpty() ? name : caption, BandKind::Popup, BandDock::None,
                layoutsOf(places, Shelf::Menu));
}

BandLayout toolbar(BandId id, const QString& name, const QString& caption, std::initializer_list<Place> places,
                   bool newRow)
{
    return band(id, name, caption, BandKind::Toolbar, BandDock::Top, layoutsOf(places, Shelf::Toolbar), newRow);
}

// A toolbar that holds one control of the window instead of tools.
BandLayout holder(BandId id, const QString& name, const QString& caption, BandDock dock, bool newRow = false,
                  bool visible = true)
{
    return band(id, name, caption, BandKind::Toolbar, dock, {}, newRow, visible);
}

QList<ShortcutLayout> shortcuts()
{
    QList<ShortcutLayout> all;
    for (const ToolEntry& entry : toolEntries())
        if (entry.keys)
            all << ShortcutLayout{MainBar::keyOf(entry.id),
                                  QKeySequence::listFromString(QString::fromLatin1(entry.keys))};
    return all;
}

// clang-format off
// Popups come first: the menus and toolbars that open them refer to them.
QList<BandLayout> popups()
{
    return {
        popup(BandId::FileMenu, QStringLiteral("pop文件"),
              {New, Open, BatchImport, BatchDrop, Separator, Save, SaveAs, SaveSelection, Separator, PageSetup,
               Preview, Print, Separator, hidden(Recent1), hidden(Recent2), hidden(Recent3), hidden(Recent4),
               hidden(ofKind(RecentSeparator, ToolKind::Separator)), Exit}),
        popup(BandId::EditMenu, QStringLiteral("pop编辑"),
              {Undo, Redo, Separator, Cut, Copy, Paste, Delete, Separator, SelectAll, Separator, Find, FindAll,
               Replace, ReplaceAll}),
        popup(BandId::FormatMenu, QStringLiteral("popfomat"),
              {Font, Separator, LineSpacing, Separator, Bold, Italic, StrikeThru, Underline, Separator, AlignLeft,
               Centre, AlignRight, Separator, Colour, Separator, Superscript, Subscript, EndScript}),
        popup(BandId::ViewMenu, QStringLiteral("pop视图"),
              {checked(ViewToolbar), checked(ViewConversion1), checked(ViewConversion2), checked(ViewConversion3),
               checked(ViewConversion4), checked(ViewFormat), checked(ViewRuler), ViewFileList}),
        popup(BandId::ReflowMenu, QStringLiteral("全文重排"), {JoinBrokenLines, Reindent}),
        popup(BandId::DateMenu, QStringLiteral("日期"), {DateInDigits, DateInChinese}),
        popup(BandId::PunctuationMenu, QStringLiteral("标点"),
              {ChineseToEnglishPunctuation, EnglishToChinesePunctuation}),
        popup(BandId::WordTextMenu, QStringLiteral("doc2text"), {WordTextFiltered, WordTextRaw}),
        popup(BandId::InsertMenu, QStringLiteral("pop插入"),
              {InsertText, InsertPicture, Separator, InsertObject, InsertArtText, InsertEquation, Separator,
               InsertSymbol, Separator, InsertDate, InsertTime}),
        popup(BandId::ConvertMenu, QStringLiteral("pop转换"),
              {Reflow, Separator, SplitParagraphs, Separator, DeleteLeadingSpaces, DeleteNonLeadingSpaces,
               DeleteAllSpaces, DeleteExtraLineEnds, DeleteAllLineEnds, DeleteBlankLines, Separator,
               AddParagraphIndents, AddBlankLinesBetween, Separator, FullToHalfWidth, HalfToFullWidth, Separator,
               UpperCase, LowerCase, ProperCase, Separator, Punctuation, Separator, AmountInWords, Separator,
               HtmlToText, WordToText, Separator, GbkSimplifiedToBig5, Big5ToGbkSimplified, Separator,
               GbkTraditionalToBig5, Big5ToGbkTraditional, Separator, GbkTraditionalToSimplified,
               GbkSimplifiedToTraditional, Separator, HzToGbk, GbkToHz, Separator, CharsToHex, HexToChars, Separator,
               RestoreConversion}),
        popup(BandId::AssistMenu, QStringLiteral("pop辅助"),
              {PaperMode, NetMode, Separator, TextColour, BackColour, Separator, EvaluateSelection, Calculator,
               Separator, CharacterCount, Separator, DetectEncoding, Separator, ReadChinese, ReadEnglish,
               StopReading, SpeechSettings}),
        popup(BandId::WindowMenu, QStringLiteral("pop窗口"), {OwnStyle, SystemStyle}),
        popup(BandId::HelpMenu, QStringLiteral("pop帮助"), {Help, HomePage, Mail, About}, QStringLiteral("帮助")),
    };
}

QList<BandLayout> toolbars()
{
    return {
        toolbar(BandId::Toolbar, QStringLiteral("工具栏"), QStringLiteral("工具栏1"),
                {New, Open, BatchImport, BatchDrop, Separator, Save, SaveAs, Separator, PageSetup, Preview, Print,
                 Separator, Undo, Redo, Cut, Copy, Paste, Delete, SelectAll, Separator, Find, FindAll, Replace,
                 ReplaceAll, Separator, InsertText, InsertPicture, InsertObject, InsertArtText, InsertEquation,
                 InsertSymbol, InsertDate, InsertTime, Separator, Calculator, Separator, Help, HomePage, Mail, About},
                true),
        toolbar(BandId::Conversion1, QStringLiteral("转换栏1"), QStringLiteral("转换栏1"),
                {captioned(Reflow), captioned(SplitParagraphs), Separator, captioned(DeleteLeadingSpaces),
                 captioned(DeleteNonLeadingSpaces), captioned(DeleteAllSpaces), captioned(DeleteExtraLineEnds),
                 captioned(DeleteAllLineEnds), captioned(DeleteBlankLines), Separator, captioned(AddParagraphIndents),
                 captioned(AddBlankLinesBetween)},
                true),
        toolbar(BandId::Conversion2, QStringLiteral("转换栏2"), QStringLiteral("转换栏2"),
                {captioned(FullToHalfWidth), captioned(HalfToFullWidth), Separator, captioned(UpperCase),
                 captioned(LowerCase), captioned(ProperCase), Separator, captioned(Punctuation), Separator,
                 captioned(AmountInWords)},
                false),
        toolbar(BandId::Conversion3, QStringLiteral("转换栏3"), QStringLiteral("转换栏3"),
                {captioned(GbkSimplifiedToBig5), captioned(Big5ToGbkSimplified), Separator,
                 captioned(GbkTraditionalToBig5), captioned(Big5ToGbkTraditional), Separator,
                 captioned(GbkTraditionalToSimplified), captioned(GbkSimplifiedToTraditional), Separator,
                 captioned(HzToGbk), captioned(GbkToHz), Separator, captioned(CharsToHex), captioned(HexToChars)},
                true),
        toolbar(BandId::Conversion4, QStringLiteral("转换栏4"), QStringLiteral("转换栏4"),
                {captioned(HtmlToText), captioned(WordToText), Separator, captioned(ReadChinese),
                 captioned(ReadEnglish), captioned(StopReading), captioned(SpeechSettings)},
                false),
        toolbar(BandId::FormatBar, QStringLiteral("格式栏"), QStringLiteral("格式栏"),
                {box(FontBox, ToolKind::Combo, QStringLiteral("宋体"), 14),
                 box(SizeBox, ToolKind::Combo, QStringLiteral("五号")),
                 box(LineSpacing, ToolKind::Edit, QStringLiteral("0")), Separator, Bold, Italic, StrikeThru, Underline,
                 Separator, AlignLeft, Centre, AlignRight, Separator, Colour, Separator, Superscript, Subscript,
                 EndScript, Separator, captioned(EvaluateSelection), Separator, captioned(DetectEncoding), Separator,
                 captioned(RestoreConversion)},
                true),
    };
}
// clang-format on

BarLayout build()
{
    BarLayout bar;
    bar.bands << popups();
    bar.bands << band(
        BandId::MenuBar, QStringLiteral("菜单"), QStringLiteral("菜单"), BandKind::MenuBar, BandDock::Top,
        layoutsOf({FileMenu, EditMenu, FormatMenu, ViewMenu, InsertMenu, ConvertMenu, AssistMenu, WindowMenu, HelpMenu},
                  Shelf::Menu));
    bar.bands << toolbars();
    bar.bands << holder(BandId::Ruler, QStringLiteral("标尺"), QStringLiteral("标尺栏"), BandDock::Top, true);
    bar.bands << holder(BandId::FileList, QStringLiteral("文件列表"), QStringLiteral("文件列表"), BandDock::Left, false,
                        false);
    bar.bands << holder(BandId::Scroll, QStringLiteral("滚动"), QStringLiteral("滚动"), BandDock::Bottom);
    bar.bands << band(
        BandId::Status, QStringLiteral("状态"), QStringLiteral("状态"), BandKind::StatusBar, BandDock::Bottom,
        layoutsOf({ofKind(FormatPane, ToolKind::Pane), ofKind(EncodingPane, ToolKind::Pane)}, Shelf::Toolbar));
    bar.shortcuts = shortcuts();
    return bar;
}

} // namespace

const BarLayout& MainWindowBarLayout()
{
    static const BarLayout layout = build();
    return layout;
}
