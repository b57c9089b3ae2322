#pragma once
// The names of the main window's bands, as the bar layout builds them; code uses these, never a
// spelling of its own. Tools are named by the tool table (commands/tooltable.h).

#include "commands/commandcontext.h"
#include "commands/tooltable.h"

#include <QString>

namespace BandName {
inline const QString MenuBar = QStringLiteral("菜单");
inline const QString FileMenu = QStringLiteral("pop文件");
inline const QString EditMenu = QStringLiteral("pop编辑");
inline const QString FormatMenu = QStringLiteral("popfomat");
inline const QString ViewMenu = QStringLiteral("pop视图");
inline const QString InsertMenu = QStringLiteral("pop插入");
inline const QString ConvertMenu = QStringLiteral("pop转换");
inline const QString ToolsMenu = QStringLiteral("pop辅助");
inline const QString WindowMenu = QStringLiteral("pop窗口");
inline const QString HelpMenu = QStringLiteral("pop帮助");
inline const QString ReflowMenu = QStringLiteral("全文重排");
inline const QString DateMenu = QStringLiteral("日期");
inline const QString PunctuationMenu = QStringLiteral("标点");
inline const QString WordTextMenu = QStringLiteral("doc2text");
inline const QString Toolbar = QStringLiteral("工具栏");
inline const QString Conversion1 = QStringLiteral("转换栏1");
inline const QString Conversion2 = QStringLiteral("转换栏2");
inline const QString Conversion3 = QStringLiteral("转换栏3");
inline const QString Conversion4 = QStringLiteral("转换栏4");
inline const QString FormatBar = QStringLiteral("格式栏");
inline const QString Ruler = QStringLiteral("标尺");
inline const QString FileList = QStringLiteral("文件列表");
inline const QString Scroll = QStringLiteral("滚动");
inline const QString Status = QStringLiteral("状态");
} // namespace BandName

// A band the View menu switches: its name and its mark's tool in pop视图.
struct ViewBandNames {
    QString band;
    ToolId viewTool;
};
ViewBandNames viewBandNames(ViewBand band);
inline constexpr ViewBand AllViewBands[] = {ViewBand::Toolbar,     ViewBand::Conversion1, ViewBand::Conversion2,
                                            ViewBand::Conversion3, ViewBand::Conversion4, ViewBand::Format,
                                            ViewBand::Ruler,       ViewBand::FileList};
