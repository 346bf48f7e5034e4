#pragma once

#include <string>

// Parts of the program that link large libraries live in modules of their
// own, loaded the first time they are needed, so that a start-up pays only
// for what it shows.
//
// The symbol of the module (a base name such as "folvane_resize"), loaded
// once from where the program's own files lie, never the working folder nor
// a path from outside: beside the program on Windows; elsewhere beside bin/
// once installed, below the program's folder in the build folder. nullptr
// when the module or the symbol is missing.
void* LoadModuleSymbol(const char* module, const char* symbol);

// The full path of a helper program of the modules' folder (found as the
// modules are), or empty when it is not there.
std::string ModuleProgram(const char* name);
