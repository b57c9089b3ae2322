#pragma once
// Where the About window's links lead: the maker's mail address and home page.

#include <QString>

inline const QString AboutMailAddress = QStringLiteral("support@mozhou.example");
inline const QString AboutHomePageUrl = QStringLiteral("https://mozhou.example");
