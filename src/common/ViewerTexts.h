#pragma once

#include <QCoreApplication>

// The texts the reading layers show (status notes, messages), translated
// in one context: ViewerTexts::tr("...").
struct ViewerTexts {
    Q_DECLARE_TR_FUNCTIONS(Viewer)
};
