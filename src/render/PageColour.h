#pragma once

#include "render/PageNotes.h"

#include <QImage>

// A page's colours brought to sRGB from what its file says of them (an
// embedded ICC profile, or PNG's gAMA and cHRM), on the thread that
// decodes it. One transform is made per profile and kept for the pages
// after (a bounded number of them); a page that says nothing, says sRGB,
// or gives a profile that cannot serve its pixels is left as it is, and
// costs no transform.

// Converts a Format_RGB32 image in place; false when it was left as it was.
bool ToSrgb(QImage& image, const PageNotes& notes);
// Whether ToSrgb would change a page with those notes.
bool ConvertsColour(const PageNotes& notes);
