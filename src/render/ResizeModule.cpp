/*
 * Looks the symbol up once for all threads; a failed lookup is kept too, so it warns once and is
 * not retried.
 */
#include "render/ResizeModule.h"

#include "common/Modules.h"

#include <QtGlobal>

FolvaneResizeFunction LoadResizeModule() {
    static const FolvaneResizeFunction resize = [] {
        void* symbol = LoadModuleSymbol("folvane_resize", kResizeSymbol);
        if (!symbol) qWarning("folvane: the resize module is missing: pages are shown unscaled");
        return reinterpret_cast<FolvaneResizeFunction>(symbol);
    }();
    return resize;
}
