// The Debian packages of this build as Debian's tools judge them: made by
// cpack into the test's own folder and unpacked there, never installed.
// Each part in its package, the libraries in the multiarch folder, every
// binary stripped with its symbols in the -dbgsym package, the library's
// shlibs and trigger, compressed manual pages, a copyright file and a
// changelog in each, no folder of the machine that built them anywhere, and
// lintian with no error and only the warnings the README gives reasons for.
#include "DebianPackages.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <regex>

namespace {

namespace fs = std::filesystem;
using package::PackageNames;

// Relative to the prefix, with no slash at its start: the tests build paths as "usr/" + kLibDir +
// "/...".
const std::string kLibDir = ORVA_INSTALL_LIBDIR; // lib/x86_64-linux-gnu
// The major version is part of the name, so this must stay equal to the first entry of
// PackageNames().
const std::string kRuntimePackage = "liborva-runtime" ORVA_PROJECT_MAJOR;

// Packing and unpacking happen once for the suite, and the tests only read the result. Each
// package lies under root/ and control/ in a folder named with its suffix, so a package and its
// symbols never mix.
class DebianPackages : public testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = std::make_unique<ScratchFolder>();
        // The output folder is the scratch folder's out, so the exact lists of packages checked
        // below can't pick up files from an earlier run in the build folder.
        made_ = RunProgram(ORVA_CPACK,
                           {"-B", *scratch_ / "out", "--config", ORVA_BUILD_DIR "/CPackConfig.cmake"});
        // A failure is only kept here; SetUp reports it with cpack's output for each test.
        if (made_.exitCode != 0)
            return;
        const std::string arch = package::Architecture();
        for (const std::string& name : PackageNames())
            for (const char* suffix : {".deb", ".ddeb"}) {
                const std::string file = package::PackageFile(*scratch_ / "out", name, arch, suffix);
                // Not every package has symbols, so a missing file is no failure here.
                // EachPartIsAPackageOfItsOwn compares the full lists and notices a package that
                // should be there.
                if (!fs::exists(file))
                    continue;
                const ProgramRun unpacked =
                    package::Unpack(file, Root(name + suffix), *scratch_ / ("control/" + name + suffix));
                // Only a failure overwrites the stored run, so a later package that unpacks well
                // can't hide it.
                if (unpacked.exitCode != 0)
                    made_ = unpacked;
            }
    }
    // Ends the folder object's life with the suite instead of leaving it to static destruction
    // after main.
    static void TearDownTestSuite() { scratch_.reset(); }
    // A fatal failure in SetUp keeps the test's body from running, so no test looks into folders
    // that were never filled.
    void SetUp() override { ASSERT_EQ(made_.exitCode, 0) << made_.out << made_.err; }

    static std::string Out() { return *scratch_ / "out"; }
    // Where a package's (NAME.deb) or its symbols' (NAME.ddeb) files were unpacked.
    static std::string Root(const std::string& unpacked) { return *scratch_ / ("root/" + unpacked); }
    static std::string Control(const std::string& unpacked, const std::string& file) {
        return ScratchFolder::ReadPath(*scratch_ / ("control/" + unpacked + "/" + file));
    }
    // The regular files and links of a package, relative to its root.
    static std::set<std::string> Files(const std::string& unpacked) {
        std::set<std::string> files;
        std::error_code ec;
        const std::string root = Root(unpacked);
        // With the error code a missing root gives an empty set instead of an exception.
        // is_directory follows links, so a link to a folder needs the second condition to be
        // counted.
        for (fs::recursive_directory_iterator it(root, ec), end; it != end; it.increment(ec))
            if (!it->is_directory(ec) || it->is_symlink(ec))
                files.insert(it->path().lexically_relative(root).string());
        return files;
    }
    static bool IsElf(const fs::path& file) {
        // Only position 0 can match, which makes rfind a prefix test. The literal is in two parts
        // because E is a hex digit and would otherwise be read as part of the \x escape.
        return ScratchFolder::ReadPath(file.string())
                   .rfind("\x7f"
                          "ELF",
                          0) == 0;
    }
    // -W keeps long section and note lines whole. The exit code is dropped, so a failed run shows
    // only as missing text.
    static std::string Readelf(const std::string& option, const fs::path& file) {
        return RunProgram(FindProgram("readelf"), {option, "-W", file.string()}).out;
    }

    // A pointer, so that the folder is made in SetUpTestSuite and not during static
    // initialisation.
    static std::unique_ptr<ScratchFolder> scratch_;
    // The cpack run, or the last unpacking that failed.
    static ProgramRun made_;
};

std::unique_ptr<ScratchFolder> DebianPackages::scratch_;
ProgramRun DebianPackages::made_;

TEST_F(DebianPackages, EachPartIsAPackageOfItsOwn) {
    // Three packages, the two with binaries with their symbols, nothing else.
    std::vector<std::string> debs;
    std::vector<std::string> ddebs;
    const std::string arch = package::Architecture();
    for (const std::string& name : PackageNames())
        debs.push_back(package::PackageFile(Out(), name, arch));
    for (const std::string& name : {kRuntimePackage, std::string("orva-kit")})
        ddebs.push_back(package::PackageFile(Out(), name, arch, ".ddeb"));
    // The full paths are compared, and "-" sorts before "_": orva-kit-dev_... comes before
    // orva-kit_..., unlike in PackageNames(). The symbols' list is already written in sorted
    // order.
    std::sort(debs.begin(), debs.end());
    // A .ddeb file isn't taken for a .deb: its last four characters are "ddeb", not ".deb".
    EXPECT_EQ(package::FilesEnding(Out(), ".deb"), debs);
    EXPECT_EQ(package::FilesEnding(Out(), ".ddeb"), ddebs);

    // The run-time library alone, in the multiarch folder, with the network
    // module it loads; its .so link is a development file.
    const std::set<std::string> library = Files(kRuntimePackage + ".deb");
    // Compared as a whole set, so one file too many fails as well as one missing. Files() counts
    // links, so the link named by the major version is listed beside the real file.
    EXPECT_EQ(library, (std::set<std::string>{"usr/" + kLibDir + "/liborva_runtime.so." ORVA_PROJECT_MAJOR,
                                              "usr/" + kLibDir + "/liborva_runtime.so." ORVA_PROJECT_VERSION,
                                              "usr/" + kLibDir + "/orva-runtime/liborva_net.so",
                                              "usr/share/doc/" + kRuntimePackage + "/changelog.gz",
                                              "usr/share/doc/" + kRuntimePackage + "/copyright"}));

    const std::set<std::string> development = Files("orva-kit-dev.deb");
    // Here only the listed files must be present; others may be added freely. The plain literals
    // are wrapped in std::string because the elements of a braced list in a range-for must share
    // one type.
    for (const std::string& file :
         {"usr/" + kLibDir + "/liborva_runtime.so", "usr/" + kLibDir + "/libbwkit.a",
          "usr/" + kLibDir + "/liborva_glue.a", "usr/" + kLibDir + "/cmake/OrvaKit/OrvaKitConfig.cmake",
          std::string("usr/include/OrvaKit/kit/BW_DevKit.hpp"),
          std::string("usr/include/OrvaKit/api/ACAPI.hpp"),
          std::string("usr/share/OrvaKit/resources/strings/kit-32711.txt"),
          std::string("usr/share/doc/orva-kit-dev/docs/ADDON-GUIDE.md"),
          std::string("usr/share/doc/orva-kit-dev/examples/hello-addon/CMakeLists.txt"),
          std::string("usr/share/doc/orva-kit-dev/examples/hello-addon/src/HelloEntryPoints.cpp")})
        EXPECT_EQ(development.count(file), 1u) << file;
    // Compares the text stored in the link. A bare file name resolves beside the link, so it holds
    // under any root.
    EXPECT_EQ(fs::read_symlink(Root("orva-kit-dev.deb") + "/usr/" + kLibDir + "/liborva_runtime.so"),
              "liborva_runtime.so." ORVA_PROJECT_MAJOR);

    // The programs, each with its manual page, compressed; the add-on in the host's add-ons folder.
    const std::set<std::string> programs = Files("orva-kit.deb");
    std::size_t binaries = 0;
    for (const std::string& file : programs) {
        if (file.rfind("usr/bin/", 0) == 0) {
            ++binaries;
            // "usr/bin/" has 8 characters: usr/bin/orva-host needs
            // usr/share/man/man1/orva-host.1.gz.
            const std::string page = "usr/share/man/man1/" + file.substr(8) + ".1.gz";
            EXPECT_EQ(programs.count(page), 1u) << file;
            // The content must start with gzip's two magic bytes; the .gz name alone would prove
            // nothing.
            EXPECT_EQ(ScratchFolder::ReadPath(Root("orva-kit.deb") + "/" + page).rfind("\x1f\x8b", 0), 0u)
                << page;
        }
        // Applies to all the package's files, so an uncompressed page is found wherever it lies.
        EXPECT_FALSE(file.size() > 2 && file.compare(file.size() - 2, 2, ".1") == 0) << file;
    }
    EXPECT_GE(binaries, 5u);
    EXPECT_EQ(
        programs.count("usr/" + kLibDir + "/orva-host/AddOns/OrvaSuiteLibrary.bundle/OrvaSuiteLibrary.so"),
        1u);

    // Nothing in /usr/lib itself: every library and the add-ons folder are in the multiarch folder.
    for (const std::string& name : PackageNames())
        for (const std::string& file : Files(name + ".deb")) {
            // Only the .deb roots are walked: the symbol packages rightly have their files in
            // usr/lib/debug.
            if (file.rfind("usr/lib/", 0) == 0) {
                EXPECT_EQ(file.rfind("usr/" + kLibDir + "/", 0), 0u) << name << ": " << file;
            }
        }

    // Each package's copyright (the project's licence, the fonts' of the
    // guides, the programs' header-only libraries) and its changelog.
    for (const std::string& name : PackageNames()) {
        SCOPED_TRACE(name);
        const std::string doc = Root(name + ".deb") + "/usr/share/doc/" + name;
        const std::string copyright = ScratchFolder::ReadPath(doc + "/copyright");
        // The same parts are asked of all three packages, whatever each one contains.
        for (const char* part :
             {"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/", "Files: *",
              "OrvaSuite developers", "License: bitstream-vera", "DejaVu Sans", "VL Gothic",
              "License: M+Font", "CLI11", "nlohmann/json", "License: BSL-1.0", "Boost.Beast"})
            EXPECT_NE(copyright.find(part), std::string::npos) << part;
        const ProgramRun changelog = RunProgram(FindProgram("gzip"), {"-dc", doc + "/changelog.gz"});
        // A Debian changelog opens with the source package's name, which is orva-kit for all three
        // packages.
        EXPECT_EQ(changelog.out.rfind("orva-kit (" ORVA_PROJECT_VERSION ") ", 0), 0u) << changelog.out;
    }
}

TEST_F(DebianPackages, TheLibraryDeclaresItsShlibsAndTriggerAndThePackagesDependOnIt) {
    // The fields are library name, soname version and the dependency that dpkg-shlibdeps gives to
    // packages linking the library. The whole file must be this one line.
    EXPECT_EQ(Control(kRuntimePackage + ".deb", "shlibs"), "liborva_runtime " ORVA_PROJECT_MAJOR " " +
                                                               kRuntimePackage +
                                                               " (>= " ORVA_PROJECT_VERSION ")\n");
    // The newlines on both sides demand a complete line, and one that isn't the first of the file.
    EXPECT_NE(Control(kRuntimePackage + ".deb", "triggers").find("\nactivate-noawait ldconfig\n"),
              std::string::npos);
    const std::string arch = package::Architecture();
    // The packages of one build must be installed together, so a dependency on a newer or older
    // version isn't enough.
    const std::string exact = " (= " ORVA_PROJECT_VERSION ")";
    const std::string programs = package::Field(package::PackageFile(Out(), "orva-kit", arch), "Depends");
    EXPECT_NE(programs.find(kRuntimePackage + exact), std::string::npos) << programs;
    EXPECT_NE(programs.find("fonts-dejavu-core"), std::string::npos) << programs;
    EXPECT_NE(programs.find("libcairo2"), std::string::npos) << programs; // read off the binaries
    const std::string development =
        package::Field(package::PackageFile(Out(), "orva-kit-dev", arch), "Depends");
    for (const std::string& needed : {kRuntimePackage + exact, "orva-kit" + exact})
        EXPECT_NE(development.find(needed), std::string::npos) << development;
}

TEST_F(DebianPackages, BinariesAreStrippedWithTheirSymbolsKeptApart) {
    // Splits the id as debuggers look it up: the first two digits name a folder, the rest the
    // file, so abcdef12 leads to .build-id/ab/cdef12.debug.
    const std::regex buildId("Build ID: ([0-9a-f]{2})([0-9a-f]+)");
    std::size_t checked = 0;
    for (const std::string& name : {kRuntimePackage, std::string("orva-kit")}) {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(Root(name + ".deb"), ec), end; it != end; it.increment(ec)) {
            // Links are left out so that a library is checked once, under its real name. IsElf
            // comes last because it reads the whole file.
            if (!it->is_regular_file(ec) || it->is_symlink(ec) || !IsElf(it->path()))
                continue;
            SCOPED_TRACE(it->path().string());
            ++checked;
            const std::string sections = Readelf("-S", it->path());
            EXPECT_EQ(sections.find(".debug_info"), std::string::npos);
            EXPECT_EQ(sections.find(".symtab"), std::string::npos);
            // Also guards the two checks above, which would pass on empty output from readelf.
            EXPECT_NE(sections.find(".gnu_debuglink"), std::string::npos);
            std::smatch id;
            // Must be a named string that outlives the uses of id, since the match holds iterators
            // into it.
            const std::string notes = Readelf("-n", it->path());
            ASSERT_TRUE(std::regex_search(notes, id, buildId)) << notes;
            const fs::path symbols = Root(name + ".ddeb") + "/usr/lib/debug/.build-id/" + id[1].str() + "/" +
                                     id[2].str() + ".debug";
            ASSERT_TRUE(fs::is_regular_file(symbols));
            EXPECT_NE(Readelf("-S", symbols).find(".debug_info"), std::string::npos);
        }
    }
    EXPECT_GE(checked, 7u); // the library, five programs and the add-on at least
}

TEST_F(DebianPackages, NoFileNamesTheFoldersItWasBuiltIn) {
#ifdef ORVA_SANITIZED
    GTEST_SKIP() << "a sanitizer build writes its sources' paths into its instrumentation (the sanitizers' "
                    "reports), which no prefix map changes; packages are made from the package preset";
#endif
    for (const std::string& name : PackageNames())
        for (const char* suffix : {".deb", ".ddeb"}) {
            // SetUpTestSuite made a root only for the packages it found.
            if (!fs::exists(Root(name + suffix)))
                continue;
            // A plain search of the bytes, so a path to anything below one of these folders is
            // found too.
            for (const char* folder : {ORVA_SOURCE_DIR, ORVA_BUILD_DIR})
                EXPECT_EQ(package::FilesHolding(Root(name + suffix), folder), std::vector<std::string>{})
                    << name << suffix << " names " << folder;
        }
}

TEST_F(DebianPackages, LintianFindsNoErrorAndOnlyTheWarningsTheReadmeGives) {
    const std::string lintian = FindProgram("lintian");
    ASSERT_FALSE(lintian.empty()) << "lintian is missing (scripts/install-deps installs it)";
    const package::LintianVerdict verdict = package::Lintian(package::FilesEnding(Out(), ".deb"));
    // Lintian exits with 2 when it has findings, which are judged below. Another code means that
    // the run itself failed, and its output might hold no error lines.
    EXPECT_TRUE(verdict.run.exitCode == 0 || verdict.run.exitCode == 2) << verdict.run.out << verdict.run.err;
    EXPECT_EQ(verdict.errors, std::vector<std::string>{}) << verdict.run.out;
    const std::set<std::string> listed =
        package::ReadmeLintianWarnings(ScratchFolder::ReadPath(ORVA_SOURCE_DIR "/README.md"));
    // Gives a clear message when the markers or rows are gone, instead of a puzzling difference
    // between sets below.
    EXPECT_FALSE(listed.empty()) << "the README's table of lintian warnings is missing";
    // Equal in both directions: a new warning fails, and so does a listed one that no longer
    // occurs. A row with `orva-kit` and `some-tag` becomes "orva-kit: some-tag", which is what
    // remains of lintian's "W: orva-kit: some-tag".
    EXPECT_EQ(verdict.warnings, listed) << verdict.run.out;
}

// The guide, the README and the example where the development package puts
// them: every link between them leads to a file that is there.
TEST_F(DebianPackages, TheGuidesLinksHoldWhereItIsInstalled) {
    const fs::path doc = Root("orva-kit-dev.deb") + "/usr/share/doc/orva-kit-dev";
    // The first group stops before an anchor: [r](../README.md#run-it) gives ../README.md. A link
    // to an anchor alone, such as (#gone), doesn't match, as the group needs at least one
    // character.
    const std::regex link(R"(\]\(([^)#\s]+)(#[^)]*)?\))");
    std::size_t links = 0;
    for (const char* page : {"README.md", "docs/ADDON-GUIDE.md", "docs/RESOURCES.md"}) {
        SCOPED_TRACE(page);
        const std::string text = ScratchFolder::ReadPath((doc / page).string());
        ASSERT_FALSE(text.empty());
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
            const std::string target = (*it)[1];
            // Addresses on the web are neither tested nor counted.
            if (target.find("://") != std::string::npos)
                continue;
            ++links;
            // Resolved from the page's own folder: ../README.md in docs/ADDON-GUIDE.md leads to
            // the README one level up.
            EXPECT_TRUE(fs::exists((doc / page).parent_path() / target)) << target;
        }
    }
    // Without a minimum the test would pass if the pattern stopped matching.
    EXPECT_GE(links, 5u);
}

} // namespace
