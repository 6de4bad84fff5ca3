// What the validator reads from an add-on's module file without loading
// it: the symbols the dynamic loader can see (the module's exports) and the
// bytes of a named object of its symbol table (the identity record's
// constants, which the module keeps local).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orva::validate {

struct ExportedSymbol {
    std::string name;
    bool function = false;
};

class ElfModule {
public:
    // The module at path, read whole; nullopt, with a one-line reason, when
    // it is not a 64-bit little-endian shared object for this machine or is
    // damaged (a table that runs past the end of the file, for instance).
    static std::optional<ElfModule> Read(const std::string& path, std::string& error);

    // The symbols the module defines and the dynamic loader resolves in it
    // (global, weak or unique, default or protected visibility), in the
    // order of its dynamic symbol table.
    const std::vector<ExportedSymbol>& Exports() const { return exports_; }
    // Whether the module still has its full symbol table (it was not stripped).
    bool HasSymbolTable() const { return symtab_ != 0; }
    // The file's bytes of the object named `name` (any binding), or nullopt
    // when the table has no such object or the object has no bytes in the
    // file (zero-initialised data).
    std::optional<std::string> ObjectBytes(const std::string& name) const;
    // A text constant: ObjectBytes up to its first zero byte.
    std::optional<std::string> TextConstant(const std::string& name) const;

private:
    ElfModule() = default;

    std::string bytes_;
    std::vector<ExportedSymbol> exports_;
    std::size_t symtab_ = 0; // index of the SHT_SYMTAB section, 0 when there is none
};

} // namespace orva::validate
