// The readers of the files translators bring back, PO and XLIFF, on any
// bytes: a refused file gives faults that each name the file and a line of
// it; an accepted one, written again as orva-strings writes it, reads back
// as the same translations.
#include "Catalogue.hpp"
#include "FuzzCheck.hpp"
#include "FuzzTargets.hpp"
#include "PoReader.hpp"
#include "PoWriter.hpp"
#include "XliffReader.hpp"
#include "XliffWriter.hpp"
#include "resources/LineReader.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace OrvaFuzz {

namespace {

using namespace orva::translation;

void CheckFaults(const std::vector<std::string>& faults, const std::string& name, const std::string& bytes) {
    const long lines = static_cast<long>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
    for (const std::string& fault : faults) {
        ORVA_FUZZ_CHECK_SAYS(fault.rfind(name + ":", 0) == 0, fault);
        const long line = std::strtol(fault.c_str() + name.size() + 1, nullptr, 10);
        ORVA_FUZZ_CHECK_SAYS(line >= 1 && line <= lines, fault);
    }
}

// Texts that a file of the trade can carry back as they are.
bool Writable(const TranslationFile& file, bool xml) {
    for (const Translation& t : file.translations)
        for (const std::string* text : {&t.context, &t.source, &t.text})
            if (!orva::IsValidUtf8(*text) || (xml && text->find('\0') != std::string::npos))
                return false;
    return file.language >= 0 && file.language != orva::kInternationalLanguage;
}

// The translations as a catalogue whose texts they are.
Catalogue CatalogueOf(const TranslationFile& file) {
    Catalogue catalogue;
    for (const Translation& t : file.translations) {
        CatalogueEntry entry;
        entry.context = t.context;
        entry.international = t.source;
        if (!t.text.empty())
            entry.own[static_cast<std::size_t>(file.language)] = t.text;
        catalogue.entries.push_back(std::move(entry));
    }
    return catalogue;
}

void CheckSame(const TranslationFile& a, const TranslationFile& b) {
    ORVA_FUZZ_CHECK(a.language == b.language);
    ORVA_FUZZ_CHECK(a.translations.size() == b.translations.size());
    for (std::size_t i = 0; i < std::min(a.translations.size(), b.translations.size()); ++i) {
        ORVA_FUZZ_CHECK_SAYS(a.translations[i].context == b.translations[i].context,
                             a.translations[i].context);
        ORVA_FUZZ_CHECK_SAYS(a.translations[i].source == b.translations[i].source, a.translations[i].source);
        ORVA_FUZZ_CHECK_SAYS(a.translations[i].text == b.translations[i].text, a.translations[i].text);
    }
}

const ExportSettings kSettings{"Fuzz", "fuzz", "2024-01-01 00:00+0000", nullptr, ""};

} // namespace

int FuzzPoReader(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TranslationFile file;
    std::vector<std::string> faults;
    const bool read = ReadPo(bytes, "x.po", file, faults);
    ORVA_FUZZ_CHECK(read == faults.empty());
    CheckFaults(faults, "x.po", bytes);
    if (!read || !Writable(file, false))
        return 0;
    // Context and source together name an entry: a file may give one context twice.
    std::vector<std::string> contexts;
    for (const Translation& t : file.translations)
        contexts.push_back(t.context);
    std::sort(contexts.begin(), contexts.end());
    if (std::adjacent_find(contexts.begin(), contexts.end()) != contexts.end())
        return 0;
    const std::string written = WritePo(CatalogueOf(file), file.language, kSettings);
    TranslationFile again;
    ORVA_FUZZ_CHECK_SAYS(ReadPo(written, "x.po", again, faults), written);
    CheckSame(file, again);
    return 0;
}

int FuzzXliffReader(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TranslationFile file;
    std::vector<std::string> faults;
    const bool read = ReadXliff(bytes, "x.xlf", file, faults);
    ORVA_FUZZ_CHECK(read == faults.empty());
    CheckFaults(faults, "x.xlf", bytes);
    if (!read || !Writable(file, true))
        return 0;
    const std::string written = WriteXliff(CatalogueOf(file), file.language, kSettings);
    TranslationFile again;
    ORVA_FUZZ_CHECK_SAYS(ReadXliff(written, "x.xlf", again, faults), written);
    CheckSame(file, again);
    return 0;
}

} // namespace OrvaFuzz
