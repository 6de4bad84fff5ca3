// The kit as the developer of another add-on of the suite gets it: installed
// with `cmake --install` (the Debian package holds the same files), moved to
// another folder, and used from there alone: find_package(OrvaKit), the
// example add-on built with it, and that add-on run beside the library
// add-on in the installed orva-host.
#include "GuideBlocks.hpp"
#include "ProgramRun.hpp"
#include "ScratchFolder.hpp"
#include "SettingsFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kSource = ORVA_SOURCE_DIR;
const std::string kExample = kSource + "/examples/hello-addon";

// Installs the build into a scratch folder and moves it elsewhere, so that
// nothing can lean on the path it was installed to.
class InstalledKit : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.IsValid());
        const std::string first = scratch / "first";
        const ProgramRun install = RunProgram(ORVA_CMAKE, {"--install", ORVA_BUILD_DIR, "--prefix", first});
        ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
        fs::rename(first, prefix);
    }
    fs::path Installed(const std::string& relative) const { return fs::path(prefix) / relative; }
    // Configures a project of the test's with only the installed kit to find.
    ProgramRun Configure(const std::string& source, const std::string& build,
                         std::vector<std::string> more = {}) const {
        std::vector<std::string> args = {"-S",
                                         source,
                                         "-B",
                                         build,
                                         "-G",
                                         ORVA_GENERATOR,
                                         "-DCMAKE_CXX_COMPILER=" ORVA_CXX_COMPILER,
                                         "-DCMAKE_PREFIX_PATH=" + prefix,
                                         "-DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF",
                                         "-DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF"};
        args.insert(args.end(), more.begin(), more.end());
        return RunProgram(ORVA_CMAKE, args);
    }

    ScratchFolder scratch;
    const std::string prefix = scratch / "moved";
};

TEST_F(InstalledKit, HoldsWhatAnAddonIsBuiltAndTestedWith) {
    for (const char* file :
         {"include/OrvaKit/kit/BW_DevKit.hpp", "include/OrvaKit/api/ACAPI.hpp",
          "include/OrvaKit/api/HostExtensions.hpp", "include/OrvaKit/api/platform/loop/RunLoop.hpp",
          ORVA_INSTALL_LIBDIR "/libbwkit.a", ORVA_INSTALL_LIBDIR "/liborva_glue.a",
          ORVA_INSTALL_LIBDIR "/liborva_runtime.so.22",
          ORVA_INSTALL_LIBDIR "/cmake/OrvaKit/OrvaKitConfig.cmake",
          ORVA_INSTALL_LIBDIR "/cmake/OrvaKit/OrvaKitConfigVersion.cmake",
          ORVA_INSTALL_LIBDIR "/cmake/OrvaKit/exports.map", "share/OrvaKit/resources/strings/kit-32711.txt",
          "share/OrvaKit/resources/records/dialog-32734.txt",
          "share/OrvaKit/resources/icons/language-ita.svg",
          ORVA_INSTALL_ADDONS_DIR "/OrvaSuiteLibrary.bundle/OrvaSuiteLibrary.so"})
        EXPECT_TRUE(fs::is_regular_file(Installed(file))) << file;
    // The kit's own headers and the host's are not an add-on's to include.
    for (const char* file :
         {"include/OrvaKit/kit/BW_AddonUpdate_State.hpp", "include/OrvaKit/kit/BW_StringScan.hpp",
          "include/OrvaKit/api/resources/ResourceReader.hpp", "include/OrvaKit/api/dg/DialogManager.hpp"})
        EXPECT_FALSE(fs::exists(Installed(file))) << file;

    // Every header a kit header includes is installed beside it or with the host API.
    const std::regex include("#include \"([^\"]+)\"");
    for (const fs::directory_entry& header : fs::directory_iterator(Installed("include/OrvaKit/kit"))) {
        const std::string text = ScratchFolder::ReadPath(header.path().string());
        for (std::sregex_iterator it(text.begin(), text.end(), include), end; it != end; ++it) {
            const std::string name = (*it)[1];
            EXPECT_TRUE(fs::exists(Installed("include/OrvaKit/kit/" + name)) ||
                        fs::exists(Installed("include/OrvaKit/api/" + name)))
                << header.path().filename() << " includes " << name;
        }
    }

    // The programs run from where they were moved to, each with its manual page.
    struct Program {
        const char* name;
        const char* summary;
    };
    const Program programs[] = {
        {"orva-host", "a headless host that loads add-on bundles and drives them"},
        {"orva-settings", "read and change the settings files of the OrvaSuite add-ons"},
        {"orva-versions", "check an OrvaSuite versions file before it is published"},
        {"orva-mkpdf", "lay out a plain-text guide as a PDF document"},
        {"orva-strings", "an OrvaSuite add-on's texts for its translators: PO and XLIFF, and back"},
        {"orva-validate", "validate OrvaSuite add-on bundles, each test in a host of its own"},
        {"orva-pictures",
         "draw every window of an OrvaSuite add-on in each of its languages and check that its texts fit"},
    };
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name);
        // Compressed, as Debian keeps manual pages.
        const std::string page =
            RunProgram(FindProgram("gzip"),
                       {"-dc", Installed(std::string("share/man/man1/") + program.name + ".1.gz").string()})
                .out;
        EXPECT_NE(page.find(".SH NAME\n" + std::string(program.name) + " \\- " + program.summary + "\n"),
                  std::string::npos)
            << page;
        EXPECT_NE(page.find(ORVA_PROJECT_VERSION), std::string::npos);
    }
    const ProgramRun version = RunProgram(Installed("bin/orva-host"), {"--version"});
    EXPECT_EQ(version.out, "orva-host " ORVA_PROJECT_VERSION "\n") << version.err;
    const ProgramRun settings = RunProgram(Installed("bin/orva-settings"), {"--help"});
    EXPECT_EQ(settings.exitCode, 0) << settings.err;

    // find_package takes the release an add-on is built for, 22.0, and no
    // other. A project with C++, as every add-on is: the package lies in the
    // multiarch folder, which CMake searches once it knows the compiler's.
    ASSERT_TRUE(scratch.Write("find/CMakeLists.txt",
                              "cmake_minimum_required(VERSION 3.20)\nproject(Find LANGUAGES CXX)\n"
                              "find_package(OrvaKit ${WANTED} CONFIG REQUIRED)\n"
                              "foreach(t bwkit glue runtime orva-host orva-validate orva-pictures)\n"
                              "  if(NOT TARGET Orva::${t})\n"
                              "    message(FATAL_ERROR \"no Orva::${t}\")\n"
                              "  endif()\n"
                              "endforeach()\n"
                              "if(NOT COMMAND orva_add_addon_bundle)\n"
                              "  message(FATAL_ERROR \"no orva_add_addon_bundle\")\n"
                              "endif()\n"));
    struct Wanted {
        const char* version;
        bool found;
    };
    for (const Wanted& wanted :
         {Wanted{"22.0", true}, Wanted{ORVA_PROJECT_VERSION, true}, Wanted{"22.0.9", false},
          Wanted{"22.1", false}, Wanted{"21.0", false}, Wanted{"23.0", false}}) {
        SCOPED_TRACE(wanted.version);
        const ProgramRun run = Configure(scratch / "find", scratch / (std::string("find-") + wanted.version),
                                         {std::string("-DWANTED=") + wanted.version});
        EXPECT_EQ(run.exitCode == 0, wanted.found) << run.out << run.err;
    }
}

TEST_F(InstalledKit, TheExampleAddonBuildsWithItAloneAndRunsBesideTheLibraryAddon) {
    const std::string build = scratch / "hello";
    const ProgramRun configure = Configure(kExample, build, {"-DCMAKE_CXX_FLAGS=-Wall -Wextra -Werror"});
    ASSERT_EQ(configure.exitCode, 0) << configure.out << configure.err;
    // The moved kit, not one installed on the machine.
    EXPECT_NE(
        ScratchFolder::ReadPath(build + "/CMakeCache.txt")
            .find("OrvaKit_DIR:PATH=" + Installed(ORVA_INSTALL_LIBDIR "/cmake/OrvaKit").string() + "\n"),
        std::string::npos);
    const ProgramRun compile = RunProgram(ORVA_CMAKE, {"--build", build});
    ASSERT_EQ(compile.exitCode, 0) << compile.out << compile.err;

    // Its bundle carries the kit's common table, dialogs and icons beside its own texts.
    const fs::path resources = fs::path(build) / "HelloAddon.bundle/Resources";
    for (const char* file :
         {"strings/int.txt", "strings/kit-32711.txt", "dialogs.txt", "icons.txt", "icons/language-rus.svg"})
        EXPECT_TRUE(fs::exists(resources / file)) << file;

    // The example's own test: its script in the kit's orva-host. The
    // greeting it saved is UTF-8, its dash one character (the source's
    // literal read with BW_String::FromUTF8).
    const ProgramRun test = RunProgram(ORVA_CTEST, {"--test-dir", build, "--output-on-failure"});
    EXPECT_EQ(test.exitCode, 0) << test.out << test.err;
    EXPECT_EQ(
        ScratchFolder::ReadPath(build + "/test-settings/Greeting.txt"),
        "Good day, Anna, from an add-on built with the OrvaSuite kit! \u2014 HelloAddon 22.0 (AC220)\n");

    // Beside the installed library add-on: each its own menu. Both register
    // list 32501; the later one goes by the next free number.
    const std::string addons = Installed(ORVA_INSTALL_ADDONS_DIR).string();
    const std::string hello = build + "/HelloAddon.bundle";
    SettingsFolder settings;
    const ProgramRun listing =
        RunProgram(Installed("bin/orva-host"), {"--addon", addons, "--addon", hello, "--list"},
                   {settings.Environment(), "ORVA_HOST_LANGUAGE=int"});
    EXPECT_EQ(listing.exitCode, 0) << listing.err;
    EXPECT_NE(listing.out.find("└─\nHelloAddon 22.0 (AC220)\n┌─ Menu 32502 “Hello”\n│    1    Say hello\n"
                               "│    2    Language…\n│    3    Check for updates…\n│    4    Settings…\n"
                               "│    5    Save the greeting…\n└─\n"),
              std::string::npos)
        << listing.out;
    EXPECT_EQ(listing.out.rfind("OrvaSuiteLibrary 22.0 (AC220)\n┌─ Menu 32501 “OrvaSuite Library”\n", 0), 0u)
        << listing.out;

    // One script on both menus. The greeting's count lives in the suite-wide
    // file, beside a key another add-on keeps there, which it leaves alone.
    ASSERT_TRUE(settings.WriteSuiteWide("$UpdateServer: http://127.0.0.1:9\n"));
    const ProgramRun both =
        RunProgram(Installed("bin/orva-host"),
                   {"--addon", addons, "--addon", hello, "--script", kExample + "/with-library.script"},
                   {settings.Environment(), "ORVA_HOST_LANGUAGE=int"});
    EXPECT_EQ(both.exitCode, 0) << both.out << both.err;
    EXPECT_NE(both.out.find("The script has finished: every step held."), std::string::npos) << both.out;
    EXPECT_EQ(settings.SuiteWide(), "$UpdateServer: http://127.0.0.1:9\n$HelloAddon_Greetings: 2\n");
    EXPECT_EQ(settings.Own(), "$AutoUpdate: 0\n");

    // The kit's validator, moved with the prefix, passes the example.
    const ProgramRun validation =
        RunProgram(Installed("bin/orva-validate"), {"--junit", scratch / "hello-validate.xml", hello});
    EXPECT_EQ(validation.exitCode, 0) << validation.out << validation.err;
    EXPECT_NE(validation.out.find("HelloAddon.bundle: 12 passed, 0 failed, 0 skipped"), std::string::npos)
        << validation.out;
    EXPECT_NE(
        ScratchFolder::ReadPath(scratch / "hello-validate.xml").find("<testsuite name=\"HelloAddon.bundle\""),
        std::string::npos);

    // The kit's picture maker, moved with the prefix, draws the example's
    // windows in every language its bundle has, each text fitting its item;
    // without --addon, the installed library add-on's.
    const ProgramRun pictures = RunProgram(Installed("bin/orva-pictures"),
                                           {"--addon", hello, "--strict", scratch / "hello-pictures"});
    EXPECT_EQ(pictures.exitCode, 0) << pictures.out << pictures.err;
    EXPECT_NE(pictures.out.find(" pictures in 7 languages, 0 findings"), std::string::npos) << pictures.out;
    for (const char* picture :
         {"ita/menu1-item1-alert.png", "rus/menu1-item2-32734.png", "int/menu1-item3-32755.png"})
        EXPECT_TRUE(fs::is_regular_file(scratch / ("hello-pictures/" + std::string(picture)))) << picture;
    // The settings window, with its input controls, in each of them.
    for (const char* language : {"ita", "int", "fra", "ger", "spa", "jap", "rus"})
        EXPECT_TRUE(fs::is_regular_file(
            scratch / ("hello-pictures/" + std::string(language) + "/menu1-item4-32520.png")))
            << language;
    const ProgramRun library =
        RunProgram(Installed("bin/orva-pictures"), {"--language", "int", scratch / "library-pictures"});
    EXPECT_EQ(library.exitCode, 0) << library.out << library.err;
    EXPECT_TRUE(fs::is_regular_file(scratch / "library-pictures/int/about-32500.png"));
}

// The first add-on of the developers' guide, made of the files the guide
// shows and nothing else, builds with warnings as errors against the kit
// alone and shows its menu in the installed host.
TEST_F(InstalledKit, TheGuidesFirstAddonBuildsFromWhatTheGuideShowsAlone) {
    const std::vector<guide::CodeBlock> blocks =
        guide::CodeBlocks(ScratchFolder::ReadPath(kSource + "/docs/ADDON-GUIDE.md"));
    std::size_t files = 0;
    for (const guide::CodeBlock& block : blocks)
        if (!block.file.empty()) {
            ASSERT_TRUE(scratch.Write("first/" + block.file, block.text)) << block.file;
            ++files;
        }
    ASSERT_GE(files, 6u);
    const std::string build = scratch / "first/build";
    const ProgramRun configure =
        Configure(scratch / "first", build, {"-DCMAKE_CXX_FLAGS=-Wall -Wextra -Werror"});
    ASSERT_EQ(configure.exitCode, 0) << configure.out << configure.err;
    const ProgramRun compile = RunProgram(ORVA_CMAKE, {"--build", build});
    ASSERT_EQ(compile.exitCode, 0) << compile.out << compile.err;

    SettingsFolder settings;
    const ProgramRun listing =
        RunProgram(Installed("bin/orva-host"), {"--addon", build + "/HelloAddon.bundle", "--list"},
                   {settings.Environment(), "ORVA_HOST_LANGUAGE=int"});
    EXPECT_EQ(listing.exitCode, 0) << listing.err;
    EXPECT_EQ(listing.out, "HelloAddon 22.0 (AC220)\n┌─ Menu 32501 “Hello”\n│    1    Say hello\n"
                           "│    2    Language…\n│    3    Check for updates…\n│    4    Settings…\n"
                           "│    5    Save the greeting…\n└─\n");
}

} // namespace
