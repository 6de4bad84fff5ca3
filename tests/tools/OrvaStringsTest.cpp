// orva-strings as translators and their tools meet it, against the library
// add-on and the example add-on: export and import with nothing changed
// leave every resource file as it was; the PO files pass gettext's checks
// and the XLIFF documents the standard's schema; a French file edited with
// gettext's own tools comes back into the add-on, which shows the new texts
// in orva-host and still passes orva-validate; what the host cannot take is
// refused with its file and line, and nothing is written; the statistics
// count as msgfmt does; the pictures tell where each text appears.
#include "ProgramRun.hpp"
#include "ScratchFolder.hpp"
#include "SettingsFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kTranslated[] = {"ita", "fra", "ger", "spa", "jap", "rus"};

// Every file below the folder, by its path in it, with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] =
                ScratchFolder::ReadPath(entry.path().string());
    return files;
}

ProgramRun Strings(const std::vector<std::string>& args) {
    return RunProgram(ORVA_STRINGS_EXE, args, {"ORVA_HOST_LANGUAGE=int", "SOURCE_DATE_EPOCH=1546300800"});
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// Export and import with nothing changed, through PO and then through
// XLIFF: every file of the resources stays as it was, byte for byte.
TEST(OrvaStrings, ExportThenImportChangesNoByteOfTheLibraryNorOfTheExample) {
    const struct {
        const char* name;
        std::string resources;
    } addons[] = {
        {"the library add-on's resources", ORVA_SOURCE_DIR "/resources"},
        {"the library add-on's bundle", ORVA_LIBRARY_BUNDLE},
        {"the example add-on's resources", ORVA_SOURCE_DIR "/examples/hello-addon/resources"},
    };
    for (const auto& addon : addons) {
        SCOPED_TRACE(addon.name);
        ScratchFolder scratch;
        fs::copy(addon.resources, scratch.FsPath() / "addon", fs::copy_options::recursive);
        const std::map<std::string, std::string> before = Snapshot(scratch.FsPath() / "addon");
        ASSERT_GE(before.size(), 7u);
        for (const char* format : {"--po", "--xliff"}) {
            SCOPED_TRACE(format);
            const std::string out = scratch / format;
            const ProgramRun exported = Strings({"export", format, out, scratch / "addon"});
            ASSERT_EQ(exported.exitCode, 0) << exported.err;
            const ProgramRun imported = Strings({"import", out, scratch / "addon"});
            ASSERT_EQ(imported.exitCode, 0) << imported.out << imported.err;
            for (const char* language : kTranslated)
                EXPECT_NE(imported.out.find(std::string(language) +
                                            (format == std::string("--po") ? ".po" : ".xlf") +
                                            ": 0 texts changed, 0 added"),
                          std::string::npos)
                    << imported.out;
            EXPECT_EQ(Snapshot(scratch.FsPath() / "addon"), before);
        }
    }
}

// gettext's checks pass on every PO file and the template; every XLIFF
// document is valid against the XLIFF 2.0 core schema, which finds a
// damaged one invalid.
TEST(OrvaStrings, ThePoFilesPassMsgfmtAndTheXliffValidatesAgainstTheStandardsSchema) {
    ScratchFolder scratch;
    const ProgramRun exported = Strings({"export", "--po", "--xliff", scratch.Path(), ORVA_LIBRARY_BUNDLE});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(exported.out,
              "orva-strings: 67 texts of OrvaSuiteLibrary in 13 files in " + scratch.Path() + "\n");
    for (const char* language : kTranslated) {
        SCOPED_TRACE(language);
        const ProgramRun check =
            RunProgram(ORVA_MSGFMT, {"--check-format", "--check-header", "--statistics", "-o", "/dev/null",
                                     scratch / (std::string(language) + ".po")});
        EXPECT_EQ(check.exitCode, 0) << check.err;
        EXPECT_EQ(check.err, "67 translated messages.\n");
        const ProgramRun valid =
            RunProgram(ORVA_XMLLINT, {"--noout", "--nonet", "--schema", ORVA_XLIFF_SCHEMA,
                                      scratch / (std::string(language) + ".xlf")});
        EXPECT_EQ(valid.exitCode, 0) << valid.err;
    }
    const ProgramRun pot =
        RunProgram(ORVA_MSGFMT, {"--check-format", "-o", "/dev/null", scratch / "OrvaSuiteLibrary.pot"});
    EXPECT_EQ(pot.exitCode, 0) << pot.err;

    std::string damaged = scratch.Read("fra.xlf");
    Replace(damaged, " srcLang=\"en\"", "");
    ASSERT_TRUE(scratch.Write("damaged.xml", damaged));
    const ProgramRun invalid = RunProgram(
        ORVA_XMLLINT, {"--noout", "--nonet", "--schema", ORVA_XLIFF_SCHEMA, scratch / "damaged.xml"});
    EXPECT_NE(invalid.exitCode, 0);
    EXPECT_NE(invalid.err.find("srcLang"), std::string::npos) << invalid.err;
}

// A translator's French file as gettext's tools leave it: merged with the
// template (msgmerge), three texts changed (msgcat), one of them marked for
// review and the file cleaned (msgattrib). Imported, the add-on shows the
// two new texts and still passes the validator; the fuzzy one is left out.
TEST(OrvaStrings, AFrenchFileEditedWithGettextsToolsShowsItsNewTextsInTheHost) {
    ScratchFolder scratch;
    const fs::path bundle = scratch.FsPath() / "AddOns/OrvaSuiteLibrary.bundle";
    fs::create_directories(bundle.parent_path());
    fs::copy(ORVA_LIBRARY_BUNDLE, bundle, fs::copy_options::recursive);
    for (const char* guide : {"01 - Libreria OrvaSuite.pdf", "02 - Libreria OrvaSuite.pdf"})
        fs::copy_file(fs::path(ORVA_LIBRARY_BUNDLE).parent_path() / guide, bundle.parent_path() / guide);
    const std::string po = scratch / "po";
    ASSERT_EQ(Strings({"export", "--po", po, bundle.string()}).exitCode, 0);

    const std::string french = po + "/fra.po";
    const ProgramRun merged = RunProgram(
        ORVA_MSGMERGE, {"--quiet", "--previous", "-o", french, french, po + "/OrvaSuiteLibrary.pot"});
    ASSERT_EQ(merged.exitCode, 0) << merged.err;
    ASSERT_TRUE(scratch.Write("edit.po", "msgid \"\"\n"
                                         "msgstr \"\"\n"
                                         "\"Language: fr\\n\"\n"
                                         "\"MIME-Version: 1.0\\n\"\n"
                                         "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                                         "\"Content-Transfer-Encoding: 8bit\\n\"\n"
                                         "\n"
                                         "msgctxt \"32510:1\"\n"
                                         "msgid \"About OrvaSuite Library…\"\n"
                                         "msgstr \"Présentation de la Bibliothèque OrvaSuite…\"\n"
                                         "\n"
                                         "msgctxt \"32530:13\"\n"
                                         "msgid \"User guide (Italian)\"\n"
                                         "msgstr \"Manuel (en italien)\"\n"
                                         "\n"
                                         "msgctxt \"32530:14\"\n"
                                         "msgid \"User guide (English)\"\n"
                                         "msgstr \"Manuel (en anglais), à revoir\"\n"));
    ASSERT_TRUE(
        scratch.Write("review.po", "msgctxt \"32530:14\"\nmsgid \"User guide (English)\"\nmsgstr \"\"\n"));
    const ProgramRun edited =
        RunProgram(ORVA_MSGCAT, {"--use-first", "-o", french, scratch / "edit.po", french});
    ASSERT_EQ(edited.exitCode, 0) << edited.err;
    const ProgramRun reviewed = RunProgram(
        ORVA_MSGATTRIB, {"--set-fuzzy", "--only-file=" + scratch / "review.po", "-o", french, french});
    ASSERT_EQ(reviewed.exitCode, 0) << reviewed.err;
    const ProgramRun cleaned =
        RunProgram(ORVA_MSGATTRIB, {"--no-obsolete", "--clear-previous", "-o", french, french});
    ASSERT_EQ(cleaned.exitCode, 0) << cleaned.err;
    ASSERT_NE(scratch.Read("po/fra.po").find("#, fuzzy\nmsgctxt \"32530:14\""), std::string::npos);

    const ProgramRun imported = Strings({"import", po, bundle.string()});
    ASSERT_EQ(imported.exitCode, 0) << imported.out << imported.err;
    EXPECT_NE(imported.out.find("fra.po: 2 texts changed, 0 added, 1 fuzzy translation left out\n"),
              std::string::npos)
        << imported.out;
    EXPECT_NE(imported.out.find("changed strings/fra.txt\n"), std::string::npos) << imported.out;

    ASSERT_TRUE(scratch.Write("french.script",
                              "menu 32502\n"
                              "expect item 1 text \"Présentation de la Bibliothèque OrvaSuite…\"\n"
                              "pick 1\n"
                              "window 32500\n"
                              "expect item 6 text \"Manuel (en italien)\"\n"
                              "expect item 7 text \"Guide de l’utilisateur (anglais)\"\n"
                              "click 1\n"
                              "expect no window 32500\n"));
    const SettingsFolder settings("$Language_str: fra\n$AutoUpdate: 0\n");
    const ProgramRun host = RunProgram(
        ORVA_HOST_EXE, {"--addon", bundle.string(), "--script", scratch / "french.script"},
        {settings.Environment(), "ORVA_HOST_LANGUAGE=fra", "ORVA_UPDATE_SERVER=http://127.0.0.1:9"});
    EXPECT_EQ(host.exitCode, 0) << host.out << host.err;

    const ProgramRun validated = RunProgram(ORVA_VALIDATE_EXE, {bundle.string()}, {"ORVA_HOST_LANGUAGE=int"});
    EXPECT_EQ(validated.exitCode, 0) << validated.out << validated.err;
}

// What the host cannot take is refused with its file, line and text, and
// then nothing is written, whatever else the files hold.
TEST(OrvaStrings, ImportRefusesWhatTheHostCannotTakeAndWritesNothing) {
    const struct {
        const char* name;
        std::string from;
        std::string to;
        std::regex refusal;
    } cases[] = {
        {"a placeholder lost", "msgstr \"Le rapport a été enregistré sous « REPORTFILE ».\"",
         "msgstr \"Le rapport a été enregistré sous « FICHIER ».\"",
         std::regex("fra\\.po:[0-9]+: 32530:40: the translation's placeholders differ from the international "
                    "text's: it has REPORTFILE, the translation FICHIER\n")},
        {"a text too long for its entry", "msgstr \"Guide de l’utilisateur (italien)\"",
         "msgstr \"" + std::string(300, 'x') + "\"",
         std::regex("fra\\.po:[0-9]+: 32530:13: the translation is too long for its entry: it is 300 UTF-16 "
                    "units long, and a string entry holds at most 255\n")},
        {"a charset that is not UTF-8", "charset=UTF-8", "charset=ISO-8859-1",
         std::regex("fra\\.po:15: the header's charset is “iso-8859-1”, and the add-on's texts are UTF-8")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        fs::copy(ORVA_SOURCE_DIR "/resources", scratch.FsPath() / "addon", fs::copy_options::recursive);
        const std::map<std::string, std::string> before = Snapshot(scratch.FsPath() / "addon");
        ASSERT_EQ(Strings({"export", "--po", scratch / "po", scratch / "addon"}).exitCode, 0);
        std::string french = scratch.Read("po/fra.po");
        // A change the import would make, beside the one it refuses.
        Replace(french, "msgstr \"Langue…\"", "msgstr \"Choix de la langue…\"");
        Replace(french, c.from, c.to);
        ASSERT_TRUE(scratch.Write("po/fra.po", french));
        const ProgramRun imported = Strings({"import", scratch / "po", scratch / "addon"});
        EXPECT_EQ(imported.exitCode, 1);
        EXPECT_TRUE(std::regex_search(imported.err, c.refusal)) << imported.err;
        EXPECT_NE(imported.err.find("orva-strings: nothing was written\n"), std::string::npos);
        EXPECT_EQ(Snapshot(scratch.FsPath() / "addon"), before);
    }
}

// The statistics of each language count as msgfmt --statistics counts the
// exported PO file; --strict fails while a language lacks a text or has a
// faulty one.
TEST(OrvaStrings, StatsCountAsMsgfmtDoesAndStrictFailsOnWhatIsMissing) {
    ScratchFolder scratch;
    fs::copy(ORVA_SOURCE_DIR "/resources", scratch.FsPath() / "addon", fs::copy_options::recursive);
    const ProgramRun complete = Strings({"stats", "--strict", scratch / "addon"});
    EXPECT_EQ(complete.exitCode, 0) << complete.out << complete.err;
    EXPECT_NE(
        complete.out.find("ger: 67 translated messages, 0 untranslated messages, 0 placeholder mismatches, 0 "
                          "over length.\n"),
        std::string::npos)
        << complete.out;

    // German without two texts, Spanish with a placeholder lost.
    std::string german = scratch.Read("addon/strings/ger.txt");
    german = std::regex_replace(german, std::regex("\n1[34] \"Benutzerhandbuch[^\n]*"), "");
    ASSERT_TRUE(scratch.Write("addon/strings/ger.txt", german));
    std::string dialogs = scratch.Read("addon/dialogs.txt");
    ASSERT_TRUE(
        scratch.Write("addon/dialogs.txt",
                      std::regex_replace(dialogs, std::regex("\n +text ger \"Angaben für[^\n]*"), "")));
    std::string spanish = scratch.Read("addon/strings/spa.txt");
    ASSERT_TRUE(scratch.Write("addon/strings/spa.txt",
                              std::regex_replace(spanish, std::regex("«REPORTFILE»|“REPORTFILE”"), "«»")));

    const ProgramRun stats = Strings({"stats", "--verbose", scratch / "addon"});
    EXPECT_EQ(stats.exitCode, 0) << stats.err;
    EXPECT_NE(
        stats.out.find("ger: 64 translated messages, 3 untranslated messages, 0 placeholder mismatches, 0 "
                       "over length.\n  ger 32530:13: untranslated\n  ger 32530:14: untranslated\n"
                       "  ger dialog:32501:9: untranslated\n"),
        std::string::npos)
        << stats.out;
    EXPECT_NE(
        stats.out.find("spa: 67 translated messages, 0 untranslated messages, 1 placeholder mismatch, 0 over "
                       "length.\n  spa 32530:40: other placeholders than the international text\n"),
        std::string::npos)
        << stats.out;
    EXPECT_EQ(Strings({"stats", "--strict", scratch / "addon"}).exitCode, 1);

    ASSERT_EQ(Strings({"export", "--po", scratch / "po", scratch / "addon"}).exitCode, 0);
    const ProgramRun msgfmt =
        RunProgram(ORVA_MSGFMT, {"--statistics", "-o", "/dev/null", scratch / "po/ger.po"});
    EXPECT_EQ(msgfmt.err, "64 translated messages, 3 untranslated messages.\n");
}

// With the pictures of orva-pictures, each text says which windows show it
// and refers to their pictures in its language.
TEST(OrvaStrings, ThePicturesTellWhereEachTextAppears) {
    ScratchFolder scratch;
    const ProgramRun pictures = RunProgram(ORVA_PICTURES_EXE, {"--language", "fra", scratch / "pictures"},
                                           {"ORVA_HOST_LANGUAGE=int"});
    ASSERT_EQ(pictures.exitCode, 0) << pictures.err;
    const ProgramRun exported = Strings({"export", "--po", "--xliff", "--pictures", scratch / "pictures",
                                         scratch / "po", ORVA_LIBRARY_BUNDLE});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const std::string po = scratch.Read("po/fra.po");
    EXPECT_NE(po.find("#. the add-on’s own texts (list 32530 + the language), entry 13\n"
                      "#. shown in window 32500 “À propos de la Bibliothèque OrvaSuite”: item 6 (button)\n"
                      "#: " +
                      scratch.Path() +
                      "/pictures/fra/about-32500.png\n"
                      "msgctxt \"32530:13\"\n"),
              std::string::npos)
        << po;
    // A dialog's own text refers to its window's picture; a message to its
    // alert's (the menus' exploration may add pictures of the same windows).
    auto entry = [&](const std::string& context) {
        const std::size_t at = po.find("msgctxt \"" + context + "\"\n");
        if (at == std::string::npos)
            return std::string();
        const std::size_t blank = po.rfind("\n\n", at);
        const std::size_t begin = blank == std::string::npos ? 0 : blank;
        return po.substr(begin, at - begin);
    };
    EXPECT_NE(entry("dialog:32501:9").find("#: " + scratch.Path() + "/pictures/fra/information-32501.png\n"),
              std::string::npos)
        << entry("dialog:32501:9");
    EXPECT_NE(entry("32530:15").find("#: " + scratch.Path() + "/pictures/fra/about-alert.png\n"),
              std::string::npos)
        << entry("32530:15");
    const std::string xliff = scratch.Read("po/fra.xlf");
    EXPECT_NE(
        xliff.find("<note category=\"picture\">" + scratch.Path() + "/pictures/fra/about-32500.png</note>"),
        std::string::npos);
    const ProgramRun noPictures =
        Strings({"export", "--po", "--pictures", scratch / "nowhere", scratch / "po", ORVA_LIBRARY_BUNDLE});
    EXPECT_EQ(noPictures.exitCode, 3);
    EXPECT_NE(noPictures.err.find("cannot read " + scratch.Path() + "/nowhere/pictures.json"),
              std::string::npos)
        << noPictures.err;
}

} // namespace
