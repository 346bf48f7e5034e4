#include "render/ResizeModule.h"

#include <QtGlobal>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

FolvaneResizeFunction Load() {
    // Found next to the program on Windows, through the program's run path
    // elsewhere (lib/folvane below its build folder, or beside bin/ once
    // installed); never in the working folder or a path from outside.
#ifdef _WIN32
    HMODULE module =
        LoadLibraryExW(L"folvane_resize.dll", nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
    void* symbol = module ? reinterpret_cast<void*>(GetProcAddress(module, kResizeSymbol)) : nullptr;
#else
    void* module = dlopen("libfolvane_resize.so", RTLD_NOW | RTLD_LOCAL);
    void* symbol = module ? dlsym(module, kResizeSymbol) : nullptr;
#endif
    if (!symbol) qWarning("folvane: the resize module is missing: pages are shown unscaled");
    return reinterpret_cast<FolvaneResizeFunction>(symbol);
}

} // namespace

FolvaneResizeFunction LoadResizeModule() {
    static const FolvaneResizeFunction resize = Load();
    return resize;
}
