// The kit and the add-on against the host application's API: the list in
// host/api/HostApplicationAPI.txt, the headers, and the names kit/ and Src/
// use outside #if ORVA_HOST_EXTENSIONS. The real tree holds; an extension call
// put back without its guard, and a list or header that drifts, are found.
#include "HostApiNames.hpp"
#include "ScratchFolder.hpp"
#include "TmuxTerminal.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using OrvaTest::CheckHostApiNames;
using OrvaTest::NameUse;
using OrvaTest::UnguardedUses;

// Checks the names that code uses against the host application's API, on the real source tree, on
// real files stripped of their guards, and on small trees written for one fault each.
// CheckHostApiNames does the whole check and reports problems as lines of text, which the tests
// match by a part that includes the file and line. UnguardedUses and DeclaredNames, which work on
// one text and on one header, have tests of their own. The HostApiNames fixture supplies ctags and
// a scratch folder; the HostApiUses cases need neither.
const fs::path kSource = ORVA_SOURCE_DIR;

// Debian's universal-ctags, whichever ctags the alternatives name.
std::string Ctags() {
    // An empty path means that the program was not found. The plain ctags is then the fallback,
    // and when that is missing too the fixture's SetUp fails with a message.
    const std::string universal = FindProgram("ctags-universal");
    return universal.empty() ? FindProgram("ctags") : universal;
}

// The number of the first line of text that holds part; 0 when none does.
int LineOf(const std::string& text, const std::string& part) {
    const std::size_t at = text.find(part);
    if (at == std::string::npos)
        return 0;
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

// Looks for a part of a problem, so that callers can leave out whatever stands before or after the
// words they care about.
bool Mentions(const std::vector<std::string>& problems, const std::string& part) {
    for (const std::string& problem : problems)
        if (problem.find(part) != std::string::npos)
            return true;
    return false;
}

// The text with its #if ORVA_HOST_EXTENSIONS branches kept and their #else
// branches dropped, as the code was before the extensions were guarded.
std::string WithoutGuards(const std::string& text) {
    // Directives are recognised only as whole lines, exactly as spelled here, and nesting is not
    // counted: the first #endif after the switch ends the branch. The files given to it must keep
    // their guards in that form.
    std::istringstream lines(text);
    std::string line;
    std::string out;
    enum { Outside, Kept, Dropped } state = Outside;
    while (std::getline(lines, line)) {
        if (line == "#if ORVA_HOST_EXTENSIONS") {
            state = Kept;
            continue;
        }
        // Only an #else that belongs to the switch is taken out. One met outside it falls through
        // to the copying below, so other conditionals stay intact.
        if (state != Outside && line == "#else") {
            state = Dropped;
            continue;
        }
        if (state != Outside && line == "#endif") {
            state = Outside;
            continue;
        }
        if (state != Dropped)
            out += line + "\n";
    }
    return out;
}

class HostApiNames : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test's body from running, so the tests may rely on both
    // ctags and the folder.
    void SetUp() override {
        ASSERT_FALSE(ctags.empty()) << "universal-ctags is not installed (scripts/install-deps installs it)";
        ASSERT_TRUE(scratch.IsValid());
    }

    const std::string ctags = Ctags();
    ScratchFolder scratch;
};

TEST_F(HostApiNames, TheKitAndTheAddonHoldToTheHostApplicationsApi) {
    // The first folder holds the list and the headers, the folders in braces the code whose uses
    // are held against them.
    const std::vector<std::string> problems =
        CheckHostApiNames(ctags, kSource / "host/api", {kSource / "kit", kSource / "Src"});
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// The files that use the extensions today, with their guards taken away.
TEST_F(HostApiNames, AnExtensionPutBackWithoutItsGuardIsFound) {
    const struct {
        const char* file;
        const char* use; // the line that uses the extension
        const char* name;
    } cases[] = {
        {"kit/BW_Language.cpp", "ACAPI_Resource_SetLanguage(", "ACAPI_Resource_SetLanguage"},
        {"kit/BW_Dlg_Language.cpp", "return DGGetDialogResourceId(", "DGGetDialogResourceId"},
        {"Src/MenuTexts.cpp", "ACAPI_Interface(APIInterface_SetMenuTitleID", "APIInterface_SetMenuTitleID"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path original = kSource / c.file;
        const std::string guarded = ScratchFolder::ReadPath(original.string());
        const std::string bare = WithoutGuards(guarded);
        // Equal texts would mean that the file has no guard to take away, and the case would prove
        // nothing.
        ASSERT_NE(bare, guarded);
        // The line is looked up in the stripped text, since each directive taken out moves the
        // code after it up by one line.
        const int line = LineOf(bare, c.use);
        const int include = LineOf(bare, "#include \"HostExtensions.hpp\"");
        ASSERT_NE(line, 0);
        ASSERT_NE(include, 0);
        // The file keeps its place under kit/ or Src/ in the scratch folder, because the reported
        // path begins with that folder's name.
        const std::string folder = fs::path(c.file).parent_path().string();
        ASSERT_TRUE(scratch.Write(c.file, bare));

        // The stripped copy is checked against the real list and headers, so the case follows the
        // API as it stands.
        const std::vector<std::string> problems =
            CheckHostApiNames(ctags, kSource / "host/api", {fs::path(scratch.Path()) / folder});
        const std::string where = std::string(c.file) + ":" + std::to_string(line) + ": uses " + c.name +
                                  ", a host extension (HostExtensions.hpp), outside #if ORVA_HOST_EXTENSIONS";
        EXPECT_TRUE(Mentions(problems, where)) << where << "\n" << Joined(problems);
        const std::string included =
            std::string(c.file) + ":" + std::to_string(include) +
            ": includes the host extensions' header, outside #if ORVA_HOST_EXTENSIONS";
        EXPECT_TRUE(Mentions(problems, included)) << included << "\n" << Joined(problems);

        // Guarded again, it passes.
        ASSERT_TRUE(scratch.Write(c.file, guarded));
        EXPECT_TRUE(
            CheckHostApiNames(ctags, kSource / "host/api", {fs::path(scratch.Path()) / folder}).empty());
        // Two cases share the folder kit/; without this the later one would scan the earlier one's
        // file as well.
        fs::remove_all(fs::path(scratch.Path()) / folder);
    }
}

// The expected uses are compared as an ordered list, so a name used twice on one line has to
// appear twice.
struct UseCase {
    const char* name;
    std::string text;
    std::vector<std::pair<int, std::string>> uses; // line, name
};

// GoogleTest finds this overload by the argument's type and prints a failing case by its name
// instead of its raw bytes.
void PrintTo(const UseCase& c, std::ostream* os) {
    *os << c.name;
}

class HostApiUses : public testing::TestWithParam<UseCase> {};

const UseCase kUseCases[] = {
    {"a plain call", "void f() {\n    Ext();\n}\n", {{2, "Ext"}}},
    {"under the switch", "#if ORVA_HOST_EXTENSIONS\nExt();\n#endif\nExt();\n", {{4, "Ext"}}},
    {"the #else of the switch is the build without it",
     "#if ORVA_HOST_EXTENSIONS\nExt();\n#else\nExt();\n#endif\n",
     {{4, "Ext"}}},
    {"#if !SWITCH: its #else and #elif are the build with it",
     "#if !ORVA_HOST_EXTENSIONS\nExt();\n#elif X\nExt();\n#else\nExt();\n#endif\n",
     {{2, "Ext"}}},
    {"spaced directives and conditions", "  #  if  ORVA_HOST_EXTENSIONS // on\nExt();\n  #  endif\n", {}},
    {"other conditions guard nothing",
     "#ifdef ORVA_HOST_EXTENSIONS\nExt();\n#endif\n#if defined(X)\nExt();\n#endif\n#if ORVA_HOST_EXTENSIONS "
     "&& X\nExt();\n#"
     "endif\n",
     {{2, "Ext"}, {5, "Ext"}, {8, "Ext"}}},
    {"nested under the switch",
     "#if ORVA_HOST_EXTENSIONS\n#ifdef Y\nExt();\n#else\nExt();\n#endif\nExt();\n#endif\n",
     {}},
    {"comments and literals are no uses",
     "// Ext();\n/* Ext();\n Ext(); */ Ext();\nconst char* a = \"Ext()\";\nchar b = 'E';\n"
     "const char* c = R\"x(Ext() \"still\"\n)x\"; Ext();\nconst char* d = u8\"Ext\"; long e = 1'000'000;\n",
     {{3, "Ext"}, {7, "Ext"}}},
    {"a member of something else is no use", "a.Ext();\np->Ext();\nThing::Ext();\n", {}},
    {"a qualified name by its longest known part",
     "DG::Dialog::Kind k = DG::Dialog::Save;\nDG::Other o;\n::DG::Dialog d;\n",
     {{1, "DG::Dialog"}, {1, "DG::Dialog"}, {3, "DG::Dialog"}}},
    {"a macro's body, its lines continued",
     "#define CALL(x) \\\n    Ext(x)\nCALL(1);\n#if ORVA_HOST_EXTENSIONS\n#define OK Ext()\n#endif\n",
     {{1, "Ext"}}},
    {"the extensions' header included",
     "#include \"HostExtensions.hpp\"\n#include <api/HostExtensions.hpp>\n#include \"MyHostExtensions.hpp\"\n"
     "#if ORVA_HOST_EXTENSIONS\n#include \"HostExtensions.hpp\"\n#endif\n",
     {{1, "HostExtensions.hpp"}, {2, "HostExtensions.hpp"}}},
    {"a longer name is another name", "ExtMore(); MoreExt(); Ext_2();\n", {}},
};

TEST_P(HostApiUses, AreTheUsesABuildWithoutTheExtensionsCompiles) {
    const UseCase& c = GetParam();
    std::vector<std::pair<int, std::string>> found;
    // The known names hold a plain one, a qualified one and the extensions' header, which is found
    // in #include lines.
    for (const NameUse& use : UnguardedUses(c.text, {"Ext", "DG::Dialog", "HostExtensions.hpp"}))
        found.emplace_back(use.line, use.name);
    EXPECT_EQ(found, c.uses) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Texts, HostApiUses, testing::ValuesIn(kUseCases),
                         [](const testing::TestParamInfo<UseCase>& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so “a
                             // plain call” becomes a_plain_call. Two cases must not become equal
                             // this way, as GoogleTest requires distinct names. The cast matters
                             // because isalnum is undefined for a negative char.
                             for (const char* p = info.param.name; *p != '\0'; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) != 0 ? *p : '_';
                             return name;
                         });

TEST_F(HostApiNames, TheHeadersNamesAreWhatTheCodeSpells) {
    // The header mixes names that code can spell on their own with some that it cannot. Member,
    // Inner and field belong to a class or struct and are left out. KindA comes out as N::KindA,
    // without its enum, because an unscoped enumerator is visible in the enclosing namespace. The
    // extern "C" block adds no qualifier to Entry.
    ASSERT_TRUE(scratch.Write("Names.hpp",
                              "namespace N {\n"
                              "class C {\npublic:\n    void Member();\n    enum { Inner = 1 };\n};\n"
                              "void Free();\nenum Kind { KindA };\n}\n"
                              "typedef enum : int { Plain = 0 } PlainKind;\n"
                              "struct Record { int field; };\n"
                              "constexpr int kValue = 1;\n"
                              "typedef short (*CallBack)(short);\n"
                              "extern \"C\" {\nint Entry(void);\n}\n"));
    std::set<std::string> names;
    std::string error;
    ASSERT_TRUE(OrvaTest::DeclaredNames(ctags, scratch / "Names.hpp", names, error)) << error;
    EXPECT_EQ(names, (std::set<std::string>{"N::C", "N::Free", "N::Kind", "N::KindA", "Plain", "PlainKind",
                                            "Record", "kValue", "CallBack", "Entry"}));
}

// A small host/api of the test's own, with one fault at a time.
TEST_F(HostApiNames, AListThatDriftsFromItsHeadersIsFound) {
    const std::string own = "void HostCall();\nvoid Spare();\n";
    const std::string list = "[Own.hpp]\nHostCall\n-Spare\n[Base.hpp] outside\n";
    const std::string extensions = "void ExtCall();\n";
    const struct {
        const char* fault;
        std::string list, own, base, extensions, kit;
        const char* problem; // a part of the one problem reported
    } cases[] = {
        {"none", list, own, "", extensions, "void f() { HostCall(); }\n", nullptr},
        {"a name the list lacks", list, own + "void NewCall();\n", "", extensions, "",
         "host/api/Own.hpp:1: declares NewCall, which the list (HostApplicationAPI.txt) does not name"},
        {"a name no header declares", list + "[Own2.hpp]\n", own, "", extensions, "",
         "HostApplicationAPI.txt:5: Own2.hpp is no header of host/api"},
        {"a listed name gone", "[Own.hpp]\nHostCall\n-Spare\nGone\n[Base.hpp] outside\n", own, "", extensions,
         "", "HostApplicationAPI.txt:4: Own.hpp declares no Gone"},
        {"a header the list does not name", "[Own.hpp]\nHostCall\n-Spare\n", own, "", extensions, "",
         "host/api/Base.hpp:1: a header that the list (HostApplicationAPI.txt) does not name"},
        {"an extension in the list", list + "[HostExtensions.hpp]\n", own, "", extensions, "",
         "HostApplicationAPI.txt:5: HostExtensions.hpp is orva-host's extensions"},
        {"a header of the host application that includes the extensions", list, own,
         "#include \"HostExtensions.hpp\"\n", extensions, "",
         "host/api/Base.hpp:1: includes HostExtensions.hpp, on which no header"},
        {"a name twice", "[Own.hpp]\nHostCall\n-Spare\nHostCall\n[Base.hpp] outside\n", own, "", extensions,
         "", "HostApplicationAPI.txt:4: HostCall is listed twice"},
        {"a name before any header", "Stray\n" + list, own, "", extensions, "",
         "HostApplicationAPI.txt:1: Stray follows no header of the host application's API"},
        {"a name the add-on does not use", list, own, "", extensions, "int x = (Spare(), 0);\n",
         "kit/Addon.cpp:1: uses Spare, marked in the list (HostApplicationAPI.txt) as not for add-ons"},
        {"an extension unguarded", list, own, "", extensions, "void f() {\n    ExtCall();\n}\n",
         "kit/Addon.cpp:2: uses ExtCall, a host extension (HostExtensions.hpp)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // Both folders are removed first, so that a case sees only the files written for it.
        fs::remove_all(scratch.FsPath() / "api");
        fs::remove_all(scratch.FsPath() / "kit");
        ASSERT_TRUE(scratch.Write("api/HostApplicationAPI.txt", c.list));
        ASSERT_TRUE(scratch.Write("api/Own.hpp", c.own));
        ASSERT_TRUE(scratch.Write("api/Base.hpp", c.base));
        ASSERT_TRUE(scratch.Write("api/HostExtensions.hpp", c.extensions));
        ASSERT_TRUE(scratch.Write("kit/Addon.cpp", c.kit));
        const std::vector<std::string> problems =
            CheckHostApiNames(ctags, scratch.FsPath() / "api", {scratch.FsPath() / "kit"});
        if (c.problem == nullptr) {
            EXPECT_TRUE(problems.empty()) << Joined(problems);
        } else {
            // Exactly one problem is allowed, so a fault may not draw further reports after it.
            // The assertion also keeps the index below in range.
            ASSERT_EQ(problems.size(), 1u) << Joined(problems);
            EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        }
    }
}

} // namespace
