/*
 * Reads a module file without loading it and puts the first fault found into one line of text. The
 * header is checked before the symbols are read, and an empty reason means that a step found
 * nothing wrong. The caller gets the file with its symbols, or nullopt with error set; on success
 * error keeps what it held.
 */
#include "ElfModule.hpp"

namespace orva::validate {

namespace {

// Larger than any module; a bigger file is no add-on.
constexpr std::uint64_t kMaxModuleBytes = 1024u * 1024u * 1024u;

// The reason, in the validator's words, that the file is no module; empty
// when it is one.
std::string HeaderFault(const ElfFile& file, const std::string& path) {
    using Fault = ElfFile::HeaderFault;
    // Tested ahead of the size, so that an unreadable file is named as such. The size in turn
    // comes before the other faults: a text file of 2 GiB is reported as too large, not as no ELF
    // file.
    if (file.Fault() == Fault::CannotOpen)
        return "cannot read " + path;
    if (file.Size() > kMaxModuleBytes)
        return path + " is larger than any add-on module";
    switch (file.Fault()) {
    case Fault::CannotOpen:
    case Fault::None:
        break;
    case Fault::NotElf:
    case Fault::CutShort:
        return path + " is not an ELF file";
    case Fault::OtherMachine:
        return path + " is an ELF file for another machine";
    case Fault::NotSharedObject:
        return path + " is not a shared object (ELF type " + std::to_string(file.Header().e_type) + ")";
    }
    return std::string();
}

std::string SymbolsFault(ElfFile::SymbolsFault fault, const std::string& path) {
    using Fault = ElfFile::SymbolsFault;
    switch (fault) {
    case Fault::None:
        break;
    case Fault::SectionsBeyondEnd:
        return path + " is damaged: its section headers lie beyond the end of the file";
    case Fault::TableBeyondEnd:
        return path + " is damaged: a symbol table lies beyond the end of the file";
    case Fault::NoDynamicTable:
        return path + " has no dynamic symbol table: the host could not find its entry points";
    }
    return std::string();
}

} // namespace

std::optional<ElfFile> ElfModule::Read(const std::string& path, std::string& error) {
    ElfFile file = ElfFile::Open(path);
    std::string reason = HeaderFault(file, path);
    // The symbols are read into the same object that is returned, and only when the header had no
    // fault.
    if (reason.empty())
        reason = SymbolsFault(file.ReadSymbols(), path);
    if (!reason.empty()) {
        error = reason;
        return std::nullopt;
    }
    return file;
}

} // namespace orva::validate
