/*
 * Starts an add-on again and again, language by language, and has the picture book record what it
 * shows. Run prepares a scratch folder with a copy of the bundle and a home, and a loopback update
 * server; for each language it plays the scripted parts, if the add-on is the library, and then
 * explores the menus. RunPart and Explore each make a settings folder, point the environment at it
 * through PointAt and only then let the add-on start. Environment, host language and Screen belong
 * to the whole process, so the runs must follow one another and never overlap.
 */
#include "PictureTour.hpp"

#include "AddonSession.hpp"
#include "BundleFacts.hpp"
#include "HostMenuBar.hpp"
#include "MenuExploration.hpp"
#include "PictureUser.hpp"
#include "Project.hpp"
#include "dg/DialogManager.hpp"
#include "resources/HostLanguage.hpp"
#include "screen/Screen.hpp"
#include "screen/Script.hpp"
#include "screen/ScriptUser.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

// The tour's files, built into the program (cmake/EmbedFile.cmake).
#define ORVA_TOUR_FILE(symbol)                                                                               \
    extern const unsigned char symbol[];                                                                     \
    extern const std::size_t symbol##Size;
// Each use declares two symbols, so kTourAbout comes with kTourAboutSize; the embedding has to
// define both under exactly these names.
ORVA_TOUR_FILE(kTourAbout)
ORVA_TOUR_FILE(kTourLanguage)
ORVA_TOUR_FILE(kTourInformation)
ORVA_TOUR_FILE(kTourUpdateResult)
ORVA_TOUR_FILE(kTourUpdateChecking)
ORVA_TOUR_FILE(kTourUpdateFailure)
ORVA_TOUR_FILE(kTourVersionsUpToDate)
ORVA_TOUR_FILE(kTourVersionsUpdateAvailable)
#undef ORVA_TOUR_FILE

namespace orva::pictures {

namespace {

namespace fs = std::filesystem;
using Outcome = LoopbackUpdateServer::Outcome;

constexpr GSResModule kResModule = 1;
// The add-on's own settings file, which holds its language preference.
constexpr const char kOwnSettingsFile[] = "OrvaSuiteLibrary_220.cfg";

// The size is passed along because the bytes need not end in a zero and may hold one.
std::string Embedded(const unsigned char* bytes, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(bytes), size);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the sought text
    // is not replaced again. The sought text must not be empty, as an empty one is found at every
    // position.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A settings file in its stored form: the records with the two 4-bit
// halves of every byte exchanged (kit/BW_SettingsFormat.hpp).
bool WriteSettings(const std::string& path, std::string records) {
    // The letter A, 0x41, is stored as 0x14, and the same exchange turns it back. The unsigned
    // copy keeps the right shift from dragging in a sign bit.
    for (char& c : records) {
        const unsigned char byte = static_cast<unsigned char>(c);
        c = static_cast<char>(((byte & 0x0F) << 4) | (byte >> 4));
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << records;
    out.close();
    return static_cast<bool>(out);
}

// Where the add-on started next keeps its settings and finds its servers,
// and the language of the host's own words.
void PointAt(const fs::path& settings, const LoopbackUpdateServer& server, const std::string& scratch,
             int language) {
    ::setenv("ORVA_SETTINGS_DIR", settings.c_str(), 1);
    ::setenv("ORVA_UPDATE_SERVER", server.Base().c_str(), 1);
    ::setenv("ORVA_WEB_SITE", server.Base().c_str(), 1);
    ::setenv("ORVA_PICTURES_FOLDER", scratch.c_str(), 1);
    // This is state of the process, not of the add-on's environment; Run notes the language in
    // force before its first part and puts it back at the end.
    SetHostLanguage(language);
}

// The home folder the pictures show for the tour's own.
constexpr const char kNeutralHome[] = "/home/user";

// An environment variable set for as long as the object lives.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        // The old value is copied before the new one is set, since setenv may invalidate what
        // getenv returned. The name is kept as a pointer only, so it has to outlive the object, as
        // a literal does.
        const char* old = std::getenv(name);
        if (old != nullptr)
            old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        // A variable that was not there before is removed rather than left empty, since a reader
        // can tell the two apart.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Requests to the loopback server must not go to a proxy.
void KeepProxiesAway() {
    // Both spellings are removed, since programs differ in which one they read.
    for (const char* name :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        ::unsetenv(name);
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);
}

} // namespace

const std::vector<TourPart>& LibraryTour() {
    // Built at the first call and shared from then on. One script can serve two parts: the update
    // result is played once with the server answering that all is up to date and once with an
    // update on offer.
    static const std::vector<TourPart> parts = {
        {"about", Outcome::UpToDate, Embedded(kTourAbout, kTourAboutSize)},
        {"language", Outcome::UpToDate, Embedded(kTourLanguage, kTourLanguageSize)},
        {"update-checking", Outcome::Checking, Embedded(kTourUpdateChecking, kTourUpdateCheckingSize)},
        {"update-up-to-date", Outcome::UpToDate, Embedded(kTourUpdateResult, kTourUpdateResultSize)},
        {"update-available", Outcome::UpdateAvailable, Embedded(kTourUpdateResult, kTourUpdateResultSize)},
        {"update-failure", Outcome::Failure, Embedded(kTourUpdateFailure, kTourUpdateFailureSize)},
        {"information", Outcome::UpToDate, Embedded(kTourInformation, kTourInformationSize)},
    };
    return parts;
}

bool PictureTour::Run(const std::vector<int>& languages, std::string& error) {
    std::error_code ec;
    // A path such as "out/Lib.bundle/" has no file name after its last slash, so its parent,
    // "out/Lib.bundle", is taken. The copy below needs that last name.
    const fs::path source = fs::path(bundle_).lexically_normal();
    const fs::path bundleFolder = source.has_filename() ? source : source.parent_path();
    if (!fs::is_directory(bundleFolder, ec)) {
        error = "there is no add-on bundle at " + bundle_;
        return false;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/orva-pictures-XXXXXX";
    // On success mkdtemp writes the folder's real name over the six X in place, so pattern holds a
    // usable path only after this call.
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a scratch folder in " + fs::path(pattern).parent_path().string();
        return false;
    }
    const fs::path scratch = pattern;
    // A copy without the guides beside it: its About window cannot open them.
    const fs::path bundle = scratch / bundleFolder.filename();
    fs::copy(bundleFolder, bundle, fs::copy_options::recursive, ec);
    // From here on a failure is kept in ok instead of returned at once, so that the end of the
    // method is reached, where the host language is put back and the scratch folder removed.
    bool ok = !ec;
    if (!ok)
        error = "cannot copy the bundle " + bundleFolder.string() + ": " + ec.message();

    LoopbackUpdateServer server;
    if (ok && !server.Failed().empty()) {
        error = server.Failed();
        ok = false;
    }
    const validate::BundleFacts facts = validate::DescribeBundle(bundle.string());
    const validate::VersionsFiles versions = validate::VersionsFilesFor(facts.identity);
    KeepProxiesAway();
    // The save dialog opens on the documents folder of a home of the tour's
    // own, drawn as a neutral /home/user/Documents: the same on every machine.
    const fs::path home = scratch / "home";
    fs::create_directories(home / "Documents", ec);
    // Both objects live to the end of the method, so each start of the add-on below sees the
    // tour's home, and the caller's values return afterwards.
    const ScopedVariable homeVariable("HOME", home.string());
    const ScopedVariable configVariable("XDG_CONFIG_HOME", (home / ".config").string());
    book_.ShowHomeAs(home.string(), kNeutralHome);
    const int hostLanguage = HostLanguage();
    for (int language : languages) {
        // Other add-ons go straight to the exploration, which needs no script.
        if (facts.identity.name == kLibraryAddonName) {
            // Set again for every language, because the exploration that closed the round before
            // left its own versions files on the server.
            server.SetVersionsFile(Outcome::UpToDate,
                                   Embedded(kTourVersionsUpToDate, kTourVersionsUpToDateSize));
            server.SetVersionsFile(Outcome::UpdateAvailable,
                                   Embedded(kTourVersionsUpdateAvailable, kTourVersionsUpdateAvailableSize));
            for (const TourPart& part : LibraryTour()) {
                if (!ok)
                    break;
                server.SetOutcome(part.outcome);
                ok = RunPart(part, language, bundle.string(), scratch.string(), server, error);
            }
        }
        if (!ok)
            break;
        // As the validator's server answers its checks: the add-on's own
        // release offered, then none newer, then 404.
        server.SetVersionsFile(Outcome::UpToDate, versions.upToDate);
        server.SetVersionsFile(Outcome::UpdateAvailable, versions.updateAvailable);
        server.SetOutcomes({Outcome::UpdateAvailable, Outcome::UpToDate, Outcome::NotFound});
        ok = Explore(language, bundle.string(), scratch.string(), server, error);
    }
    SetHostLanguage(hostLanguage);
    // An error in removing the folder is passed over, so that it does not change the answer about
    // the pictures.
    fs::remove_all(scratch, ec);
    return ok;
}

bool PictureTour::RunPart(const TourPart& part, int language, const std::string& bundle,
                          const std::string& scratch, const LoopbackUpdateServer& server,
                          std::string& error) {
    const std::string suffix = LanguageSuffix(language);
    const std::string where = part.name + " (" + suffix + "): ";
    // One folder for each language and part, such as "ita-about", so that nothing an earlier part
    // stored shows in this one.
    const fs::path settings = fs::path(scratch) / "settings" / (suffix + "-" + part.name);
    std::error_code ec;
    fs::create_directories(settings, ec);
    // The add-on takes its language from this file, so it must be written before Start. For "ita"
    // the first record is "$Language_str: ita", before the halves of its bytes are exchanged.
    if (!WriteSettings((settings / kOwnSettingsFile).string(),
                       "$Language_str: " + suffix + "\n$AutoUpdate: 0\n")) {
        error = where + "cannot write the settings in " + settings.string();
        return false;
    }
    PointAt(settings, server, scratch, language);

    MenuRegistry menus;
    Project project;
    std::unique_ptr<AddonSession> session =
        AddonSession::Start(bundle, APIAppl_Host, kResModule, menus, error, &project);
    if (session == nullptr) {
        // The bare reason from Start is kept and the part and language are set before it, as in
        // "about (ita): " and then the reason.
        error = where + error;
        return false;
    }
    addonName_ = session->Name().ToUTF8();
    HostMenuBar bar(menus);
    const std::vector<screen::MenuView> shown = bar.Menus();
    if (shown.empty()) {
        error = where + "the add-on has no menu";
        return false;
    }
    // The menu the add-on registered: that of its language, or of the one it
    // falls back to.
    screen::Script script;
    // The menu's number is known only once the add-on has registered it, so the script is
    // completed and parsed anew in each run.
    const std::string text = Replaced(part.script, "@MENU@", std::to_string(shown.front().number));
    if (!screen::Script::Parse(text, "tour/" + part.name + ".script", script, error)) {
        error = where + error;
        return false;
    }
    // Begun before the screen is served, so that the script's first picture already falls in this
    // part and language.
    book_.Begin(part.name, suffix);

    std::ostringstream transcript;
    screen::ScriptUser player(std::move(script), transcript);
    PictureUser user(player, book_);
    screen::Screen& screen = screen::Screen::Get();
    // The screen is one object for the whole process and is given pointers to locals of this
    // method. They are taken back before the session ends and before any return below, so that it
    // is not left pointing at a bar or a user that is gone.
    screen.SetMenuBar(&bar);
    screen.SetUser(&user);
    const bool quit = screen.Serve();
    screen.SetUser(nullptr);
    screen.SetMenuBar(nullptr);
    const GSErrCode freeData = session->End();

    // By now the session has ended whatever the script did. A script that failed or did not quit
    // is reported first, with its transcript; the answer of FreeData is looked at only when the
    // script went through.
    if (player.Failed() || !quit) {
        error = where + (player.Failed() ? player.Failure() : "the script did not end with quit") +
                "\nWhat the script saw:\n" + transcript.str();
        return false;
    }
    if (freeData != NoError) {
        error = where + "the add-on's FreeData answered " + std::to_string(freeData);
        return false;
    }
    return true;
}

bool PictureTour::Explore(int language, const std::string& bundle, const std::string& scratch,
                          const LoopbackUpdateServer& server, std::string& error) {
    const std::string suffix = LanguageSuffix(language);
    ExplorationPlace place;
    place.bundle = bundle;
    place.language = language;
    place.settings = (fs::path(scratch) / "settings" / (suffix + "-menus")).string();
    place.saved = (fs::path(scratch) / "saved" / suffix).string();
    std::error_code ec;
    // For a folder that is there already create_directories gives false, which counts as a failure
    // here, as the exploration needs empty folders. A language may therefore stand only once in
    // the list given to Run.
    for (const std::string& folder : {place.settings, place.saved})
        if (!fs::create_directories(folder, ec) || ec) {
            error = "the menus (" + suffix + "): cannot make " + folder;
            return false;
        }
    // Has to come before ExploreMenus, which writes the preference into place.settings and starts
    // the add-on, but does not set the environment itself.
    PointAt(place.settings, server, scratch, language);
    ExplorationResult result;
    if (!ExploreMenus(place, book_, result, error)) {
        error = "the menus (" + suffix + "): " + error;
        return false;
    }
    addonName_ = result.addonName;
    // Gathered over all the languages of a run, so the lines of one are added behind those of the
    // one before.
    met_.insert(met_.end(), result.met.begin(), result.met.end());
    return true;
}

} // namespace orva::pictures
