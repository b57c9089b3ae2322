#include "fontnames.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRegularExpression>

namespace {

// The program's own font, which new documents are written in.
const QString DefaultFontFamily = QStringLiteral("宋体");

} // namespace

QString familyWithoutFoundry(const QString& family)
{
    static const QRegularExpression foundryTag(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    return QString(family).remove(foundryTag);
}

QStringList installedFamilies()
{
    QStringList families;
    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family))
            families << familyWithoutFoundry(family);
    families.removeDuplicates();
    return families;
}

QString installedFamily(const QString& name)
{
    return familyWithoutFoundry(QFontInfo(QFont(name)).family());
}

QString familyToWrite(const QString& chosen, const QString& offered)
{
    const QString family = familyWithoutFoundry(chosen);
    if (!offered.isEmpty() && family == installedFamily(offered))
        return offered;
    if (family == installedFamily(DefaultFontFamily))
        return DefaultFontFamily;
    return family;
}
