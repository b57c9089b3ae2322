#pragma once
// Font family names as documents keep them and as the installed fonts answer to them. Documents
// name fonts by the names other systems' fonts answer to ("宋体", "楷体_GB2312", "Arial"); here
// fontconfig maps those names to installed families. Qt tells families of several foundries
// apart by the foundry in brackets ("Nimbus Sans [urw]"), a tag no document should carry.

#include <QString>
#include <QStringList>

// The family without a foundry tag: "Nimbus Sans [urw]" is "Nimbus Sans".
QString familyWithoutFoundry(const QString& family);

// The installed families by their names alone, each once, in the font database's order.
QStringList installedFamilies();

// The Chinese names documents give fonts by that the program's font aliases map to installed
// faces: 宋体, 楷体, 楷体_GB2312, 黑体.
QStringList chineseFontNames();

// The name a user typed for a font, as a document is to keep it: the offered entry it is (in
// any case), else the name itself when it names an installed family or a name the fonts answer
// to (Arial, KaiTi); empty when it names no font.
QString typedFontName(const QString& typed, const QStringList& offered);

// The installed family that a name resolves to: "宋体" resolves to "AR PL UMing CN".
QString installedFamily(const QString& name);

// The name to write for a family chosen from the installed ones: the name that was offered when
// the choice is the family that name resolves to, "宋体" when it is the family "宋体" resolves
// to, else the chosen family itself.
QString familyToWrite(const QString& chosen, const QString& offered);
