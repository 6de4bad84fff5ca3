// What the validator reads from an add-on's module file without loading
// it (host/app's ElfFile, the loader's reader too): the symbols the dynamic
// loader can see (the module's exports) and the bytes of a named object of
// its symbol table (the identity record's constants, which the module keeps
// local).
#pragma once

#include "ElfFile.hpp"

#include <optional>
#include <string>

namespace orva::validate {

using orva::ElfFile;
using orva::ExportedSymbol;

class ElfModule {
public:
    // The module at path, read whole with its symbols; nullopt, with a
    // one-line reason, when it is not a shared object for this machine or
    // is damaged (a table that runs past the end of the file, for instance).
    static std::optional<ElfFile> Read(const std::string& path, std::string& error);

    ElfModule() = delete;
};

} // namespace orva::validate
