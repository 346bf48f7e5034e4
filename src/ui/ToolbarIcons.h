#pragma once

#include <QIcon>
#include <QPalette>
#include <QString>

// A toolbar icon drawn from its SVG (":/icons/NAME.svg") with its ink, the
// dark grey the drawings are made in, in the palette's text colour: on a
// dark theme the outlines are light and stay seen. The accents keep their
// colours. Drawn at the size asked, when it is first painted.
QIcon ToolbarIcon(const QString& name, const QPalette& palette);

// The colour the drawings are made in, replaced by the palette's.
inline constexpr const char* kIconInk = "#26303a";
