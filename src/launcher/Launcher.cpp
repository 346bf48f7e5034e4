// The program itself is only this: it answers --version, then loads the
// viewer (the window, Qt and every library a page needs) from the modules'
// folder and runs it. Asked for its version, a program that linked them
// all would pay their loading and binding first, several times the answer.
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace {

using ViewerMain = int (*)(int, char**);

// The viewer's entry, from where the program's own files lie, never the
// working folder nor a path from outside (as common/Modules.cpp finds the
// other modules); nullptr when it is missing, with why on stderr.
ViewerMain LoadViewer() {
#ifdef _WIN32
    HMODULE handle = LoadLibraryExA("folvane_viewer.dll", nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
    return handle ? reinterpret_cast<ViewerMain>(GetProcAddress(handle, "folvane_main")) : nullptr;
#else
    // Plain C strings: the program links the C library alone.
    char folder[4096];
    const ssize_t length = readlink("/proc/self/exe", folder, sizeof folder);
    if (length <= 0 || std::size_t(length) >= sizeof folder) return nullptr;
    folder[length] = '\0';
    if (char* slash = std::strrchr(folder, '/')) *slash = '\0';
    static const char* const kPlaces[] = {"/../", "/"};
    for (const char* place : kPlaces) {
        char path[4096 + 256];
        const int written = std::snprintf(path, sizeof path, "%s%s%s/libfolvane_viewer.so", folder, place,
                                          FOLVANE_MODULE_DIR);
        if (written <= 0 || std::size_t(written) >= sizeof path || access(path, R_OK) != 0) continue;
        // Bound lazily, as a program's own calls are: most are never made.
        if (void* handle = dlopen(path, RTLD_LAZY | RTLD_LOCAL))
            return reinterpret_cast<ViewerMain>(dlsym(handle, "folvane_main"));
        std::fprintf(stderr, "folvane: %s\n", dlerror());
        return nullptr;
    }
    return nullptr;
#endif
}

} // namespace

int main(int argc, char* argv[]) {
    // As the viewer's option parser answers it, when it is all there is.
    if (argc == 2 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-v") == 0)) {
        std::printf("folvane %s\n", FOLVANE_VERSION);
        return 0;
    }
    const ViewerMain viewer = LoadViewer();
    if (!viewer) {
        std::fprintf(stderr, "folvane: the viewer module (libfolvane_viewer) is missing\n");
        return 1;
    }
    return viewer(argc, argv);
}
