#pragma once
// The program's own addresses: where users write to, and its home page.

#include <QString>

inline const QString SupportMailAddress = QStringLiteral("support@mozhou.example");
inline const QString HomePageAddress = QStringLiteral("https://mozhou.example/");
