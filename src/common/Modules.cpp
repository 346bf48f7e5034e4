#include "common/Modules.h"

#include <QtGlobal>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>

#endif

#include <string>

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

} // namespace

void* LoadModuleSymbol(const char* module, const char* symbol) {
    // Only where the program's own files lie, never the working folder nor
    // a path from outside: beside the program on Windows; elsewhere beside
    // bin/ once installed, below the program's folder in the build folder.
#ifdef _WIN32
    const std::string file = std::string(module) + ".dll";
    HMODULE handle = LoadLibraryExA(file.c_str(), nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
    return handle ? reinterpret_cast<void*>(GetProcAddress(handle, symbol)) : nullptr;
#else
    const std::string folder = ProgramFolder();
    if (folder.empty()) return nullptr;
    for (const char* place : {"/../", "/"}) {
        const std::string path = folder + place + FOLVANE_MODULE_DIR "/lib" + module + ".so";
        if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return dlsym(handle, symbol);
    }
    return nullptr;
#endif
}

std::string ModuleProgram(const char* name) {
#ifdef _WIN32
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    std::string file(path, length);
    file = file.substr(0, file.rfind('\\') + 1) + name + ".exe";
    return GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES ? std::string() : file;
#else
    const std::string folder = ProgramFolder();
    if (folder.empty()) return {};
    for (const char* place : {"/../", "/"}) {
        const std::string path = folder + place + FOLVANE_MODULE_DIR "/" + name;
        if (access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
#endif
}
