/*
 * Turns the texts of one bundle into files for translators. RunExport reads the resources and, if
 * asked, the picture texts, gathers what the writers need in one ExportSettings, builds a single
 * catalogue and passes both to WritePo and WriteXliff for one language after another. The writers
 * return the bytes and WriteFile puts them on disk. Everything is read before the output folder is
 * created, so unreadable input leaves no folder behind.
 */
#include "BundleInput.hpp"
#include "Catalogue.hpp"
#include "Commands.hpp"
#include "PictureTexts.hpp"
#include "PoWriter.hpp"
#include "XliffWriter.hpp"

#include "GSRoot.hpp"
#include "IO.hpp"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>

namespace {

using namespace orva::translation;

// Now, or SOURCE_DATE_EPOCH's time, so that a build can export the same
// files twice; as PO headers give it.
std::string ExportDate() {
    std::time_t now = std::time(nullptr);
    // The variable counts only when all of it is a number of zero or more: "86400" gives
    // 1970-01-02 00:00+0000, while "86400x" or "-1" leaves the current time in place.
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != '\0') {
        char* end = nullptr;
        const long long seconds = std::strtoll(epoch, &end, 10);
        if (*end == '\0' && seconds >= 0)
            now = static_cast<std::time_t>(seconds);
    }
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M+0000", &utc);
    return text;
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    const IO::Location location(GS::UniString(path.string().c_str(), GS::CC_UTF8));
    if (IO::FileSystem::ReplaceFile(location, bytes.data(), bytes.size()) == NoError)
        return true;
    std::cerr << "orva-strings: cannot write " << path.string() << '\n';
    return false;
}

} // namespace

int RunExport(const ExportRequest& request) {
    ResourceFolder resources;
    if (!ReadBundle(request.bundle, resources))
        return kExitFileError;
    PictureSet pictures;
    ExportSettings settings;
    settings.domain = request.domain.empty() ? DomainOf(request.bundle) : request.domain;
    settings.generator = std::string("orva-strings ") + ORVA_TOOL_VERSION;
    settings.date = ExportDate();
    if (!request.pictures.empty()) {
        std::string error;
        if (!ReadPictureTexts((std::filesystem::path(request.pictures) / kPictureTextsFile).string(),
                              pictures, error)) {
            std::cerr << "orva-strings: " << error << '\n';
            return kExitFileError;
        }
        // The settings keep a pointer to the local set, so pictures must live until the last
        // writer has run.
        settings.pictures = &pictures;
        settings.picturesFolder = request.pictures;
        // Trailing slashes go, "shots//" becoming "shots", but a lone "/" stays, as the root would
        // otherwise turn into an empty path.
        while (settings.picturesFolder.size() > 1 && settings.picturesFolder.back() == '/')
            settings.picturesFolder.pop_back();
    }
    const Catalogue catalogue = MakeCatalogue(resources);
    std::error_code ec;
    std::filesystem::create_directories(request.folder, ec);
    if (ec) {
        std::cerr << "orva-strings: cannot make the folder " << request.folder << ": " << ec.message()
                  << '\n';
        return kExitFileError;
    }
    const std::filesystem::path folder(request.folder);
    int written = 0;
    if (request.po) {
        // The language -1 asks for the template, which belongs to no language.
        if (!WriteFile(folder / (settings.domain + ".pot"), WritePo(catalogue, -1, settings)))
            return kExitFileError;
        ++written;
    }
    for (int language = 0; language < orva::kLanguageCount; ++language) {
        // The international texts are the source of every translation and so get no language file
        // of their own.
        if (language == orva::kInternationalLanguage)
            continue;
        const std::string suffix = orva::LanguageSuffix(language);
        // A failed write ends the run with the files written so far left in the folder.
        if (request.po && !WriteFile(folder / (suffix + ".po"), WritePo(catalogue, language, settings)))
            return kExitFileError;
        if (request.xliff &&
            !WriteFile(folder / (suffix + ".xlf"), WriteXliff(catalogue, language, settings)))
            return kExitFileError;
        written += (request.po ? 1 : 0) + (request.xliff ? 1 : 0);
    }
    std::cout << "orva-strings: " << catalogue.entries.size() << " texts of " << settings.domain << " in "
              << written << " files in " << request.folder << '\n';
    return kExitOk;
}
