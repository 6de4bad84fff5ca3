/*
 * Reads an ELF file through its descriptor, without loading it, to tell whether it suits this
 * machine, how many bytes its segments need, what it exports and what bytes its named objects
 * hold. Open reads the header and records a fault; the other queries build on that header.
 * ReadSymbols must run before ObjectBytes and TextConstant, which search the symbol table it
 * stores. Offsets and sizes come from the file itself, so reads pass through Holds and ReadAt,
 * which refuse ranges beyond the file's end.
 */
#include "ElfFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace orva {

namespace {

#if defined(__x86_64__)
constexpr ElfW(Half) kThisMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr ElfW(Half) kThisMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr ElfW(Half) kThisMachine = EM_386;
#elif defined(__arm__)
constexpr ElfW(Half) kThisMachine = EM_ARM;
#elif defined(__riscv)
constexpr ElfW(Half) kThisMachine = EM_RISCV;
#else
#error "the ELF machine of this processor"
#endif

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char kThisByteOrder = ELFDATA2LSB;
#else
constexpr unsigned char kThisByteOrder = ELFDATA2MSB;
#endif
// Together with the machine and byte order above, this describes the process doing the check,
// since a module has to match the program that loads it.
constexpr unsigned char kThisClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;

using Symbol = ElfW(Sym);

// The zero-terminated name at offset in a string table; "" when it runs
// past the table.
std::string NameAt(const std::string& names, std::uint64_t offset) {
    if (offset >= names.size())
        return std::string();
    // A name without a terminating zero inside the table is treated like one beyond it.
    const std::size_t end = names.find('\0', static_cast<std::size_t>(offset));
    return end == std::string::npos ? std::string()
                                    : names.substr(static_cast<std::size_t>(offset), end - offset);
}

// Calls visit with a symbol and its name until visit returns false. Bytes after the last whole
// entry are ignored: with 24-byte symbols, 100 bytes give 4 entries, of which 1 to 3 are visited.
template <typename Visit>
void ForEachSymbol(const std::string& symbols, const std::string& names, Visit visit) {
    const std::size_t count = symbols.size() / sizeof(Symbol);
    for (std::size_t i = 1; i < count; ++i) { // entry 0 is the null symbol
        Symbol symbol{};
        // Copied out because the bytes in a string need not be aligned for a Symbol.
        std::memcpy(&symbol, symbols.data() + i * sizeof(Symbol), sizeof(Symbol));
        if (!visit(symbol, NameAt(names, symbol.st_name)))
            return;
    }
}

bool IsExport(const Symbol& symbol) {
    // The ELF64 macros serve 32-bit files too: both classes pack these bits alike.
    const unsigned bind = ELF64_ST_BIND(symbol.st_info);
    const unsigned type = ELF64_ST_TYPE(symbol.st_info);
    const unsigned visibility = ELF64_ST_VISIBILITY(symbol.st_other);
    if (symbol.st_shndx == SHN_UNDEF || type == STT_SECTION || type == STT_FILE)
        return false;
    // Version nodes of a version script appear as absolute symbols of size 0.
    if (symbol.st_shndx == SHN_ABS && symbol.st_size == 0)
        return false;
    // Hidden and internal symbols are left out even when their binding is global, as other modules
    // cannot bind to them.
    return (bind == STB_GLOBAL || bind == STB_WEAK || bind == STB_GNU_UNIQUE) &&
           (visibility == STV_DEFAULT || visibility == STV_PROTECTED);
}

} // namespace

ElfFile ElfFile::Open(const std::string& path) {
    // Failure is reported through the returned object, not by an exception: openError_ holds the
    // errno and the header is not read. On success the descriptor stays open for later reads until
    // the object is destroyed.
    ElfFile file;
    file.fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (file.fd_ < 0 || ::fstat(file.fd_, &st) != 0) {
        file.openError_ = errno;
        return file;
    }
    file.size_ = static_cast<std::uint64_t>(st.st_size);
    file.fault_ = file.ReadHeader();
    return file;
}

// The source is left with descriptor -1, so that a single object closes the file.
ElfFile::ElfFile(ElfFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), openError_(other.openError_), size_(other.size_),
      fault_(other.fault_), header_(other.header_), exports_(std::move(other.exports_)),
      symbols_(std::move(other.symbols_)) {}

ElfFile& ElfFile::operator=(ElfFile&& other) noexcept {
    // Without this test, assigning an object to itself would close the descriptor it goes on
    // using.
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        openError_ = other.openError_;
        size_ = other.size_;
        fault_ = other.fault_;
        header_ = other.header_;
        exports_ = std::move(other.exports_);
        symbols_ = std::move(other.symbols_);
    }
    return *this;
}

ElfFile::~ElfFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool ElfFile::Holds(std::uint64_t offset, std::uint64_t size) const {
    // Written as a subtraction because offset + size could wrap. In a file of 100 bytes, offset 90
    // with size 20 fails, as 20 > 100 - 90; an empty range at offset 100 is held.
    return offset <= size_ && size <= size_ - offset;
}

bool ElfFile::ReadAt(void* into, std::size_t size, std::uint64_t offset) const {
    if (!Holds(offset, size))
        return false;
    auto* p = static_cast<char*>(into);
    // pread may deliver less than asked, so the loop continues where it stopped. End of file or an
    // error gives false, possibly with the buffer partly filled. It does not move the descriptor's
    // position, so reads are independent of each other.
    while (size > 0) {
        const ssize_t n = ::pread(fd_, p, size, static_cast<off_t>(offset));
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

ElfFile::HeaderFault ElfFile::ReadHeader() {
    // A 20-byte file that begins with the ELF magic is CutShort; a 3-byte file cannot hold the
    // magic and is NotElf.
    if (!ReadAt(&header_, sizeof header_, 0)) {
        // Too short for a header: cut short only if it began as one.
        const bool magic = ReadAt(&header_, SELFMAG, 0) && std::memcmp(header_.e_ident, ELFMAG, SELFMAG) == 0;
        return magic ? HeaderFault::CutShort : HeaderFault::NotElf;
    }
    if (std::memcmp(header_.e_ident, ELFMAG, SELFMAG) != 0)
        return HeaderFault::NotElf;
    // Class and byte order decide how the wider header fields are laid out, so e_machine and
    // e_type mean something only once these two match.
    if (header_.e_ident[EI_CLASS] != kThisClass || header_.e_ident[EI_DATA] != kThisByteOrder ||
        header_.e_machine != kThisMachine)
        return HeaderFault::OtherMachine;
    // Position-independent executables carry ET_DYN as well and pass this test.
    if (header_.e_type != ET_DYN)
        return HeaderFault::NotSharedObject;
    return HeaderFault::None;
}

ElfFile::Extent ElfFile::LoadedExtent() const {
    using Fault = Extent::Fault;
    // PN_XNUM means that the real number of program headers is stored elsewhere; such files are
    // refused, not followed.
    if (header_.e_ident[EI_VERSION] != EV_CURRENT || header_.e_phentsize != sizeof(ElfW(Phdr)) ||
        header_.e_phnum == 0 || header_.e_phnum == PN_XNUM)
        return {Fault::Unusable, 0};
    const std::uint64_t tableEnd =
        static_cast<std::uint64_t>(header_.e_phoff) + std::uint64_t(header_.e_phnum) * sizeof(ElfW(Phdr));
    // Testing e_phoff first keeps a wrapped sum from passing. With e_phoff 64 and 9 headers of 56
    // bytes, tableEnd is 64 + 504 = 568.
    if (header_.e_phoff > size_ || tableEnd > size_)
        return {Fault::CutShort, tableEnd};
    std::uint64_t needed = tableEnd;
    bool loadable = false;
    for (ElfW(Half) i = 0; i < header_.e_phnum; ++i) {
        ElfW(Phdr) segment{};
        if (!ReadAt(&segment, sizeof segment, header_.e_phoff + std::uint64_t(i) * sizeof segment))
            return {Fault::CutShort, tableEnd};
        loadable = loadable || segment.p_type == PT_LOAD;
        // A segment with memory but no file bytes, such as one of zeroed data, asks nothing of the
        // file's length.
        if (segment.p_filesz == 0)
            continue;
        const std::uint64_t end = static_cast<std::uint64_t>(segment.p_offset) + segment.p_filesz;
        if (end < segment.p_offset) // wraps: no file holds it
            return {Fault::Unusable, 0};
        needed = std::max(needed, end);
    }
    if (!loadable)
        return {Fault::Unusable, 0};
    // The largest end is known only after the loop, so the caller can report the full size needed:
    // segments ending at 4096 and 9000 in a file of 5000 bytes give CutShort with 9000.
    if (needed > size_)
        return {Fault::CutShort, needed};
    return {Fault::None, needed};
}

bool ElfFile::Section(std::size_t index, ElfSection& section) const {
    // False for an index outside the table or a header beyond the file's end.
    return index < header_.e_shnum &&
           ReadAt(&section, sizeof section, header_.e_shoff + index * sizeof section);
}

// A table's string table is read only when the file holds it whole; its
// names are "" otherwise.
bool ElfFile::LoadTable(const ElfSection& section, SymbolTable& table) const {
    ElfSection names{};
    // Sizes are checked against the file before the buffers are resized, so a wild sh_size cannot
    // cause a huge allocation. sh_link is the index of the section holding the names.
    if (section.sh_entsize != sizeof(Symbol) || !Holds(section.sh_offset, section.sh_size) ||
        !Section(section.sh_link, names) || names.sh_type != SHT_STRTAB)
        return false;
    table.symbols.resize(static_cast<std::size_t>(section.sh_size));
    if (!ReadAt(table.symbols.data(), table.symbols.size(), section.sh_offset))
        return false;
    table.names.clear();
    if (Holds(names.sh_offset, names.sh_size)) {
        table.names.resize(static_cast<std::size_t>(names.sh_size));
        if (!ReadAt(table.names.data(), table.names.size(), names.sh_offset))
            table.names.clear();
    }
    return true;
}

ElfFile::SymbolsFault ElfFile::ReadSymbols() {
    // Results of an earlier call are dropped first. When a later table is faulty, what was
    // gathered before it remains, so the returned fault has to be looked at before the results.
    exports_.clear();
    symbols_.reset();
    if (header_.e_shentsize != sizeof(ElfSection) ||
        !Holds(header_.e_shoff, std::uint64_t(header_.e_shnum) * sizeof(ElfSection)))
        return SymbolsFault::SectionsBeyondEnd;
    bool dynamic = false;
    for (std::size_t i = 0; i < header_.e_shnum; ++i) {
        ElfSection section{};
        // The result can be ignored: the range was checked above, and a section left zeroed has
        // type SHT_NULL and is skipped.
        Section(i, section);
        if (section.sh_type != SHT_DYNSYM && section.sh_type != SHT_SYMTAB)
            continue;
        SymbolTable table;
        if (!LoadTable(section, table))
            return SymbolsFault::TableBeyondEnd;
        if (section.sh_type == SHT_SYMTAB) {
            // Kept whole for ObjectBytes, which also needs symbols that are not exported. Should
            // there be several such tables, the last one stays.
            symbols_ = std::move(table);
            continue;
        }
        dynamic = true;
        ForEachSymbol(table.symbols, table.names, [&](const Symbol& symbol, const std::string& name) {
            // Symbols have empty names when their string table could not be read; those are not
            // listed.
            if (IsExport(symbol) && !name.empty())
                exports_.push_back({name, ELF64_ST_TYPE(symbol.st_info) == STT_FUNC});
            return true;
        });
    }
    return dynamic ? SymbolsFault::None : SymbolsFault::NoDynamicTable;
}

std::optional<std::string> ElfFile::ObjectBytes(const std::string& name) const {
    // Empty before ReadSymbols has run, and for a stripped file, which has no SHT_SYMTAB section.
    if (!symbols_)
        return std::nullopt;
    std::optional<std::string> found;
    ForEachSymbol(
        symbols_->symbols, symbols_->names, [&](const Symbol& symbol, const std::string& symbolName) {
            // Returning true goes on to the next symbol. The first object of this name ends the
            // search, even if its bytes cannot be had.
            if (symbolName != name || ELF64_ST_TYPE(symbol.st_info) != STT_OBJECT)
                return true;
            ElfSection section{};
            // Reserved indexes name no section, and SHT_NOBITS sections have no bytes in the file.
            // The comparisons run in this order so that no subtraction goes below zero.
            if (symbol.st_shndx == SHN_UNDEF || symbol.st_shndx >= SHN_LORESERVE ||
                !Section(symbol.st_shndx, section) || section.sh_type == SHT_NOBITS ||
                symbol.st_value < section.sh_addr || symbol.st_value - section.sh_addr > section.sh_size ||
                symbol.st_size > section.sh_size - (symbol.st_value - section.sh_addr))
                return false;
            // Turns an address into a file offset: with sh_addr 0x2000 and sh_offset 0x1000, a
            // symbol at 0x2010 lies at 0x1010.
            const std::uint64_t offset = section.sh_offset + (symbol.st_value - section.sh_addr);
            if (Holds(offset, symbol.st_size)) {
                std::string bytes(static_cast<std::size_t>(symbol.st_size), '\0');
                if (ReadAt(bytes.data(), bytes.size(), offset))
                    found = std::move(bytes);
            }
            return false;
        });
    return found;
}

std::optional<std::string> ElfFile::TextConstant(const std::string& name) const {
    std::optional<std::string> bytes = ObjectBytes(name);
    // Cuts at the first zero byte, so an array of 8 holding "abc" gives 3 characters. Without a
    // zero, the string's own terminator stops strlen and the full length stays.
    if (bytes)
        bytes->resize(std::strlen(bytes->c_str()));
    return bytes;
}

} // namespace orva
