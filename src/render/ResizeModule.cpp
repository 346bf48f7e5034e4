#include "render/ResizeModule.h"

#include <QtGlobal>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>

#include <string>
#endif

namespace {

#ifndef _WIN32
// The folder of the running program, as bytes (any name the file system
// holds); empty when it cannot be read.
std::string ProgramFolder() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || std::size_t(length) >= path.size()) return {};
    path.resize(std::size_t(length));
    return path.substr(0, path.rfind('/'));
}
#endif

FolvaneResizeFunction Load() {
    // Only where the program's own files lie, never the working folder nor
    // a path from outside: beside the program on Windows; elsewhere beside
    // bin/ once installed, below the program's folder in the build folder.
#ifdef _WIN32
    HMODULE module =
        LoadLibraryExW(L"folvane_resize.dll", nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
    void* symbol = module ? reinterpret_cast<void*>(GetProcAddress(module, kResizeSymbol)) : nullptr;
#else
    void* symbol = nullptr;
    const std::string folder = ProgramFolder();
    if (!folder.empty()) {
        for (const char* place : {"/../", "/"}) {
            const std::string path = folder + place + FOLVANE_MODULE_DIR "/libfolvane_resize.so";
            if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
                symbol = dlsym(module, kResizeSymbol);
                break;
            }
        }
    }
#endif
    if (!symbol) qWarning("folvane: the resize module is missing: pages are shown unscaled");
    return reinterpret_cast<FolvaneResizeFunction>(symbol);
}

} // namespace

FolvaneResizeFunction LoadResizeModule() {
    static const FolvaneResizeFunction resize = Load();
    return resize;
}
