#pragma once
#include <QIcon>
#include <QString>

// A toolbar icon drawn from a glyph: the first character of a caption (its "(&X)" accelerator
// ignored), or a short glyph chosen for the tool.
QIcon glyphIcon(const QString& glyphOrCaption);
