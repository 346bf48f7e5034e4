#include "ui/FontWarmUp.h"

#ifdef FOLVANE_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

FontWarmUp::FontWarmUp() {
#ifdef FOLVANE_HAVE_FONTCONFIG
    // Qt's font database calls FcInit too; whichever comes second finds the
    // configuration loaded (fontconfig makes concurrent first loads safe).
    worker_ = std::thread([] { FcInit(); });
#endif
}

FontWarmUp::~FontWarmUp() {
    if (worker_.joinable()) worker_.join();
}
