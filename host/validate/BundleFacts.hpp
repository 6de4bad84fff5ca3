// What the validator knows of a bundle before anything of it runs: where its
// parts lie, and the add-on's identity record as the module's symbol table
// holds it (its name, settings file, version text, where it keeps its
// language), so that a test can store the add-on's language preference
// where the add-on reads it and serve a versions file that names it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orva::validate {

struct AddonIdentity {
    std::string name;                // sett_ADDON_NAME
    std::string settingsFile;        // sett_ADDON_SETTINGS_FILE_NAME, without ".cfg"
    std::string versionText;         // sett_ADDON_VERSION_STRING; "" when unknown
    std::optional<bool> ownLanguage; // sett_ADDON_HAS_OWN_LANGUAGE; unknown for a stripped module
    // sett_ADDON_SUPP_EXTRA_LANGUAGES: the extra languages (jap, rus) the
    // add-on shows; unknown for a stripped module.
    std::optional<std::string> extraLanguages;
    // True when read from the module; otherwise the bundle's name stands in
    // for the add-on's (a module without its symbol table).
    bool fromModule = false;
};

struct BundleFacts {
    std::string path;      // the bundle folder, absolute, as given otherwise
    std::string name;      // NAME of NAME.bundle
    std::string module;    // path of NAME.so
    std::string resources; // path of Resources/
    AddonIdentity identity;
};

// Never fails: what cannot be read is left empty (bundle-layout says why).
BundleFacts DescribeBundle(const std::string& path);

// Languages from this index on (jap, rus) an add-on shows only where its
// identity record names them.
constexpr int kFirstExtraLanguage = 5;

// The languages (0..6) in which the add-on shows its texts, as its identity
// record names them: the five every add-on has, and the extra ones its
// sett_ADDON_SUPP_EXTRA_LANGUAGES names (a suffix anywhere in the text, in
// any case, as the kit matches it). Nothing when the record is unknown.
std::optional<std::vector<int>> NamedLanguages(const AddonIdentity& identity);

// The two versions files the validator's server answers with: one that
// offers nothing newer than the installed release, one that offers a later
// release of the same add-on for the same host.
struct VersionsFiles {
    std::string upToDate;
    std::string updateAvailable;
};
VersionsFiles VersionsFilesFor(const AddonIdentity& identity);

// The settings file, in its stored form, that holds only the language
// preference: Language_str with the suffix ("fra").
std::string PreferenceFile(const std::string& languageSuffix);
// Where the add-on reads its language preference: the names of the files
// of the settings folder ("HelloAddon_220.cfg": its own file, or the
// suite's "OrvaPlugins.cfg"; both when the identity cannot tell), each to
// hold PreferenceFile.
std::vector<std::string> PreferenceFileNames(const AddonIdentity& identity);

} // namespace orva::validate
