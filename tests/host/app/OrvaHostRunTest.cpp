// orva-host run as a user runs it without a terminal: the menu it lists,
// its command line, and how it fails.
#include "OrvaHostRun.hpp"
#include "ScratchFolder.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Builds the whole text the host prints for a menu, so tests can compare output exactly. checked
// is the 1-based number of the marked item, and 0 marks none because numbering starts at 1. With
// checked 4, the fourth row reads "│    4  ✓ Automatic update check", while the others have four
// spaces in place of the mark, so the texts stay aligned.
std::string Listing(const std::string& heading, const std::vector<std::string>& items, int checked) {
    std::string out = "OrvaSuiteLibrary 22.0 (AC220)\n┌─ " + heading + "\n";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += "│    " + std::to_string(i + 1) + (static_cast<int>(i + 1) == checked ? "  ✓ " : "    ") +
               items[i] + "\n";
    return out + "└─\n";
}

// The menu in international English, in menu order. The fourth entry is the one that carries a
// check mark, which is why callers pass 4 or 0 to Listing.
const std::vector<std::string> kEnglishItems = {"About OrvaSuite Library…", "Language…", "Check for updates…",
                                                "Automatic update check", "Information…"};

// Listing the menu reads the settings; it makes no settings folder where
// the user has none, wherever the folder would be.
TEST(OrvaHostRunTest, ListingMakesNoSettingsFolder) {
    // One folder serves all three cases. That works because each case looks for a different
    // subfolder, and the test expects none of them to be made.
    ScratchFolder home;
    const struct {
        // In the initializers below, / binds tighter than +, so the path is joined first and then
        // appended to the variable's name. The empty entries blank out the places that come
        // earlier in the search, so each case reaches the next one: the host's own variable, then
        // XDG_CONFIG_HOME, then .config under HOME.
        std::vector<std::string> env;
        const char* folder;
    } cases[] = {
        {{"ORVA_SETTINGS_DIR=" + home / "settings"}, "settings"},
        {{"ORVA_SETTINGS_DIR=", "XDG_CONFIG_HOME=" + home / "config"}, "config"},
        {{"ORVA_SETTINGS_DIR=", "XDG_CONFIG_HOME=", "HOME=" + home.Path()}, ".config"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        // RunProgram is called directly, since RunHost would add the settings folder of a
        // SettingsFolder and so decide the very thing this test varies.
        std::vector<std::string> env = c.env;
        env.push_back("ORVA_HOST_LANGUAGE=int");
        const ProgramRun run = RunProgram(ORVA_HOST_EXE, {"--list"}, env);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // With nothing stored, the automatic check counts as on, hence the mark on item 4.
        EXPECT_EQ(run.out, Listing("Menu 32501 “OrvaSuite Library”", kEnglishItems, 4));
        EXPECT_FALSE(home.Exists(c.folder));
    }
}

// Without ORVA_HOST_LANGUAGE the host speaks the system's language for
// messages, as desktop programs do: LC_ALL, else LC_MESSAGES, else LANG
// (an empty one counts as unset); a language the suite lacks, and the C
// locale, give international English.
TEST(OrvaHostRunTest, TheHostsLanguageFollowsTheLocaleWhenNoneIsChosen) {
    // The locale values vary in form on purpose: with territory and encoding, with a modifier
    // (it_IT@euro), or the bare language (es). In each of them the language code at the front
    // decides, so de_AT gives the same German as de_DE would. Portuguese stands for a language the
    // suite lacks.
    const struct {
        const char* hostLanguage;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* said;
    } cases[] = {
        {"", "", "", "fr_FR.UTF-8", "--bogus n’est pas une option d’orva-host"},
        {"", "", "ru_RU.UTF-8", "de_DE.UTF-8", "--bogus — не параметр orva-host"},
        {"", "ja_JP.UTF-8", "ru_RU.UTF-8", "de_DE.UTF-8", "--bogus は orva-host のオプションではありません"},
        {"", "", "", "it_IT@euro", "--bogus non è un’opzione di orva-host"},
        {"", "", "", "es", "--bogus no es una opción de orva-host"},
        {"", "", "", "de_AT.ISO-8859-1", "--bogus ist keine Option von orva-host"},
        {"", "", "", "pt_BR.UTF-8", "--bogus is not an option of orva-host"},
        {"", "", "", "C.UTF-8", "--bogus is not an option of orva-host"},
        {"", "", "", "", "--bogus is not an option of orva-host"},
        // The host's own variable wins.
        {"spa", "fr_FR.UTF-8", "", "", "--bogus no es una opción de orva-host"},
    };
    // An unknown option is a quick way to hear the host speak: it is refused with a translated
    // sentence and exit code 2, with no menu or script involved.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hostLanguage) + "|" + c.lcAll + "|" + c.lcMessages + "|" + c.lang);
        // All four variables are passed in every run, the empty ones too, so a locale already set
        // on the machine that runs the tests cannot decide the result.
        const ProgramRun run =
            RunProgram(ORVA_HOST_EXE, {"--bogus"},
                       {std::string("ORVA_HOST_LANGUAGE=") + c.hostLanguage, std::string("LC_ALL=") + c.lcAll,
                        std::string("LC_MESSAGES=") + c.lcMessages, std::string("LANG=") + c.lang});
        EXPECT_EQ(run.exitCode, 2);
        // rfind with position 0 can match at the very start and nowhere else, so this is a "starts
        // with" check. The rest of the sentence, after the part in the table, is not compared.
        EXPECT_EQ(run.err.rfind(std::string("orva-host: ") + c.said, 0), 0u) << run.err;
    }
}

// The add-on's language comes from the stored settings and the host's from its environment, so the
// two can differ in one run. The add-on supplies the menu's title and items; the host supplies the
// word for "menu" and the quotation marks around the title.
TEST(OrvaHostRunTest, WithoutATerminalListsTheMenuInTheStoredLanguageWithItsCheckMark) {
    struct Case {
        const char* name;
        // The settings text written before the run; an empty one stands for a user with no stored
        // settings.
        const char* stored;
        std::vector<std::string> args;
        const char* hostLanguage;
        std::string out;
    };
    // The last case shows the two languages side by side: Italian quotation marks from the host
    // around an English title and English items from the add-on. Cases with empty args show that,
    // without a terminal, the host lists the menu just as --list does.
    const Case cases[] = {
        {"nothing stored", "", {}, "int", Listing("Menu 32501 “OrvaSuite Library”", kEnglishItems, 4)},
        {"the built add-on named",
         "",
         {"--list", "--addon", ORVA_ADDON_BUNDLE},
         "int",
         Listing("Menu 32501 “OrvaSuite Library”", kEnglishItems, 4)},
        {"automatic check off",
         "$AutoUpdate: 0\n",
         {"--list"},
         "int",
         Listing("Menu 32501 “OrvaSuite Library”", kEnglishItems, 0)},
        {"a number that leaves the mark as the menu has it",
         "$AutoUpdate: 2\n",
         {},
         "int",
         Listing("Menu 32501 “OrvaSuite Library”", kEnglishItems, 0)},
        {"German add-on, German host",
         "$Language_str: ger\n",
         {},
         "ger",
         Listing("Menü 32503 „OrvaSuite-Bibliothek“",
                 {"Über die OrvaSuite-Bibliothek…", "Sprache…", "Nach Updates suchen…",
                  "Automatische Update-Suche", "Informationen für den Support…"},
                 4)},
        {"Japanese add-on, Italian host",
         "$Language_str: jap\n",
         {},
         "ita",
         // This add-on declares no extra language: it falls back to international English.
         Listing("Menu 32501 «OrvaSuite Library»", kEnglishItems, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case keeps one case's settings from reaching the next. For an
        // empty text, Own() is expected to give "<missing>" after the run, so a settings file
        // created by a mere listing would fail the test.
        SettingsFolder settings(c.stored);
        const ProgramRun run = RunHost(settings, c.args, c.hostLanguage);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
        // Listing changes nothing.
        EXPECT_EQ(settings.Own(), *c.stored ? c.stored : "<missing>");
    }
}

// Each bundle fails at a later stage or in another way: no folder, a file that is no module, a
// module without the entry point, and a module with its end missing. All must give exit code 1,
// nothing on standard output and a single line of error.
TEST(OrvaHostRunTest, ABundleThatCannotBeUsedGivesOneErrorLine) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // A bundle is a folder NAME.bundle that holds NAME.so, so the two names have to agree here for
    // the host to get as far as loading the file.
    folder.Write("Text.bundle/Text.so", "not a module\n");
    const fs::path text = folder.FsPath() / "Text.bundle";
    const fs::path plain = folder.FsPath() / "Plain.bundle";
    // copy_file does not create the folder it copies into, so the bundle's folder has to exist
    // first.
    fs::create_directories(plain);
    fs::copy_file(ORVA_NO_EXPORTS_MODULE, plain / "Plain.so");
    struct Case {
        std::string bundle;
        std::string error;
    };
    // The add-on's module cut inside its loadable parts, as an interrupted
    // copy leaves it: the dynamic loader would die of SIGBUS (exit 135).
    const fs::path cut = folder.FsPath() / "Cut.bundle";
    {
        std::ifstream in(fs::path(ORVA_ADDON_BUNDLE) / "OrvaSuiteLibrary.so", std::ios::binary);
        // The extra parentheses around the first iterator keep the compiler from reading this line
        // as the declaration of a function.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The expected message below repeats this number. The built module has to be longer than
        // 50000 bytes: resize would pad a shorter one with zeros instead of cutting it.
        bytes.resize(50000);
        folder.Write("Cut.bundle/Cut.so", bytes);
    }
    const Case cases[] = {
        {(folder.FsPath() / "Missing.bundle").string(), "no add-on bundle at"},
        {text.string(), "cannot load"},
        {plain.string(), "does not export GetExportedFuncAddrs"},
        {cut.string(), "is cut short (50000 bytes, its loadable parts need "},
    };
    SettingsFolder settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundle);
        const ProgramRun run = RunHost(settings, {"--addon", c.bundle});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("orva-host: ", 0), 0u) << run.err;
        // A part of the message is enough here, because the rest holds paths, sizes or the
        // system's own wording.
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        // Exactly one newline means that the reason, wherever it came from, did not spread over
        // several lines.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

// The loader's own words are the host's, like the reader's inside them.
TEST(OrvaHostRunTest, ABundleThatCannotBeUsedIsToldInTheHostsLanguage) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // A plain file with a bundle's name, so the name alone does not make it pass for a bundle.
    folder.Write("File.bundle", "x");
    // A folder without the .bundle ending is taken as a folder of add-ons, and this one holds
    // none.
    fs::create_directories(folder.FsPath() / "Empty");
    const fs::path faulty = folder.FsPath() / "OrvaSuiteLibrary.bundle";
    fs::create_directories(faulty);
    // The module is the real one, so the resources written next are the one thing wrong with this
    // bundle.
    fs::copy_file(fs::path(ORVA_ADDON_BUNDLE) / "OrvaSuiteLibrary.so", faulty / "OrvaSuiteLibrary.so");
    // The quotation mark on the second line is not closed, which is why the expected messages
    // point to int.txt:2.
    folder.Write("OrvaSuiteLibrary.bundle/Resources/strings/int.txt", "list 32501\n1 \"unterminated\n");
    const std::string missing = (folder.FsPath() / "Missing.bundle").string();
    const std::string file = (folder.FsPath() / "File.bundle").string();
    const std::string empty = (folder.FsPath() / "Empty").string();
    struct Case {
        const char* language;
        std::string bundle;
        std::string line;
    };
    // The faulty-resources cases join two messages, the loader's sentence and the reader's reason
    // inside it. Both have to be in the host's language, so a half-translated line would fail.
    const Case cases[] = {
        {"ita", missing, "nessun bundle di add-on in «" + missing + "»"},
        {"jap", missing, "「" + missing + "」にアドオンのバンドルがありません"},
        {"ita", file,
         "«" + file + "» non è un bundle di add-on (una cartella NOME.bundle che contiene NOME.so)"},
        {"jap", file,
         "「" + file + "」はアドオンのバンドル（NAME.so を収めた NAME.bundle フォルダー）ではありません"},
        {"ita", empty,
         "la cartella degli add-on «" + empty +
             "» non contiene alcun bundle di add-on (una cartella NOME.bundle)"},
        {"ita", faulty.string(),
         "le risorse di " + faulty.string() +
             " sono difettose: strings/int.txt:2: attese le virgolette di chiusura, trovata la fine della "
             "riga"},
        {"jap", faulty.string(),
         faulty.string() + " のリソースに誤りがあります: strings/int.txt:2: "
                           "閉じる引用符が必要ですが、行の終わりがありました"},
    };
    SettingsFolder settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.bundle);
        const ProgramRun run = RunHost(settings, {"--addon", c.bundle}, c.language);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        // The whole error output is compared, including its single closing newline, so text added
        // before or after the sentence fails too.
        EXPECT_EQ(run.err, "orva-host: " + c.line + "\n");
    }
}

// The trace add-on crashes at the place named by ORVA_TEST_CRASH. The host has to outlive the
// crash: it still prints its own line and exits with 1, where a process killed by the signal could
// do neither.
TEST(OrvaHostRunTest, AnAddonThatCrashesIsNamedInOneLine) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // Listing the menu runs no command, so the crash inside a command needs a script that picks an
    // item.
    ASSERT_TRUE(folder.Write("pick.script", "menu 100\npick 1\nquit\n"));
    struct Case {
        const char* where; // ORVA_TEST_CRASH
        std::vector<std::string> args;
        std::string line;
    };
    const std::vector<std::string> list = {"--addon", ORVA_TRACE_BUNDLE, "--list"};
    // The wording tells the stages apart: "while it was being loaded" for the load itself, and the
    // last command's name once a command has been run. A crash in Initialize has neither.
    const Case cases[] = {
        {"load", list, "orva-host: TraceAddon crashed while it was being loaded (signal SIGSEGV)\n"},
        {"Initialize", list, "orva-host: TraceAddon crashed (signal SIGSEGV)\n"},
        {"command",
         {"--addon", ORVA_TRACE_BUNDLE, "--script", (folder.FsPath() / "pick.script").string()},
         "orva-host: TraceAddon crashed (signal SIGSEGV); the last command was “Only item”\n"},
    };
    SettingsFolder settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const ProgramRun run = RunHost(settings, c.args, "int", {std::string("ORVA_TEST_CRASH=") + c.where});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, c.line);
    }
    // In the host's language.
    const ProgramRun run = RunHost(settings, list, "ger", {"ORVA_TEST_CRASH=Initialize"});
    // The signal's name stays as it is in German; the sentence around it is translated.
    EXPECT_EQ(run.err, "orva-host: TraceAddon ist abgestürzt (Signal SIGSEGV)\n");
}

// Runs that only inform the user exit with 0 and write to standard output; refused command lines
// exit with 2 and write one sentence to standard error.
TEST(OrvaHostRunTest, CommandLine) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        // Only the beginning is compared, so the longer help text can change without touching this
        // table; an empty value means that nothing may be printed.
        std::string outStart;
        std::string err; // the whole of it
    };
    // An option's value may be missing because the line ends there or because it is empty, as with
    // --script "", and both get the same answer. For the port, 65536 is the first number above the
    // range and http is no number at all. Options that exclude each other are refused in either
    // order.
    const Case cases[] = {
        {{"--version"}, 0, "orva-host 22.0.4\n", ""},
        {{"--help"},
         0,
         "usage: orva-host [--addon PATH]... [--project FILE] [--fresh] [--details] [--interactive | --list "
         "| --script FILE | --web [--port N] [--open]]\n",
         ""},
        {{"--bogus"},
         2,
         "",
         "orva-host: --bogus is not an option of orva-host; orva-host --help lists them.\n"},
        {{"list"}, 2, "", "orva-host: list is not an option of orva-host; orva-host --help lists them.\n"},
        {{"--addon"}, 2, "", "orva-host: The option --addon needs a value: --addon PATH.\n"},
        {{"--script", ""}, 2, "", "orva-host: The option --script needs a value: --script FILE.\n"},
        {{"--project"}, 2, "", "orva-host: The option --project needs a value: --project FILE.\n"},
        {{"--project", "a", "--project", "b"},
         2,
         "",
         "orva-host: The option --project is given more than once.\n"},
        {{"--list", "--list"}, 2, "", "orva-host: The option --list is given more than once.\n"},
        {{"--fresh", "--list", "--fresh"}, 2, "", "orva-host: The option --fresh is given more than once.\n"},
        {{"--list", "--script", "s"},
         2,
         "",
         "orva-host: Only one of --interactive, --list, --script and --web can be given.\n"},
        {{"--web", "--list"},
         2,
         "",
         "orva-host: Only one of --interactive, --list, --script and --web can be given.\n"},
        {{"--port", "8000"}, 2, "", "orva-host: --port goes with --web only\n"},
        {{"--list", "--open"}, 2, "", "orva-host: --open goes with --web only\n"},
        {{"--web", "--port"}, 2, "", "orva-host: The option --port needs a value: --port N.\n"},
        {{"--web", "--port", "http"}, 2, "", "orva-host: --port takes a number from 0 to 65535, not http\n"},
        {{"--web", "--port", "65536"},
         2,
         "",
         "orva-host: --port takes a number from 0 to 65535, not 65536\n"},
        {{"--list", "--help"}, 2, "", "orva-host: --help is given on its own, without other options.\n"},
    };
    SettingsFolder settings;
    for (const Case& c : cases) {
        // The label reads args[0], so every case needs at least one argument; the second is added
        // when there is one.
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        const ProgramRun run = RunHost(settings, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out.rfind(c.outStart, 0), 0u) << run.out;
        // Each text starts with the empty string, so the check above would pass whatever was
        // printed. Cases that expect no output need this exact comparison.
        if (c.outStart.empty()) {
            EXPECT_EQ(run.out, "");
        }
        EXPECT_EQ(run.err, c.err);
    }
}

// The page's server listens before any add-on starts: a port that is taken
// is told at once, and no add-on is started for nothing.
TEST(OrvaHostRunTest, AWebPortThatIsTakenIsToldBeforeAnyAddonStarts) {
    // The test takes a port itself and holds it while the host runs, so the clash does not depend
    // on what else is running on the machine.
    const int taken = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(taken, 0);
    // The braces set the whole structure to zero, the port included. Binding to port 0 lets the
    // system choose a free one, so tests that run at the same time do not collide.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Listening makes the port truly taken; a socket that is merely bound can, with address reuse,
    // still let another one bind to the same port.
    ASSERT_EQ(::listen(taken, 1), 0);
    socklen_t length = sizeof address;
    // The system chose the port at bind, so it has to be asked for the number.
    ASSERT_EQ(::getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // The port is stored in network byte order. Without ntohs, 40000 (0x9C40) would read as 16540
    // (0x409C) on a little-endian machine, and the host would be sent to a port that is not the
    // taken one.
    const std::string port = std::to_string(ntohs(address.sin_port));
    SettingsFolder settings;
    // The listening socket must stay open until this call returns; closing it earlier would free
    // the port and let the server start.
    const ProgramRun run = RunHost(settings, {"--web", "--port", port});
    ::close(taken);
    EXPECT_EQ(run.exitCode, 6);
    EXPECT_EQ(run.out, "") << "no add-on was started";
    // The text after the colon and space is the reason for the failure and is not compared.
    EXPECT_EQ(run.err.rfind("orva-host: The page’s server cannot listen on 127.0.0.1:" + port + ": ", 0), 0u)
        << run.err;
}

TEST(OrvaHostRunTest, TheHelpNamesEveryOptionInEveryLanguage) {
    SettingsFolder settings;
    // The seven languages the host speaks; a new one has to be added here to be covered.
    for (const char* language : {"ita", "int", "fra", "ger", "spa", "jap", "rus"}) {
        SCOPED_TRACE(language);
        const ProgramRun run = RunHost(settings, {"--help"}, language);
        EXPECT_EQ(run.exitCode, 0);
        // Options and the words for their values, such as PATH and FILE, are the same in every
        // language, so one list serves all of them.
        for (const char* option :
             {"--addon PATH", "--project FILE", "--fresh", "--details", "--interactive", "--list",
              "--script FILE", "--web", "--port N", "--open", "--help", "--version"})
            EXPECT_NE(run.out.find(option), std::string::npos) << option;
        // Every variable the host reads, each on a line of its own.
        for (const char* variable :
             {"ORVA_SETTINGS_DIR", "ORVA_UPDATE_SERVER", "ORVA_WEB_SITE", "ORVA_OPENER", "ORVA_PROJECT",
              "ORVA_HOST_LANGUAGE", "ORVA_TEXT_ENCODING", "ORVA_TEXT_SIMD"})
            EXPECT_NE(run.out.find(std::string("\n  ") + variable + " "), std::string::npos) << variable;
    }
}

// A project comes from --project or from ORVA_PROJECT, and the option wins when both are given. A
// description that cannot be used ends the run with exit code 5 before any menu is listed, which
// the empty output shows.
TEST(OrvaHostRunTest, OpensTheProjectOfADescriptionBeforeTheAddon) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // Writing a file into it makes Library a folder that exists, which a library has to be. The
    // descriptions name it by a relative path and lie beside it.
    folder.Write("Library/Chair.gsm", "");
    folder.Write("good.txt", "project \"House.pln\"\nlibrary \"Library\"\n");
    folder.Write("bad.txt", "library \"Library\"\nlibrary \"Nowhere\"\n");
    const std::string good = (folder.FsPath() / "good.txt").string();
    const std::string bad = (folder.FsPath() / "bad.txt").string();
    const std::string missing = (folder.FsPath() / "missing.txt").string();
    // The length is given because a string built from the literal alone would stop at the zero
    // byte. The text takes 20 bytes and the zero is the 21st.
    folder.Write("binary.txt", std::string("project \"House.pln\"\n\0", 21));
    const std::string binary = (folder.FsPath() / "binary.txt").string();
    const std::string listing = Listing("Menu 32501 “OrvaSuite Library”", kEnglishItems, 4);
    struct Case {
        std::vector<std::string> args;
        std::string environment; // ORVA_PROJECT, "" for none
        int exitCode;
        std::string out;
        std::string err;
    } cases[] = {
        {{"--project", good}, "", 0, listing, ""},
        {{}, good, 0, listing, ""},
        {{"--project", good}, bad, 0, listing, ""}, // the option wins
        {{"--project", bad},
         "",
         5,
         "",
         "orva-host: " + bad + ":2: Nowhere is not a folder: a library is a folder that exists\n"},
        {{},
         bad,
         5,
         "",
         "orva-host: " + bad + ":2: Nowhere is not a folder: a library is a folder that exists\n"},
        {{"--project", missing},
         "",
         5,
         "",
         "orva-host: The project description " + missing + " cannot be read.\n"},
        {{"--project", folder.Path()},
         "",
         5,
         "",
         "orva-host: " + folder.Path() + " is a folder; a project description is a text file.\n"},
        {{},
         "/dev/zero",
         5,
         "",
         "orva-host: The project description /dev/zero is larger than 1 MiB and is not read; a description "
         "is a "
         "small text file.\n"},
        {{"--project", binary},
         "",
         5,
         "",
         "orva-host: The project description " + binary + " is not a text file: it holds a zero byte.\n"},
    };
    // The cases do not change the settings, so they can share one folder.
    SettingsFolder settings;
    for (const Case& c : cases) {
        // args[1] is the value after --project, so a case with arguments needs at least two of
        // them.
        SCOPED_TRACE((c.args.empty() ? std::string("-") : c.args[1]) + " / " + c.environment);
        std::vector<std::string> environment = {settings.Environment(), "ORVA_HOST_LANGUAGE=int"};
        // For "" the variable is left out altogether rather than passed empty.
        if (!c.environment.empty())
            environment.push_back("ORVA_PROJECT=" + c.environment);
        std::vector<std::string> args = c.args;
        // With --list, a project that opens ends in the plain menu listing, which gives the good
        // cases a fixed output to compare.
        args.push_back("--list");
        const ProgramRun run = RunProgram(ORVA_HOST_EXE, args, environment);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
}

// A script that cannot be a script is refused before the add-on starts, and
// one as long as a file can be is not read whole.
TEST(OrvaHostRunTest, AScriptThatIsNoSmallTextFileIsRefused) {
    ScratchFolder folder;
    // The length keeps the zero byte and what follows it: 11 bytes up to the newline, the zero,
    // then the 7 of the last step, 19 in all.
    ASSERT_TRUE(folder.Write("binary.script", std::string("menu 32501\n\0pick 4\n", 19)));
    // One byte too long: 1048571 number signs and the 6 bytes of the ending make 1048577, while 1
    // MiB is 1048576.
    ASSERT_TRUE(folder.Write("big.script", std::string((1u << 20) - 5, '#') + "\nquit\n"));
    // 1 MiB exactly, in comment lines the line reader takes: 1023 of 1 KiB,
    // then one of 1 KiB that ends in the last step.
    std::string limit;
    // Each round adds 1023 signs and a newline, 1024 bytes, so the loop gives 1023 KiB and leaves
    // exactly 1 KiB for the end.
    for (int i = 0; i < 1023; ++i)
        limit += std::string(1023, '#') + "\n";
    // The last 1 KiB is 1019 signs, a newline and the 4 letters of quit. The final step has no
    // newline after it and must still be carried out.
    ASSERT_TRUE(folder.Write("limit.script", limit + std::string(1019, '#') + "\nquit"));
    struct Case {
        std::string script;
        int exitCode;
        std::string err;
    } cases[] = {
        {folder.Path(), 3, "orva-host: " + folder.Path() + " is a folder; a script is a text file.\n"},
        {"/dev/zero", 3,
         "orva-host: The script /dev/zero is larger than 1 MiB and is not read; a script is a small text "
         "file.\n"},
        {folder / "big.script", 3,
         "orva-host: The script " + (folder / "big.script") +
             " is larger than 1 MiB and is not read; a script is a small text file.\n"},
        {folder / "binary.script", 3,
         "orva-host: The script " + (folder / "binary.script") +
             " is not a text file: it holds a zero byte.\n"},
        // Exactly 1 MiB is still read.
        {folder / "limit.script", 0, ""},
    };
    SettingsFolder settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const ProgramRun run = RunHost(settings, {"--script", c.script});
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err, c.err);
        // The script at the limit does start the add-on and may print, so the check for empty
        // output is for refused scripts alone.
        if (c.exitCode != 0) {
            EXPECT_EQ(run.out, "");
        }
    }
}

// A menu command that the add-on answers with an error fails the script at
// its pick, and an add-on that does not end cleanly is told after whatever
// failed before, which keeps its exit code.
TEST(OrvaHostRunTest, ACommandErrorFailsTheScriptAndFreeDataDoesNotHideAFailure) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.Write("pick.script", "menu 100\npick 1\nexpect items 1\n"));
    ASSERT_TRUE(folder.Write("wrong.script", "menu 100\nexpect items 2\n"));
    const std::string pick = folder / "pick.script";
    const std::string wrong = folder / "wrong.script";
    // Two cases share this line: alone when the script went well, and after the script's own error
    // when it did not.
    const std::string freeDataFailed = "orva-host: Trace add-on: FreeData failed (error -7100).\n";
    struct Case {
        const char* failing; // ORVA_TEST_FAIL
        std::string script;
        int exitCode;
        std::string err;
    } cases[] = {
        {"", pick, 0, ""},
        {"MenuCommand", pick, 4,
         "orva-host: " + pick +
             ":2: the step could not be done: The add-on answered item 1 of the menu “Trace” with error "
             "-7100.\n"},
        {"FreeData", pick, 1, freeDataFailed},
        {"FreeData", wrong, 4,
         "orva-host: " + wrong + ":2: expected the number of menu items to be 2, but it is 1\n" +
             freeDataFailed},
    };
    SettingsFolder settings;
    // When FreeData fails after a good script, the exit code is 1. After a failed script the code
    // stays 4 and both messages appear, the script's first, so the cause is not hidden by what
    // followed from the add-on's end.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.failing) + " " + c.script);
        // An empty ORVA_TEST_FAIL asks for no failure, so the first case shows that the same
        // script passes when the add-on behaves.
        const ProgramRun run = RunHost(settings, {"--addon", ORVA_TRACE_BUNDLE, "--script", c.script}, "int",
                                       {std::string("ORVA_TEST_FAIL=") + c.failing});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        EXPECT_EQ(run.err, c.err);
    }
}

} // namespace
