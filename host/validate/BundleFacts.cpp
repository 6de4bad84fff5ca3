/*
 * Works out a bundle's paths and identity without running its module, and derives from the
 * identity the files a test run needs. DescribeBundle comes first: it fills the AddonIdentity from
 * the module's symbols, or from the folder's name when those cannot be had. The other functions
 * take that record and turn it into the languages shown, two versions files and the names of the
 * preference files. Each of them has an answer for an unknown record, so callers need not check
 * fromModule first.
 */
#include "BundleFacts.hpp"

#include "BW_List.hpp"
#include "BW_SettingsFormat.hpp"
#include "ElfModule.hpp"
#include "resources/HostLanguage.hpp"

#include <cctype>
#include <filesystem>
#include <sstream>
#include <vector>

namespace orva::validate {

namespace {

namespace fs = std::filesystem;

// The host release the suite's add-ons of this kit are built for.
constexpr const char kHostRelease[] = "22";
// The settings file every add-on of the suite shares.
constexpr const char kSuiteWideSettings[] = "OrvaPlugins";

// Splits at any run of white space, so no field is empty and repeated blanks do not shift the
// positions that VersionsFilesFor counts on.
std::vector<std::string> Fields(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> fields;
    for (std::string field; in >> field;)
        fields.push_back(field);
    return fields;
}

} // namespace

BundleFacts DescribeBundle(const std::string& path) {
    BundleFacts facts;
    std::error_code ec;
    fs::path bundle = fs::absolute(path, ec);
    if (ec)
        bundle = path;
    bundle = bundle.lexically_normal();
    // A trailing slash leaves an empty last component: "/a/X.bundle/" has no filename, and its
    // parent path "/a/X.bundle" is the folder itself. Without this step the stem, and so the
    // module's path, would be empty of the name.
    if (!bundle.has_filename())
        bundle = bundle.parent_path();
    facts.path = bundle.string();
    facts.name = bundle.stem().string();
    facts.module = (bundle / (facts.name + ".so")).string();
    facts.resources = (bundle / "Resources").string();

    AddonIdentity& identity = facts.identity;
    std::string error;
    if (const std::optional<ElfFile> module = ElfModule::Read(facts.module, error)) {
        const auto name = module->TextConstant("sett_ADDON_NAME");
        const auto settings = module->TextConstant("sett_ADDON_SETTINGS_FILE_NAME");
        // Name and settings file are taken together or not at all, so the identity never mixes a
        // name from the module with a derived settings file.
        if (name && settings && !name->empty() && !settings->empty()) {
            identity.fromModule = true;
            identity.name = *name;
            identity.settingsFile = *settings;
            identity.versionText = module->TextConstant("sett_ADDON_VERSION_STRING").value_or("");
            // Only a one-byte object is read as a bool; otherwise ownLanguage stays unknown, and
            // PreferenceFileNames then names both files.
            if (const auto own = module->ObjectBytes("sett_ADDON_HAS_OWN_LANGUAGE"); own && own->size() == 1)
                identity.ownLanguage = (*own)[0] != 0;
            identity.extraLanguages = module->TextConstant("sett_ADDON_SUPP_EXTRA_LANGUAGES");
        }
    }
    if (!identity.fromModule) {
        // The suite names a settings file after the add-on and the host release.
        identity.name = facts.name;
        // For a folder HelloAddon.bundle this gives "HelloAddon_220".
        identity.settingsFile = facts.name + "_" + kHostRelease + "0";
    }
    return facts;
}

// An empty extraLanguages text is a known record that names none, and gives 0 to 4; only an absent
// one gives nothing.
std::optional<std::vector<int>> NamedLanguages(const AddonIdentity& identity) {
    if (!identity.fromModule || !identity.extraLanguages)
        return std::nullopt;
    std::vector<int> languages;
    for (int language = 0; language < kLanguageCount; ++language) {
        if (language < kFirstExtraLanguage) {
            languages.push_back(language);
            continue;
        }
        std::string named = *identity.extraLanguages;
        // Lower-cased before the search, so that "RUS" matches the suffix "rus"; the unsigned char
        // cast keeps tolower defined for bytes above 0x7F.
        for (char& c : named)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (named.find(LanguageSuffix(language)) != std::string::npos)
            languages.push_back(language);
    }
    return languages;
}

VersionsFiles VersionsFilesFor(const AddonIdentity& identity) {
    // "NAME MAJOR.MINOR.RELEASE.BUILD (ACnnn) DD/MM/YYYY [options]"
    std::vector<std::string> fields = Fields(identity.versionText);
    std::string major = kHostRelease;
    std::string minor = "0";
    std::string mark = std::string("(AC") + kHostRelease + "0)";
    std::string options;
    std::string installed;
    // The text is used only if it has the first four fields and starts with the add-on's name as
    // one word; otherwise the defaults above stand and a release dated 1970 is made up.
    if (fields.size() >= 4 && fields[0] == identity.name) {
        const std::string& version = fields[1];
        const std::size_t dot = version.find('.');
        major = version.substr(0, dot);
        if (dot != std::string::npos)
            minor = version.substr(dot + 1, version.find('.', dot + 1) - dot - 1);
        mark = fields[2];
        for (std::size_t i = 4; i < fields.size(); ++i)
            options += " " + fields[i];
        installed = identity.versionText;
    } else {
        installed = identity.name + " " + major + ".0.0.0 " + mark + " 01/01/1970";
    }
    const std::string header = "# The versions file of orva-validate's update server.\n";
    VersionsFiles files;
    files.upToDate = header + installed + "\n";
    files.updateAvailable = header + identity.name + " " + major + "." + minor + ".99.9999 " + mark +
                            " 31/12/2099" + options + "\n";
    return files;
}

std::string PreferenceFile(const std::string& languageSuffix) {
    BW_List<BW_Setting> records;
    records.AddData(BW_Setting(BW_String("Language_str"), BW_String(languageSuffix.c_str())), -1);
    BW_CString bytes;
    BW_SettingsFormat_Encode(records, bytes);
    // Copied by length, so zero bytes in the encoded form survive.
    return bytes.data != nullptr ? std::string(bytes.data, bytes.length) : std::string();
}

// The two opposite defaults make an unknown ownLanguage pass both tests; a known one passes
// exactly one, so the result is never empty.
std::vector<std::string> PreferenceFileNames(const AddonIdentity& identity) {
    std::vector<std::string> names;
    if (identity.ownLanguage.value_or(true))
        names.push_back(identity.settingsFile + ".cfg");
    if (!identity.ownLanguage.value_or(false))
        names.push_back(std::string(kSuiteWideSettings) + ".cfg");
    return names;
}

} // namespace orva::validate
