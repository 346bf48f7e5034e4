/*
 * Looks up the print module's symbol once and keeps the outcome, so a failed lookup warns once and
 * later calls just return nullptr.
 */
#include "ui/PrintModule.h"

#include "common/Modules.h"

#include <QtGlobal>

PrintSession* NewPrintSession() {
    static const PrintSessionMaker make = [] {
        void* symbol = LoadModuleSymbol("folvane_print", kPrintSymbol);
        if (!symbol) qWarning("folvane: the print module is missing: nothing can be printed");
        return reinterpret_cast<PrintSessionMaker>(symbol);
    }();
    return make ? make() : nullptr;
}
