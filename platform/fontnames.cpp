#include "fontnames.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRegularExpression>
#include <fontconfig/fontconfig.h>
#include <memory>

namespace {

// The program's own font, which new documents are written in.
const QString DefaultFontFamily = QStringLiteral("宋体");

template <typename T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

// Whether fontconfig takes the name for an installed family: one of the family's names in any
// language ("WenQuanYi Micro Hei", "文泉驿微米黑", "文泉驛微米黑"), or a name its aliases bind to
// one (黑体). Qt's font database knows each family by its name in the locale's language only.
bool fontconfigKnows(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    const Owned<FcPattern> asked(FcPatternCreate(), FcPatternDestroy);
    FcPatternAddString(asked.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
    FcConfigSubstitute(nullptr, asked.get(), FcMatchPattern);
    FcChar8* family = nullptr;
    if (FcPatternGetString(asked.get(), FC_FAMILY, 0, &family) != FcResultMatch)
        return false;
    const Owned<FcPattern> wanted(FcPatternCreate(), FcPatternDestroy);
    FcPatternAddString(wanted.get(), FC_FAMILY, family);
    const Owned<FcObjectSet> objects(FcObjectSetBuild(FC_FAMILY, nullptr), FcObjectSetDestroy);
    const Owned<FcFontSet> fonts(FcFontList(nullptr, wanted.get(), objects.get()), FcFontSetDestroy);
    return fonts && fonts->nfont > 0;
}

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
    // Qt's database also knows the fonts the program registers itself (Symbol, 易学卦象).
    return QFontDatabase::hasFamily(name) || fontconfigKnows(name) ? name : QString();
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
