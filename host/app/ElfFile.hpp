// An add-on's module file read as ELF without loading it: the loader asks
// whether the dynamic loader can map it, the validator what it exports and
// what its identity record holds. Only files of this machine's class, byte
// order and machine are modules. Each structure is read through the file's
// descriptor when it is asked for and checked against the file's size
// first: a damaged file gives a fault, never a read past its end.
#pragma once

#include <link.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orva {

using ElfHeader = ElfW(Ehdr);
using ElfSection = ElfW(Shdr);

struct ExportedSymbol {
    std::string name;
    bool function = false;
};

class ElfFile {
public:
    // What the file header tells, in the order it is checked.
    enum class HeaderFault {
        None,
        CannotOpen,     // OpenError() is the errno of the failure
        NotElf,         // no ELF magic, or fewer bytes than the magic
        CutShort,       // the ELF magic, but fewer bytes than a file header
        OtherMachine,   // another class, byte order or machine
        NotSharedObject // another ELF type (Header().e_type)
    };

    // The file at path and its header; see Fault().
    static ElfFile Open(const std::string& path);

    ElfFile(ElfFile&& other) noexcept;
    ElfFile& operator=(ElfFile&& other) noexcept;
    ElfFile(const ElfFile&) = delete;
    ElfFile& operator=(const ElfFile&) = delete;
    ~ElfFile();

    HeaderFault Fault() const { return fault_; }
    int OpenError() const { return openError_; }
    std::uint64_t Size() const { return size_; }
    // Valid from HeaderFault::OtherMachine on.
    const ElfHeader& Header() const { return header_; }

    // Where the program headers and the segments with contents end, which
    // the dynamic loader maps: it maps a cut file as it is and dies of
    // SIGBUS on the first page beyond its end. Unusable: a program header
    // table this machine's loader does not take (none, another entry size,
    // another ELF version), no loadable segment, or a segment whose end
    // wraps. CutShort: the table or a segment ends beyond the file, at
    // bytes. For a file whose header has no fault.
    struct Extent {
        enum class Fault { None, Unusable, CutShort } fault = Fault::None;
        std::uint64_t bytes = 0;
    };
    Extent LoadedExtent() const;

    // Reads the section headers, the exports from the dynamic symbol table
    // and where the full symbol table is. For a file whose header has no
    // fault.
    enum class SymbolsFault {
        None,
        SectionsBeyondEnd, // the section header table (or another entry size)
        TableBeyondEnd,    // a symbol table or its string table's header
        NoDynamicTable     // the host could not find the entry points
    };
    SymbolsFault ReadSymbols();

    // After ReadSymbols: the symbols the module defines and the dynamic
    // loader resolves in it (global, weak or unique, default or protected
    // visibility), in the order of its dynamic symbol table.
    const std::vector<ExportedSymbol>& Exports() const { return exports_; }
    // Whether the module still has its full symbol table (it was not stripped).
    bool HasSymbolTable() const { return symbols_.has_value(); }
    // The file's bytes of the object named `name` (any binding) in the full
    // symbol table, or nullopt when it has no such object or the object has
    // no bytes in the file (zero-initialised data).
    std::optional<std::string> ObjectBytes(const std::string& name) const;
    // A text constant: ObjectBytes up to its first zero byte.
    std::optional<std::string> TextConstant(const std::string& name) const;

private:
    ElfFile() = default;

    // A symbol table section and its string table, read whole.
    struct SymbolTable {
        std::string symbols;
        std::string names;
    };

    bool Holds(std::uint64_t offset, std::uint64_t size) const;
    bool ReadAt(void* into, std::size_t size, std::uint64_t offset) const;
    bool Section(std::size_t index, ElfSection& section) const;
    bool LoadTable(const ElfSection& section, SymbolTable& table) const;
    HeaderFault ReadHeader();

    int fd_ = -1;
    int openError_ = 0;
    std::uint64_t size_ = 0;
    HeaderFault fault_ = HeaderFault::CannotOpen;
    ElfHeader header_{};
    std::vector<ExportedSymbol> exports_;
    std::optional<SymbolTable> symbols_; // the full symbol table (SHT_SYMTAB)
};

} // namespace orva
