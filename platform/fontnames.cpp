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

QStringList chineseFontNames()
{
    return {QStringLiteral("宋体"), QStringLiteral("楷体"), QStringLiteral("楷体_GB2312"), QStringLiteral("黑体")};
}

QString typedFontName(const QString& typed, const QStringList& offered)
{
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return {};
    for (const QString& entry : offered)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    // Aliases resolve here through fontconfig; a name it knows nothing of stays unresolved.
    return QFontDatabase::hasFamily(name) ? name : QString();
}

QString installedFamily(const QString& name) { return familyWithoutFoundry(QFontInfo(QFont(name)).family()); }

QString familyToWrite(const QString& chosen, const QString& offered)
{
    const QString family = familyWithoutFoundry(chosen);
    if (!offered.isEmpty() && family == installedFamily(offered))
        return offered;
    if (family == installedFamily(DefaultFontFamily))
        return DefaultFontFamily;
    return family;
}
