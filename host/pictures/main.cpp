// orva-pictures: draws every window, alert and save dialog of the library
// add-on in each of the suite's languages, as PNG files with an index.html
// beside them, and reports every text that does not fit its item.
#include "FitReport.hpp"
#include "FontSet.hpp"
#include "PictureBook.hpp"
#include "PictureIndex.hpp"
#include "PictureTour.hpp"
#include "resources/HostLanguage.hpp"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The footer of the help text states these values, so the two must be changed together.
enum ExitCode {
    kExitDone = 0,
    kExitFindings = 1, // with --strict: some text does not fit
    kExitUsage = 2,
    kExitFailed = 3, // the pictures could not be made
};

const char kFooter[] =
    "Starts the add-on (the bundle at PATH; the library add-on of this build by default) once for\n"
    "each part of its tour and language, reaches each of its windows through the menu as a user\n"
    "does, with its checks for updates answered by a server on 127.0.0.1, and draws each window,\n"
    "alert and save dialog as FOLDER/LANGUAGE/NAME.png, with FOLDER/index.html showing them all.\n"
    "Every text that does not fit its item, items that overlap or reach beyond their window, and\n"
    "characters no font has are reported, one line each.\n"
    "\n"
    "Exit status: 0 done, 1 findings with --strict, 2 usage error, 3 the pictures could not be made";

// --help and --version on standard output with 0, a mistake on standard
// error as one line with 2, as every tool of the project does; -1 to go on.
int ParseCommandLine(CLI::App& app, int argc, char** argv) {
    // In CLI11 Success derives from ParseError, so it has to be caught first; otherwise --help and
    // --version would be reported as mistakes.
    try {
        app.parse(argc, argv);
        return -1;
    } catch (const CLI::Success& done) {
        return app.exit(done, std::cout, std::cerr);
    } catch (const CLI::ParseError& mistake) {
        const std::vector<std::string> left = app.remaining();
        // An argument left over that starts with a dash and has more after it, such as
        // "--langage", is named as an unknown option. A lone "-" is not, and then the library's
        // own message is used.
        const bool option = !left.empty() && left.front().size() > 1 && left.front()[0] == '-';
        std::cerr << "orva-pictures: " << (option ? "unknown option '" + left.front() + "'" : mistake.what())
                  << " (see --help)\n";
        return kExitUsage;
    }
}

// The library add-on of this build, found from where the program lies.
std::string DefaultAddonPath() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The link leads to the running program's file, so the result does not depend on the current
    // folder or on how the program was called.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path near = (exe.parent_path() / ORVA_DEFAULT_ADDON_RELATIVE).lexically_normal();
        // The bundle beside the program is preferred as long as it exists. The absolute path fixed
        // at build time is the fallback, returned without a check; Run reports it if no folder is
        // there.
        if (fs::exists(near, ec))
            return near.string();
    }
    return ORVA_DEFAULT_ADDON_ABSOLUTE;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app("Draws every window, alert and save dialog of the library add-on in each of the suite's "
                 "languages, as PNG files with an index.html beside them, and reports every text that does "
                 "not fit its item.",
                 "orva-pictures");
    app.set_version_flag("--version", std::string("orva-pictures ") + ORVA_PICTURES_VERSION,
                         "Show the version and end");
    app.footer(kFooter);
    std::string addon;
    std::string folder;
    std::vector<std::string> suffixes;
    bool strict = false;
    app.add_option("--addon", addon, "the add-on bundle to draw")->type_name("PATH");
    // Each --language takes exactly one value. Without that limit a list option would go on
    // collecting, and in "--language fra out" the folder would be taken for a second language.
    app.add_option("--language", suffixes,
                   "only this language (ita int fra ger spa jap rus); may be repeated")
        ->type_name("SUFFIX")
        ->allow_extra_args(false)
        ->check([](const std::string& value) {
            return orva::LanguageIndexOfSuffix(value) < 0
                       ? "“" + value + "” is no language (ita int fra ger spa jap rus)"
                       : std::string();
        });
    app.add_flag("--strict", strict, "exit with 1 when anything is reported");
    app.add_option("FOLDER", folder, "where the pictures and index.html go")->required();
    const int parsed = ParseCommandLine(app, argc, argv);
    // Any value from 0 up is a finished run's exit status; only -1 goes on.
    if (parsed >= 0)
        return parsed;
    std::vector<int> languages;
    for (const std::string& suffix : suffixes)
        languages.push_back(orva::LanguageIndexOfSuffix(suffix));
    // No --language means all of them, in index order; otherwise the order of the command line is
    // kept.
    if (languages.empty())
        for (int i = 0; i < orva::kLanguageCount; ++i)
            languages.push_back(i);

    std::string error;
    // Loaded before the folder is made, so a font problem leaves no empty folder behind. The book
    // is given a reference to the fonts, so they are declared ahead of it and destroyed after it.
    const std::unique_ptr<orva::typeset::FontSet> fonts = orva::typeset::FontSet::Load(error);
    if (fonts == nullptr) {
        std::cerr << "orva-pictures: " << error << '\n';
        return kExitFailed;
    }
    std::error_code ec;
    // A folder that already exists is no error, so a run can be repeated into the same place.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::cerr << "orva-pictures: cannot make the folder " << folder << ": " << ec.message() << '\n';
        return kExitFailed;
    }

    orva::pictures::PictureBook book(folder, *fonts);
    orva::pictures::PictureTour tour(addon.empty() ? DefaultAddonPath() : addon, book);
    // A failed tour ends the program before an index is written.
    if (!tour.Run(languages, error)) {
        std::cerr << "orva-pictures: " << error << '\n';
        return kExitFailed;
    }
    // Errors the book collected do not stop the index from being written, so the pictures that
    // were made can still be viewed. The exit status is decided after that.
    for (const std::string& problem : book.Errors())
        std::cerr << "orva-pictures: " << problem << '\n';
    // Rebuilt from the indices, because the list is empty when no language was asked for, while
    // the index and the closing line need the languages really drawn.
    suffixes.clear();
    for (int language : languages)
        suffixes.push_back(orva::LanguageSuffix(language));
    if (!orva::pictures::WriteIndex(book, tour.AddonName(), suffixes, error)) {
        std::cerr << "orva-pictures: " << error << '\n';
        return kExitFailed;
    }
    if (!book.Errors().empty())
        return kExitFailed;

    // Findings go to standard output and errors to standard error, so the findings can be piped on
    // their own. Without --strict they leave the exit status at 0.
    const std::vector<std::string> findings = orva::pictures::FindingLines(book);
    for (const std::string& line : findings)
        std::cout << line << '\n';
    std::cout << "orva-pictures: " << book.Pictures().size() << " pictures in " << suffixes.size()
              << " languages, " << findings.size() << (findings.size() == 1 ? " finding" : " findings")
              << "; see " << (std::filesystem::path(folder) / "index.html").string() << '\n';
    return strict && !findings.empty() ? kExitFindings : kExitDone;
}
