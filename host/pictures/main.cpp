// orva-pictures: draws every window, alert and save dialog of the library
// add-on in each of the suite's languages, as PNG files with an index.html
// beside them, and reports every text that does not fit its item.
#include "FitReport.hpp"
#include "FontSet.hpp"
#include "HostLanguage.hpp"
#include "PictureBook.hpp"
#include "PictureIndex.hpp"
#include "PictureTour.hpp"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

enum ExitCode {
    kExitDone = 0,
    kExitFindings = 1, // with --strict: some text does not fit
    kExitUsage = 2,
    kExitFailed = 3, // the pictures could not be made
};

const char kUsage[] =
    "usage: orva-pictures [--addon PATH] [--language SUFFIX]... [--strict] FOLDER\n"
    "       orva-pictures --help\n"
    "\n"
    "Starts the add-on (the bundle at PATH; the library add-on of this build by default) once for\n"
    "each part of its tour and language, reaches each of its windows through the menu as a user\n"
    "does, with its checks for updates answered by a server on 127.0.0.1, and draws each window,\n"
    "alert and save dialog as FOLDER/LANGUAGE/NAME.png, with FOLDER/index.html showing them all.\n"
    "Every text that does not fit its item, items that overlap or reach beyond their window, and\n"
    "characters no font has are reported, one line each.\n"
    "\n"
    "  --language SUFFIX  only this language (ita int fra ger spa jap rus); may be repeated\n"
    "  --strict           exit with 1 when anything is reported\n"
    "\n"
    "exit status: 0 done, 1 findings with --strict, 2 usage error, 3 the pictures could not be made\n";

// The library add-on of this build, found from where the program lies.
std::string DefaultAddonPath() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path near = (exe.parent_path() / ORVA_DEFAULT_ADDON_RELATIVE).lexically_normal();
        if (fs::exists(near, ec))
            return near.string();
    }
    return ORVA_DEFAULT_ADDON_ABSOLUTE;
}

} // namespace

int main(int argc, char** argv) {
    std::string addon;
    std::string folder;
    std::vector<int> languages;
    bool strict = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" && argc == 2) {
            std::cout << kUsage;
            return kExitDone;
        }
        if ((arg == "--addon" || arg == "--language") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--addon") {
                addon = value;
                continue;
            }
            const int index = orva::LanguageIndexOfSuffix(value);
            if (index < 0) {
                std::cerr << "orva-pictures: “" << value
                          << "” is no language (ita int fra ger spa jap rus)\n";
                return kExitUsage;
            }
            languages.push_back(index);
            continue;
        }
        if (arg == "--strict") {
            strict = true;
            continue;
        }
        if (arg.empty() || arg[0] == '-' || !folder.empty()) {
            std::cerr << "orva-pictures: unexpected “" << arg << "”\n" << kUsage;
            return kExitUsage;
        }
        folder = arg;
    }
    if (folder.empty()) {
        std::cerr << kUsage;
        return kExitUsage;
    }
    if (languages.empty())
        for (int i = 0; i < orva::kLanguageCount; ++i)
            languages.push_back(i);

    std::string error;
    const std::unique_ptr<orva::typeset::FontSet> fonts = orva::typeset::FontSet::Load(error);
    if (fonts == nullptr) {
        std::cerr << "orva-pictures: " << error << '\n';
        return kExitFailed;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::cerr << "orva-pictures: cannot make the folder " << folder << ": " << ec.message() << '\n';
        return kExitFailed;
    }

    orva::pictures::PictureBook book(folder, *fonts);
    orva::pictures::PictureTour tour(addon.empty() ? DefaultAddonPath() : addon, book);
    if (!tour.Run(languages, error)) {
        std::cerr << "orva-pictures: " << error << '\n';
        return kExitFailed;
    }
    for (const std::string& problem : book.Errors())
        std::cerr << "orva-pictures: " << problem << '\n';
    std::vector<std::string> suffixes;
    for (int language : languages)
        suffixes.push_back(orva::LanguageSuffix(language));
    if (!orva::pictures::WriteIndex(book, tour.AddonName(), suffixes, error)) {
        std::cerr << "orva-pictures: " << error << '\n';
        return kExitFailed;
    }
    if (!book.Errors().empty())
        return kExitFailed;

    const std::vector<std::string> findings = orva::pictures::FindingLines(book);
    for (const std::string& line : findings)
        std::cout << line << '\n';
    std::cout << "orva-pictures: " << book.Pictures().size() << " pictures in " << suffixes.size()
              << " languages, " << findings.size() << (findings.size() == 1 ? " finding" : " findings")
              << "; see " << (std::filesystem::path(folder) / "index.html").string() << '\n';
    return strict && !findings.empty() ? kExitFindings : kExitDone;
}
