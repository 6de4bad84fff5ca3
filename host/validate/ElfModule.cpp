/*
 * Parses a 64-bit ELF shared object from a copy of its bytes in memory. Read checks the header and
 * the section headers, then walks the sections: the dynamic symbol table gives the exports, and of
 * the full symbol table only the section index is kept. ObjectBytes uses that index later to find
 * a named object and turn its address into a place in the file, and TextConstant shortens the
 * result to a text. Both work on the bytes Read kept, so the file is not opened again.
 */
#include "ElfModule.hpp"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace orva::validate {

namespace {

#if defined(__x86_64__)
// A module is accepted only when it was built for the same processor as the validator itself.
constexpr Elf64_Half kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr Elf64_Half kMachine = EM_AARCH64;
#else
#error "the machine's ELF code is not known here"
#endif

// Larger than any module; a bigger file is no add-on and is not read whole.
constexpr std::size_t kMaxModuleBytes = 1024u * 1024u * 1024u;

// Everything the reader takes from the file is checked against its size
// first: a damaged module must give an error, never a read past the end.
class Image {
public:
    explicit Image(const std::string& bytes) : bytes_(bytes) {}

    // Subtracts instead of adding, since offset + size could wrap around for huge values from a
    // damaged file. In a file of 100 bytes, offset 90 with size 20 fails because 20 > 10; offset
    // 100 with size 0 holds.
    bool Holds(std::uint64_t offset, std::uint64_t size) const {
        return offset <= bytes_.size() && size <= bytes_.size() - offset;
    }
    // Copies instead of casting a pointer, because an offset from the file need not be aligned for
    // T. T must be a plain structure; out is left as it was when the answer is false.
    template <typename T> bool Get(std::uint64_t offset, T& out) const {
        if (!Holds(offset, sizeof(T)))
            return false;
        std::memcpy(&out, bytes_.data() + offset, sizeof(T));
        return true;
    }
    // The sum cannot wrap once Read has found the whole section header table within the file.
    bool Section(const Elf64_Ehdr& header, std::size_t index, Elf64_Shdr& out) const {
        return index < header.e_shnum && Get(header.e_shoff + index * sizeof(Elf64_Shdr), out);
    }
    // The zero-terminated name at offset in a string table section; "" when
    // it runs past the table.
    std::string Name(const Elf64_Shdr& table, std::uint32_t offset) const {
        if (offset >= table.sh_size || !Holds(table.sh_offset, table.sh_size))
            return std::string();
        const char* begin = bytes_.data() + table.sh_offset + offset;
        // The search ends with the table, not with the file, so a last name without its zero byte
        // gives "" instead of running into the bytes that follow.
        const void* end = std::memchr(begin, 0, table.sh_size - offset);
        return end == nullptr ? std::string() : std::string(begin, static_cast<const char*>(end));
    }
    const std::string& Bytes() const { return bytes_; }

private:
    const std::string& bytes_;
};

// The section header of a symbol table and that of the string table holding its names, which
// sh_link points to.
struct SymbolTable {
    Elf64_Shdr symbols{};
    Elf64_Shdr names{};
};

// The entry size must equal Elf64_Sym because ForEachSymbol steps by that size. The range of the
// string table is not tested here; Name tests it at each lookup and answers "".
bool LoadTable(const Image& image, const Elf64_Ehdr& header, std::size_t index, SymbolTable& table) {
    return image.Section(header, index, table.symbols) && table.symbols.sh_entsize == sizeof(Elf64_Sym) &&
           image.Holds(table.symbols.sh_offset, table.symbols.sh_size) &&
           image.Section(header, table.symbols.sh_link, table.names) && table.names.sh_type == SHT_STRTAB;
}

// Calls visit with each symbol and its name until visit answers false.
template <typename Visit> void ForEachSymbol(const Image& image, const SymbolTable& table, Visit visit) {
    // The division drops an incomplete last entry: 60 bytes with entries of 24 give a count of 2,
    // so only entry 1 is visited.
    const std::uint64_t count = table.symbols.sh_size / sizeof(Elf64_Sym);
    for (std::uint64_t i = 1; i < count; ++i) { // entry 0 is the null symbol
        Elf64_Sym symbol{};
        if (!image.Get(table.symbols.sh_offset + i * sizeof(Elf64_Sym), symbol))
            return;
        if (!visit(symbol, image.Name(table.names, symbol.st_name)))
            return;
    }
}

// An undefined symbol is one the module imports from elsewhere, so it does not count, whatever its
// binding.
bool IsExport(const Elf64_Sym& symbol) {
    const unsigned bind = ELF64_ST_BIND(symbol.st_info);
    const unsigned type = ELF64_ST_TYPE(symbol.st_info);
    const unsigned visibility = ELF64_ST_VISIBILITY(symbol.st_other);
    if (symbol.st_shndx == SHN_UNDEF || type == STT_SECTION || type == STT_FILE)
        return false;
    // Version nodes of a version script appear as absolute symbols of size 0.
    if (symbol.st_shndx == SHN_ABS && symbol.st_size == 0)
        return false;
    return (bind == STB_GLOBAL || bind == STB_WEAK || bind == STB_GNU_UNIQUE) &&
           (visibility == STV_DEFAULT || visibility == STV_PROTECTED);
}

} // namespace

std::optional<ElfModule> ElfModule::Read(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // tellg answers -1 on failure; the test for a negative size must come before the casts, which
    // would turn it into a huge number.
    if (size < 0 || static_cast<std::uint64_t>(size) > kMaxModuleBytes) {
        error = path + " is larger than any add-on module";
        return std::nullopt;
    }
    ElfModule module;
    module.bytes_.resize(static_cast<std::size_t>(size));
    if (!in.read(module.bytes_.data(), size)) {
        error = "cannot read " + path;
        return std::nullopt;
    }

    // The image refers to module.bytes_ without copying it, so those bytes must not change while
    // it is in use.
    const Image image(module.bytes_);
    Elf64_Ehdr header{};
    if (!image.Get(0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
        error = path + " is not an ELF file";
        return std::nullopt;
    }
    // The class and byte order are tested before e_machine, whose bytes can be read as a number
    // only when the order is the expected one.
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
        header.e_machine != kMachine) {
        error = path + " is an ELF file for another machine";
        return std::nullopt;
    }
    if (header.e_type != ET_DYN) {
        error = path + " is not a shared object (ELF type " + std::to_string(header.e_type) + ")";
        return std::nullopt;
    }
    if (header.e_shentsize != sizeof(Elf64_Shdr) ||
        !image.Holds(header.e_shoff, header.e_shnum * sizeof(Elf64_Shdr))) {
        error = path + " is damaged: its section headers lie beyond the end of the file";
        return std::nullopt;
    }

    bool dynamic = false;
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section{};
        // The answer can be ignored: i is below e_shnum and the whole table was found to lie
        // within the file.
        image.Section(header, i, section);
        if (section.sh_type != SHT_DYNSYM && section.sh_type != SHT_SYMTAB)
            continue;
        SymbolTable table;
        if (!LoadTable(image, header, i, table)) {
            error = path + " is damaged: a symbol table lies beyond the end of the file";
            return std::nullopt;
        }
        if (section.sh_type == SHT_SYMTAB) {
            // Section 0 is reserved in ELF and is no symbol table, which leaves 0 free to mean
            // "none". The table has passed LoadTable by now, so damage to it is told by Read and
            // not at a later lookup.
            module.symtab_ = i;
            continue;
        }
        dynamic = true;
        ForEachSymbol(image, table, [&](const Elf64_Sym& symbol, const std::string& name) {
            if (IsExport(symbol) && !name.empty())
                module.exports_.push_back({name, ELF64_ST_TYPE(symbol.st_info) == STT_FUNC});
            return true;
        });
    }
    if (!dynamic) {
        error = path + " has no dynamic symbol table: the host could not find its entry points";
        return std::nullopt;
    }
    return module;
}

std::optional<std::string> ElfModule::ObjectBytes(const std::string& name) const {
    if (symtab_ == 0)
        return std::nullopt;
    const Image image(bytes_);
    Elf64_Ehdr header{};
    SymbolTable table;
    if (!image.Get(0, header) || !LoadTable(image, header, symtab_, table))
        return std::nullopt;
    std::optional<std::string> found;
    ForEachSymbol(image, table, [&](const Elf64_Sym& symbol, const std::string& symbolName) {
        // Only a data object matches; a function or section of the same name is passed over. The
        // first match ends the search, even when it turns out to have no bytes to give.
        if (symbolName != name || ELF64_ST_TYPE(symbol.st_info) != STT_OBJECT)
            return true;
        Elf64_Shdr section{};
        // Indices from SHN_LORESERVE up stand for special cases such as absolute symbols, not for
        // sections, and SHT_NOBITS sections take no room in the file. The address is compared with
        // the section's start before it is subtracted, as the unsigned difference would otherwise
        // wrap.
        if (symbol.st_shndx == SHN_UNDEF || symbol.st_shndx >= SHN_LORESERVE ||
            !image.Section(header, symbol.st_shndx, section) || section.sh_type == SHT_NOBITS ||
            symbol.st_value < section.sh_addr || symbol.st_value - section.sh_addr > section.sh_size ||
            symbol.st_size > section.sh_size - (symbol.st_value - section.sh_addr))
            return false;
        // The symbol's distance from its section's address is the same in the file: with the
        // section at address 0x4000 and file offset 0x3000, a symbol at 0x4010 lies at 0x3010.
        const std::uint64_t offset = section.sh_offset + (symbol.st_value - section.sh_addr);
        if (image.Holds(offset, symbol.st_size))
            found = bytes_.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(symbol.st_size));
        return false;
    });
    return found;
}

std::optional<std::string> ElfModule::TextConstant(const std::string& name) const {
    std::optional<std::string> bytes = ObjectBytes(name);
    // c_str ends with a zero of its own, so an object that holds no zero byte keeps its full
    // length.
    if (bytes)
        bytes->resize(std::strlen(bytes->c_str()));
    return bytes;
}

} // namespace orva::validate
