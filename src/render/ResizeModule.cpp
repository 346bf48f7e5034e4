#include "render/ResizeModule.h"

#include <QtGlobal>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

FolvaneResizeFunction Load() {
    // Found by the loader's own search: next to the program on Windows, by
    // the program's run path elsewhere (its build folder, or lib/folvane
    // beside bin/ once installed). A bare name: never a path from outside.
#ifdef _WIN32
    HMODULE module = LoadLibraryW(L"folvane_resize.dll");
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
