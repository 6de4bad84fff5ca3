// bundle-layout and bundle-exports.
#include "ElfModule.hpp"
#include "StaticChecks.hpp"
#include "resources/HostLanguage.hpp"

#include "AddonProtocol.hpp"

#include <algorithm>
#include <filesystem>

namespace orva::validate {

namespace fs = std::filesystem;

namespace {

// Joins the language suffixes with single spaces, in the order given; an empty vector gives an
// empty string.
std::string LanguageList(const std::vector<int>& languages) {
    std::string text;
    for (const int language : languages)
        text += (text.empty() ? "" : " ") + std::string(LanguageSuffix(language));
    return text;
}

} // namespace

// Collects as many findings as it can in one pass. It returns early only where the later checks
// would have nothing to look at: no bundle folder, or no Resources/ folder. The module and the
// texts are judged independently, so a missing module does not hide a missing list.
Findings CheckBundleLayout(const BundleFacts& bundle, const BundleResources& resources) {
    Findings found;
    std::error_code ec;
    if (!fs::is_directory(bundle.path, ec)) {
        found.Fail(bundle.path +
                   " is not a folder: a bundle is a folder NAME.bundle holding NAME.so and Resources/");
        return found;
    }
    // A wrong ending is no reason to stop: the module and resources are still looked for under the
    // name taken from the folder.
    if (fs::path(bundle.path).extension() != ".bundle")
        found.Fail("the folder's name does not end in .bundle: the host takes only NAME.bundle folders");
    std::string error;
    // The module is read only to learn whether it parses; the result is dropped, and the reader's
    // own message becomes the finding.
    if (!fs::is_regular_file(bundle.module, ec))
        found.Fail("the bundle has no module " + bundle.name + ".so");
    else if (!ElfModule::Read(bundle.module, error))
        found.Fail(error);
    if (!resources.hasFolder) {
        found.Fail("the bundle has no Resources/ folder: the add-on has no texts and no menu");
        return found;
    }
    // The lists of a file that failed to read are absent from resources.strings, so the same file
    // can also show up below as missing lists.
    for (const std::string& fault : resources.stringFaults)
        found.Fail(fault);
    for (const std::string& fault : resources.resourceFaults)
        found.Fail(fault);
    // Asked only when no string file failed, since otherwise the faults above already explain why
    // there are no lists.
    if (resources.strings.IsEmpty() && resources.stringFaults.empty())
        found.Fail("Resources/strings/ holds no string list: the add-on has no menu and no text");

    // The languages asked for are those the add-on shows: the identity
    // record names them (the kit's common table brings all seven into every
    // bundle, so what the bundle holds tells nothing). A stripped module's
    // record is unknown: then the five every add-on shows, where the bundle
    // has them.
    const std::vector<int> languages = resources.Languages();
    const std::optional<std::vector<int>> named = NamedLanguages(bundle.identity);
    // With an unknown record the bundle's own languages are the measure: if some family has 0, 1,
    // 2 and 5, then 0, 1 and 2 are asked of every family, and 5 is left out because it is not
    // below kFirstExtraLanguage.
    std::vector<int> asked;
    if (named)
        asked = *named;
    else
        for (const int language : languages)
            if (language < kFirstExtraLanguage)
                asked.push_back(language);
    // A list's number is its family plus its language, so a family at 100 without language 2 is
    // reported as list 102. An extra language gets into asked only through the identity record,
    // which is why the message can say that the record names it.
    for (const auto& [family, present] : resources.Families())
        for (const int language : asked)
            if (std::find(present.begin(), present.end(), language) == present.end())
                found.Fail("list " + std::to_string(family + language) + " (" + LanguageSuffix(language) +
                           ") is missing: the lists " + std::to_string(family) + "+ have " +
                           LanguageList(present) + ", and " +
                           (language < kFirstExtraLanguage
                                ? std::string("every add-on shows ") + LanguageSuffix(language)
                                : std::string("the add-on shows ") + LanguageSuffix(language) +
                                      " (its sett_ADDON_SUPP_EXTRA_LANGUAGES names it)"));
    if (!languages.empty())
        found.Note("languages: " + LanguageList(languages));
    // Languages the bundle has but nobody asked for. They give a note and not a failure, worded by
    // whether the record was known.
    std::vector<int> unshown;
    for (const int language : languages)
        if (std::find(asked.begin(), asked.end(), language) == asked.end())
            unshown.push_back(language);
    if (!unshown.empty())
        found.Note(named ? "lists in " + LanguageList(unshown) +
                               " are never shown: sett_ADDON_SUPP_EXTRA_LANGUAGES does not name them"
                         : "the extra languages the add-on shows cannot be read from a stripped module: " +
                               LanguageList(unshown) + " not asked for");
    // Tells which identity the other results rest on: the module's own, or the one derived from
    // the folder's name.
    found.Note(
        bundle.identity.fromModule
            ? "identity read from the module: " + bundle.identity.name + ", settings file " +
                  bundle.identity.settingsFile + ".cfg"
            : "the module has no symbol table (stripped): the bundle's name stands in for the add-on's, "
              "and " +
                  bundle.identity.settingsFile + ".cfg for its settings file");
    return found;
}

// Holds the module to exactly two exported functions. Each other export is a failure of its own,
// and a missing entry point is reported after the walk.
Findings CheckBundleExports(const BundleFacts& bundle) {
    Findings found;
    std::string error;
    const std::optional<ElfFile> module = ElfModule::Read(bundle.module, error);
    if (!module) {
        found.Fail(error);
        return found;
    }
    bool getter = false;
    bool setter = false;
    for (const ExportedSymbol& symbol : module->Exports()) {
        // The name alone is not enough. A data symbol called like the entry point falls through to
        // the failure below and leaves the flag false, so it yields two findings.
        if (symbol.name == API_GetExportedFuncAddrsName && symbol.function) {
            getter = true;
            continue;
        }
        if (symbol.name == API_SetImportedFuncAddrsName && symbol.function) {
            setter = true;
            continue;
        }
        found.Fail("the module exports " + symbol.name + (symbol.function ? " (a function)" : " (data)") +
                   " besides the two entry points: the host's loader would find it, and another module's "
                   "symbol of that name would be this one's (link with the kit's version script, as "
                   "orva_add_addon_bundle does)");
    }
    // The two flags are tested separately, so a module with neither entry point gets both
    // messages.
    if (!getter)
        found.Fail(std::string("the module does not export the function ") + API_GetExportedFuncAddrsName);
    if (!setter)
        found.Fail(std::string("the module does not export the function ") + API_SetImportedFuncAddrsName);
    return found;
}

} // namespace orva::validate
