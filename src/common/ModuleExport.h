#pragma once

// The one symbol a module gives the program, exported whatever the
// module's default visibility.
#ifdef _WIN32
#define FOLVANE_EXPORT __declspec(dllexport)
#else
#define FOLVANE_EXPORT __attribute__((visibility("default")))
#endif
