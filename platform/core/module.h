// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_CORE_MODULE_H
#define PLATFORM_CORE_MODULE_H

// Code the program loads on first use: an engine whose libraries the
// first window does not need lives in a shared module of its own, so the
// program starts without them.  A module is looked for beside the program
// (ProgramDir), then, for a program run from its build tree, in that
// tree's app folder, where every module is built.  A file that anyone but its owner may change, or whose
// owner is neither the user nor root, is never loaded.
//
// Threads: any; a module is loaded once and stays for the process's life.

#include <string>

namespace zt {

// The address of symbol in the module fileName (a bare file name).
// Raises zt::Error (kComponentMissing) naming the file and the reason when
// the module cannot be found, is refused, or lacks the symbol.
void* ModuleSymbol(const std::string& fileName, const char* symbol);

// The table of calls a module's C factory returns, the form most modules
// export: factory names a function taking nothing and returning the table.
// Raises as ModuleSymbol.
template <class Table>
const Table* ModuleTable(const std::string& fileName, const char* factory) {
  using Factory = const Table* (*)();
  return reinterpret_cast<Factory>(ModuleSymbol(fileName, factory))();
}

// Whether path may be loaded as code: a regular file owned by the user or
// root that neither its group nor others may write, in a folder alike.
bool SafeToLoad(const std::string& path);

}  // namespace zt

#endif  // PLATFORM_CORE_MODULE_H
