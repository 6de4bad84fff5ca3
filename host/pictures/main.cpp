// orva-pictures: draws every window, alert and save dialog of an add-on (the
// library add-on by default) in each of its languages, as PNG files with an
// index.html beside them, and reports every text that does not fit its item.
#include "BundleFacts.hpp"
#include "BundleResources.hpp"
#include "FileNearProgram.hpp"
#include "FitReport.hpp"
#include "FontSet.hpp"
#include "PictureBook.hpp"
#include "PictureIndex.hpp"
#include "PictureTour.hpp"
#include "StandardOutput.hpp"
#include "TranslatorPage.hpp"
#include "resources/HostLanguage.hpp"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Scripts see these numbers and kFooter spells them out, so a change here needs one there.
enum ExitCode {
    kExitDone = 0,
    kExitFindings = 1, // with --strict: some text does not fit
    kExitUsage = 2,
    kExitFailed = 3, // the pictures could not be made
};

const char kFooter[] =
    "Starts the add-on (the bundle at PATH; the library add-on of this build, or installed beside\n"
    "the program, by default) afresh in each language its bundle has, with the language stored as\n"
    "its preference, and explores its menus as orva-validate does: every item of every menu is\n"
    "picked, and every window, alert and save dialog that comes up is answered (each list row and\n"
    "button once, the close box, a file in a scratch folder and cancel, every button of an alert),\n"
    "with its checks for updates answered by a server on 127.0.0.1. The library add-on also plays\n"
    "its tour of the update check's windows in each answer of the server. Each window, alert and\n"
    "save dialog is drawn as FOLDER/LANGUAGE/NAME.png, named by the menu item that led to it\n"
    "(menu1-item2-32734, menu1-item1-alert) or by the tour's part, with FOLDER/index.html showing\n"
    "them all, and FOLDER/pictures.json telling every text each picture shows and where, for\n"
    "orva-strings. With --translators, FOLDER/translate-LANGUAGE.html sets every text of the\n"
    "language beside the pictures that show it. Every text that does not fit its item, items that\n"
    "overlap or reach beyond their window, a list's field never placed, and characters no font has\n"
    "are reported, one line each.\n"
    "\n"
    "Exit status: 0 done, 1 findings with --strict, 2 usage error, 3 the pictures could not be made,\n"
    "74 standard output cannot be written";

// --help and --version on standard output with 0, a mistake on standard
// error as one line with 2, as every tool of the project does; -1 to go on.
int ParseCommandLine(CLI::App& app, int argc, char** argv) {
    try {
        // The parser reports by throwing, even for --help and --version. Success is itself a kind
        // of ParseError, so its handler must stand first, or a request for help would be told as a
        // mistake.
        app.parse(argc, argv);
        return -1;
    } catch (const CLI::Success& done) {
        return app.exit(done, std::cout, std::cerr);
    } catch (const CLI::ParseError& mistake) {
        const std::vector<std::string> left = app.remaining();
        // A leftover word that starts with a dash is named as an unknown option, whatever the
        // parser itself complained of, such as a missing FOLDER. A lone dash does not count as an
        // option. So --strikt gives "orva-pictures: unknown option '--strikt' (see --help)".
        const bool option = !left.empty() && left.front().size() > 1 && left.front()[0] == '-';
        std::cerr << "orva-pictures: " << (option ? "unknown option '" + left.front() + "'" : mistake.what())
                  << " (see --help)\n";
        return kExitUsage;
    }
}

// The library add-on of this build, or installed beside the program.
std::string DefaultAddonPath() {
    return orva::FileNearProgram(ORVA_DEFAULT_ADDON_RELATIVE, ORVA_INSTALLED_ADDON_RELATIVE,
                                 orva::WhenNeitherExists::TellTheBuilds);
}

// The languages the bundle has a string list in; all seven when it has none
// (the add-on then cannot start, which is told).
std::vector<int> BundleLanguages(const std::string& bundle) {
    // Languages are handled as index numbers throughout the run, the same ones that
    // LanguageIndexOfSuffix gives and LanguageSuffix turns back into names.
    const orva::validate::BundleFacts facts = orva::validate::DescribeBundle(bundle);
    std::vector<int> languages = orva::validate::ReadBundleResources(facts.resources).Languages();
    if (languages.empty())
        for (int i = 0; i < orva::kLanguageCount; ++i)
            languages.push_back(i);
    return languages;
}

// The run; main checks what it wrote.
int Run(int argc, char** argv) {
    CLI::App app("Draws every window, alert and save dialog of an add-on in each of its languages, as PNG "
                 "files with an index.html beside them, and reports every text that does not fit its item.",
                 "orva-pictures");
    app.set_version_flag("--version", std::string("orva-pictures ") + ORVA_PICTURES_VERSION,
                         "Show the version and end");
    app.footer(kFooter);
    std::string addon;
    std::string folder;
    std::vector<std::string> suffixes;
    bool strict = false;
    bool translators = false;
    app.add_option("--addon", addon, "the add-on bundle to draw")->type_name("PATH");
    // Each --language takes exactly one value. Otherwise the option, being a list, would also take
    // the words after it, and in "--language ger out" the folder would be read as a language.
    app.add_option("--language", suffixes,
                   "only this language (ita int fra ger spa jap rus); may be repeated; every language the "
                   "bundle has by default")
        ->type_name("SUFFIX")
        ->allow_extra_args(false)
        ->check([](const std::string& value) {
            // The parser takes an empty string as consent and any other as the error to show. A
            // suffix that passes here has an index of 0 or more, which the conversion after
            // parsing relies on.
            return orva::LanguageIndexOfSuffix(value) < 0
                       ? "“" + value + "” is no language (ita int fra ger spa jap rus)"
                       : std::string();
        });
    app.add_flag("--strict", strict, "exit with 1 when anything is reported");
    app.add_flag("--translators", translators,
                 "also write a page per language for its translators: every text of the add-on beside the "
                 "pictures that show it, with the item outlined, and the texts missing, too long or with "
                 "other placeholders marked");
    app.add_option("FOLDER", folder, "where the pictures and index.html go")->required();
    const int parsed = ParseCommandLine(app, argc, argv);
    // Only -1 goes on; 0 after --help or --version and 2 after a mistake end the run before
    // anything is read or written.
    if (parsed >= 0)
        return parsed;
    // The path must be settled here, because the bundle is read for its languages when none is
    // named on the command line.
    if (addon.empty())
        addon = DefaultAddonPath();
    std::vector<int> languages;
    for (const std::string& suffix : suffixes)
        languages.push_back(orva::LanguageIndexOfSuffix(suffix));
    if (languages.empty())
        languages = BundleLanguages(addon);

    std::string error;
    // Loaded before the folder is made, so a failure here leaves nothing on the disk. The set is
    // declared before the book that is built on it and so outlives it.
    const std::unique_ptr<orva::typeset::FontSet> fonts = orva::typeset::FontSet::Load(error);
    if (fonts == nullptr) {
        std::cerr << "orva-pictures: " << error << '\n';
        return kExitFailed;
    }
    // With an error code the call does not throw for a file system error, and a folder that is
    // already there is no error.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::cerr << "orva-pictures: cannot make the folder " << folder << ": " << ec.message() << '\n';
        return kExitFailed;
    }

    if (addon.empty())
        addon = DefaultAddonPath();
    // Read before the tour, so that a bundle whose texts cannot be read draws nothing.
    orva::translation::ResourceFolder resources;
    if (translators) {
        std::vector<std::string> faults;
        // The resources are kept for the translators' pages, which are written only after the
        // tour; every fault gets its own line before the run ends.
        if (!orva::translation::ReadResourceFolder(addon, resources, faults)) {
            for (const std::string& fault : faults)
                std::cerr << "orva-pictures: " << fault << '\n';
            return kExitFailed;
        }
    }

    orva::pictures::PictureBook book(folder, *fonts);
    orva::pictures::PictureTour tour(addon, book);
    // The tour fills the book, and all that follows reads from it. When the tour fails, no index,
    // texts or translators' pages are written.
    if (!tour.Run(languages, error)) {
        std::cerr << "orva-pictures: " << error << '\n';
        return kExitFailed;
    }
    // Faults of the add-on's that the validator fails; the pictures show them.
    for (const std::string& met : tour.Met())
        std::cerr << "orva-pictures: while exploring the menus: " << met << '\n';
    // These problems do not stop the run yet: the index is still written, and the exit status
    // follows further down.
    for (const std::string& problem : book.Errors())
        std::cerr << "orva-pictures: " << problem << '\n';
    // The list held what the command line named, and is empty when nothing was named. It is filled
    // anew from the languages in use, for the index and for the count in the last line.
    suffixes.clear();
    for (int language : languages)
        suffixes.push_back(orva::LanguageSuffix(language));
    const orva::translation::PictureSet texts = book.Texts(tour.AddonName());
    // The texts are written only once the index has been, so error tells of the first of the two
    // that failed.
    if (!orva::pictures::WriteIndex(book, tour.AddonName(), suffixes, error) ||
        !orva::translation::WritePictureTexts(
            (std::filesystem::path(folder) / orva::translation::kPictureTextsFile).string(), texts, error)) {
        std::cerr << "orva-pictures: " << error << '\n';
        return kExitFailed;
    }
    if (translators) {
        // One catalogue serves all languages; each page joins it with the texts that the tour's
        // pictures showed.
        const orva::translation::Catalogue catalogue = orva::translation::MakeCatalogue(resources);
        for (int language : languages)
            if (!orva::pictures::WriteTranslatorPage(folder, tour.AddonName(), catalogue, texts, language,
                                                     error)) {
                std::cerr << "orva-pictures: " << error << '\n';
                return kExitFailed;
            }
    }
    // The problems were told above. The run ends here with 3, without listing findings, although
    // the index and the pages are in place.
    if (!book.Errors().empty())
        return kExitFailed;

    // Findings are the tool's result and go to standard output, while problems went to standard
    // error. A run ends with a line such as "orva-pictures: 12 pictures in 2 languages, 1 finding;
    // see out/index.html".
    const std::vector<std::string> findings = orva::pictures::FindingLines(book);
    for (const std::string& line : findings)
        std::cout << line << '\n';
    std::cout << "orva-pictures: " << book.Pictures().size() << " pictures in " << suffixes.size()
              << " languages, " << findings.size() << (findings.size() == 1 ? " finding" : " findings")
              << "; see " << (std::filesystem::path(folder) / "index.html").string() << '\n';
    // Without --strict the findings are listed all the same, but the status stays 0.
    return strict && !findings.empty() ? kExitFindings : kExitDone;
}

} // namespace

int main(int argc, char** argv) {
    // Run has returned before Finish begins, so everything it printed is already in the stream,
    // and its status is what Finish is given.
    return orva::output::Finish("orva-pictures", Run(argc, argv));
}
