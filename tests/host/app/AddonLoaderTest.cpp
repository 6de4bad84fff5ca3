// orva-host's loader and add-on session: bundles that cannot be loaded, the
// order of the entry points, and the built OrvaSuiteLibrary bundle itself.
#include "AddonSession.hpp"
#include "CrashReport.hpp"
#include "ScopedUpdateServer.hpp"
#include "ScratchFolder.hpp"
#include "platform/loop/RunLoop.hpp"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Loads add-on bundles through AddonModule and AddonSession and checks what is refused, what runs
// and in which order, and what remains afterwards. The fault tests build a bundle in a scratch
// folder, start it, and expect no session and an error of a single line. The session tests start
// the trace add-on and the built one with a MenuRegistry that Start fills and the end of the
// session empties. The crash report is asked for its line directly, without a crash, and the built
// module's exports are read through the dynamic loader itself.
constexpr GSResModule kResModule = 1;

// A bundle folder NAME.bundle in `folder` whose module is a copy of `module`.
fs::path BundleWith(const ScratchFolder& folder, const std::string& name, const fs::path& module) {
    // The folder and the module take the same name because the loader looks for NAME.so inside
    // NAME.bundle.
    const fs::path bundle = folder.FsPath() / (name + ".bundle");
    fs::create_directories(bundle);
    fs::copy_file(module, bundle / (name + ".so"));
    return bundle;
}

const fs::path kBuiltModule = fs::path(ORVA_ADDON_BUNDLE) / "OrvaSuiteLibrary.so";

// A bundle is made by a function and not stored as a path, because the folder it goes into exists
// only while its test runs.
struct LoadFault {
    const char* name;
    std::function<fs::path(const ScratchFolder&)> make;
    std::string error; // a part of the message
};

void PrintTo(const LoadFault& c, std::ostream* os) {
    *os << c.name;
}

const LoadFault kLoadFaults[] = {
    {"Missing", [](const ScratchFolder& t) { return t.FsPath() / "Nothing.bundle"; }, "no add-on bundle at"},
    {"PlainFile",
     [](const ScratchFolder& t) {
         t.Write("File.bundle", "x");
         return t.FsPath() / "File.bundle";
     },
     "is not an add-on bundle"},
    {"FolderNotABundle",
     [](const ScratchFolder& t) {
         fs::create_directories(t.FsPath() / "Folder");
         // The module is a good one, so only the folder's missing .bundle ending can be the reason
         // for the refusal.
         fs::copy_file(kBuiltModule, t.FsPath() / "Folder" / "Folder.so");
         return t.FsPath() / "Folder";
     },
     "is not an add-on bundle"},
    {"NoModule",
     [](const ScratchFolder& t) {
         fs::create_directories(t.FsPath() / "Empty.bundle");
         return t.FsPath() / "Empty.bundle";
     },
     "has no module Empty.so"},
    {"NotAModule",
     [](const ScratchFolder& t) {
         t.Write("Text.bundle/Text.so", "just text\n");
         return t.FsPath() / "Text.bundle";
     },
     "cannot load"},
    {"NoExports", [](const ScratchFolder& t) { return BundleWith(t, "Plain", ORVA_NO_EXPORTS_MODULE); },
     "is not an add-on: it does not export GetExportedFuncAddrs"},
    {"ShortEntryTable",
     [](const ScratchFolder& t) { return BundleWith(t, "Short", ORVA_SHORT_TABLE_MODULE); },
     "its entry table is missing or too short"},
    {"EntryPointMissing",
     [](const ScratchFolder& t) { return BundleWith(t, "Null", ORVA_NULL_ENTRY_MODULE); },
     "its entry table lacks an entry point"},
    {"FaultyResources",
     [](const ScratchFolder& t) {
         const fs::path bundle = BundleWith(t, "OrvaSuiteLibrary", kBuiltModule);
         t.Write("OrvaSuiteLibrary.bundle/Resources/strings/int.txt", "list 32501\n1 \"unterminated\n");
         return bundle;
     },
     "are faulty: strings/int.txt:2: expected a closing quote, found the end of the line"},
};

class AddonLoadFault : public testing::TestWithParam<LoadFault> {};

TEST_P(AddonLoadFault, GivesOneClearLine) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const fs::path bundle = GetParam().make(folder);
    orva::MenuRegistry menus;
    std::string error;
    EXPECT_EQ(orva::AddonSession::Start(bundle.string(), APIAppl_Host, kResModule, menus, error), nullptr);
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // The registry is passed in by the caller and outlives the failed start, so a menu left in it
    // would belong to no session.
    EXPECT_TRUE(menus.Menus().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, AddonLoadFault, testing::ValuesIn(kLoadFaults),
                         [](const testing::TestParamInfo<LoadFault>& info) { return info.param.name; });

// --- damaged module files, refused before the dynamic loader maps them ----------

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A bundle whose module holds the given bytes.
fs::path BundleOfBytes(const ScratchFolder& folder, const std::string& name, const std::string& bytes) {
    EXPECT_TRUE(folder.Write(name + ".bundle/" + name + ".so", bytes));
    return folder.FsPath() / (name + ".bundle");
}

// Starts a bundle that must be refused and returns the message for the caller to examine. A bundle
// that starts after all, or a message with a line break, fails the test here.
std::string StartError(const fs::path& bundle) {
    orva::MenuRegistry menus;
    std::string error;
    EXPECT_EQ(orva::AddonSession::Start(bundle.string(), APIAppl_Host, kResModule, menus, error), nullptr);
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    return error;
}

// The dynamic loader died of SIGBUS on every one of these (the whole test
// program with it).
TEST(DamagedModuleTest, ACutModuleIsRefusedWithOneLine) {
    const std::string whole = ReadBytes(kBuiltModule);
    // The largest cut below is 138000 bytes. With a smaller module substr would return the whole
    // file, and that case would no longer be a cut.
    ASSERT_GT(whole.size(), 138000u);
    ScratchFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // The size is part of the bundle's name, such as Cut1000, so the cuts do not overwrite one
    // another in the shared folder.
    for (std::size_t size : {1000u, 4096u, 10000u, 40000u, 65536u, 100000u, 138000u}) {
        SCOPED_TRACE(size);
        const std::string error =
            StartError(BundleOfBytes(folder, "Cut" + std::to_string(size), whole.substr(0, size)));
        EXPECT_NE(error.find("cannot load"), std::string::npos) << error;
        EXPECT_NE(error.find("is cut short (" + std::to_string(size) + " bytes"), std::string::npos) << error;
    }
    // Cut inside its header, an ELF file is still one that was cut.
    EXPECT_NE(StartError(BundleOfBytes(folder, "Header", whole.substr(0, 20))).find("cut short"),
              std::string::npos);
}

TEST(DamagedModuleTest, AFileThatIsNoModuleOfThisMachineIsRefused) {
    const std::string whole = ReadBytes(kBuiltModule);
    // The changes below write into the ELF header in place, so the file must be longer than that
    // header.
    ASSERT_GT(whole.size(), sizeof(ElfW(Ehdr)));
    struct Case {
        const char* name;
        std::function<void(std::string&)> change;
    };
    // Each change touches a single field of an otherwise good module, so that field alone decides
    // the refusal. The fields are written with memcpy at their offsets, since the bytes of a
    // string need not be aligned for them.
    const Case cases[] = {
        {"NotElf", [](std::string& b) { b[1] = 'X'; }},
        {"OtherClass", [](std::string& b) { b[EI_CLASS] = ELFCLASS32; }},
        {"OtherByteOrder", [](std::string& b) { b[EI_DATA] = ELFDATA2MSB; }},
        {"AProgram",
         [](std::string& b) {
             // An add-on is a shared object, which the header marks as ET_DYN; ET_EXEC marks a
             // program with fixed addresses.
             const ElfW(Half) type = ET_EXEC;
             std::memcpy(&b[offsetof(ElfW(Ehdr), e_type)], &type, sizeof type);
         }},
        {"OtherMachine",
         [](std::string& b) {
             const ElfW(Half) machine = EM_S390;
             std::memcpy(&b[offsetof(ElfW(Ehdr), e_machine)], &machine, sizeof machine);
         }},
        {"NoProgramHeaders",
         [](std::string& b) {
             // Without program headers the file describes no segment to load.
             const ElfW(Half) none = 0;
             std::memcpy(&b[offsetof(ElfW(Ehdr), e_phnum)], &none, sizeof none);
         }},
        {"ProgramHeadersPastTheEnd",
         [](std::string& b) {
             // The table is said to begin at the file's size, which is one past its last byte, so
             // even its first entry lies outside.
             const ElfW(Off) far = b.size();
             std::memcpy(&b[offsetof(ElfW(Ehdr), e_phoff)], &far, sizeof far);
         }},
    };
    ScratchFolder folder;
    ASSERT_TRUE(folder.IsValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps an earlier change from adding to the next one.
        std::string bytes = whole;
        c.change(bytes);
        const std::string error = StartError(BundleOfBytes(folder, c.name, bytes));
        EXPECT_NE(error.find("cannot load"), std::string::npos) << error;
        // Either wording will do: a header that points past the end can be read as a damaged
        // module or as a file cut short.
        EXPECT_TRUE(error.find("is not a module for this machine") != std::string::npos ||
                    error.find("is cut short") != std::string::npos)
            << error;
    }
}

TEST(DamagedModuleTest, AModuleWithoutWhatFollowsItsLoadablePartsStillLoads) {
    // What lies past the last segment (section headers, debugging data) is
    // not loaded: a module stripped of it is whole.
    const std::string whole = ReadBytes(fs::path(ORVA_TRACE_BUNDLE) / "TraceAddon.so");
    // The header and the segments are copied out of the string before they are read, which avoids
    // reading them at an unaligned address.
    ElfW(Ehdr) header{};
    ASSERT_GT(whole.size(), sizeof header);
    std::memcpy(&header, whole.data(), sizeof header);
    // The needed length starts at the end of the program header table. With 64-bit ELF, a table at
    // offset 64 with nine entries of 56 bytes ends at 568.
    std::size_t end = header.e_phoff + header.e_phnum * sizeof(ElfW(Phdr));
    for (int i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment{};
        std::memcpy(&segment, whole.data() + header.e_phoff + i * sizeof segment, sizeof segment);
        // A segment takes p_filesz bytes from p_offset on, so the furthest such end is the
        // shortest length that still holds them all. A segment at 8192 with 1280 bytes raises it
        // to 9472. The size in memory plays no part, since what exceeds p_filesz is not in the
        // file.
        end = std::max<std::size_t>(end, segment.p_offset + segment.p_filesz);
    }
    // If nothing followed the segments, the shortened file would be the whole module and the test
    // would show nothing.
    ASSERT_LT(end, whole.size());
    ScratchFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const fs::path bundle = BundleOfBytes(folder, "TraceAddon", whole.substr(0, end));
    fs::copy(fs::path(ORVA_TRACE_BUNDLE) / "Resources", bundle / "Resources", fs::copy_options::recursive);
    std::string error;
    EXPECT_NE(orva::AddonModule::Load(bundle.string(), error), nullptr) << error;
    // One byte less and it is cut.
    const fs::path cut = BundleOfBytes(folder, "Cut", whole.substr(0, end - 1));
    EXPECT_EQ(orva::AddonModule::Load(cut.string(), error), nullptr);
    // The message names both lengths, the file's and the needed one, so the loader has to arrive
    // at the same end as the sum above.
    EXPECT_NE(error.find("is cut short (" + std::to_string(end - 1) + " bytes, its loadable parts need " +
                         std::to_string(end) + ")"),
              std::string::npos)
        << error;
}

// --- the crash report names the add-on ----------------------------------------------

TEST(CrashReportTest, NamesTheModuleWhoseCodeFaultedAndTheLastCommand) {
    std::string error;
    const auto module = orva::AddonModule::Load(ORVA_TRACE_BUNDLE, error);
    ASSERT_NE(module, nullptr) << error;
    // The address of an entry point stands in for the place of a fault inside the module. The
    // module must stay loaded while the report looks the address up.
    const void* inModule = reinterpret_cast<const void*>(module->Entries().initialize);
    // This variable lives on the stack, so its address is in no module's code.
    int local = 0;
    orva::CrashReport::SetLastCommand("“Only item”");
    EXPECT_EQ(orva::CrashReport::LineFor(SIGSEGV, inModule),
              "orva-host: TraceAddon crashed (signal SIGSEGV); the last command was “Only item”");
    // A fault outside every add-on's code, with no add-on on the stack, is the host's.
    EXPECT_EQ(orva::CrashReport::LineFor(SIGBUS, &local),
              "orva-host: orva-host crashed (signal SIGBUS); the last command was “Only item”");
    // While a load is under way the add-on being loaded is named, whatever the address, and the
    // last command is left out of the line.
    orva::CrashReport::BeginLoading("Loading");
    EXPECT_EQ(orva::CrashReport::LineFor(SIGBUS, &local),
              "orva-host: Loading crashed while it was being loaded (signal SIGBUS)");
    // The loading state is kept by CrashReport and not by this test; left set, it would put later
    // faults of this process down to “Loading”.
    orva::CrashReport::EndLoading();
}

// --- the order of the entry points, seen by the trace add-on ----------------

std::vector<std::string> ReadLines(const fs::path& file) {
    // A file that cannot be opened gives an empty list, so a trace that was not written fails the
    // comparison with the expected lines.
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// One life of the trace add-on: which entry point fails, whether a session results, and the calls
// it recorded.
struct LifeCase {
    const char* name;
    const char* failing; // entry point made to fail, or ""
    bool starts;
    std::string error;
    std::vector<std::string> trace; // after the session ended
};

void PrintTo(const LifeCase& c, std::ostream* os) {
    *os << c.name;
}

// Each line: the entry point, and the host's answer to registering the menu
// from inside it (only RegisterInterface may).
const LifeCase kLifeCases[] = {
    {"AllSucceed",
     "",
     true,
     "",
     {"CheckEnvironment -7103", "RegisterInterface 0", "Initialize -7103", "FreeData -7103"}},
    {"DeclinesRegistration",
     "CheckEnvironment",
     false,
     "asks not to be registered (CheckEnvironment answered 0)",
     {"CheckEnvironment -7103"}},
    {"RegisterInterfaceFails",
     "RegisterInterface",
     false,
     "Trace add-on: RegisterInterface failed (error -7100)",
     {"CheckEnvironment -7103", "RegisterInterface 0", "FreeData -7103"}},
    {"InitializeFails",
     "Initialize",
     false,
     "Trace add-on: Initialize failed (error -7102)",
     {"CheckEnvironment -7103", "RegisterInterface 0", "Initialize -7103", "FreeData -7103"}},
};

class AddonLife : public testing::TestWithParam<LifeCase> {};

// The rows fix when FreeData is due. An add-on that declines in CheckEnvironment gets no further
// call, not even FreeData. Once RegisterInterface has run, FreeData follows, also when
// RegisterInterface or Initialize failed.
TEST_P(AddonLife, EntryPointsRunInOrderAndFreeDataEndsARegisteredAddon) {
    const LifeCase& c = GetParam();
    ScratchFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const fs::path trace = folder.FsPath() / "trace.txt";
    // The trace add-on is told its output file and the entry point to fail through the
    // environment, so both have to be set before the session starts.
    setenv("ORVA_TEST_TRACE", trace.c_str(), 1);
    setenv("ORVA_TEST_FAIL", c.failing, 1);

    orva::MenuRegistry menus;
    std::string error;
    auto session = orva::AddonSession::Start(ORVA_TRACE_BUNDLE, APIAppl_Host, kResModule, menus, error);
    EXPECT_EQ(session != nullptr, c.starts) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // A failed start leaves no session to end; its trace is already complete at this point.
    if (session != nullptr) {
        ASSERT_EQ(menus.Menus().size(), 1u);
        EXPECT_EQ(menus.Menus()[0].title.ToUTF8(), "Trace");
        // Ending the session makes the FreeData call, so the trace may be read only after this.
        EXPECT_EQ(session->End(), NoError);
    }
    // A failed or ended add-on leaves no menu pointing into its module.
    EXPECT_TRUE(menus.Menus().empty());
    // The whole list is compared, so a missing, additional or swapped call fails, as does a
    // different answer to registering the menu.
    EXPECT_EQ(ReadLines(trace), c.trace);
    // The variables belong to the whole process and would otherwise still be set for the tests
    // that follow.
    unsetenv("ORVA_TEST_TRACE");
    unsetenv("ORVA_TEST_FAIL");
}

INSTANTIATE_TEST_SUITE_P(Cases, AddonLife, testing::ValuesIn(kLifeCases),
                         [](const testing::TestParamInfo<LifeCase>& info) { return info.param.name; });

// --- the built add-on --------------------------------------------------------------

TEST(BuiltBundleTest, StartsWithTheInternationalMenuAndEnds) {
    // The add-on's settings in a folder of the test's own; its update check
    // goes to a loopback port where nobody listens.
    ScratchFolder settings;
    ::setenv("ORVA_SETTINGS_DIR", settings.Path().c_str(), 1);
    // Declared before the session and therefore destroyed after it, so the add-on has this address
    // for its update check as long as it runs.
    ScopedUpdateServer nobody;
    orva::MenuRegistry menus;
    std::string error;
    auto session = orva::AddonSession::Start(ORVA_ADDON_BUNDLE, APIAppl_Host, kResModule, menus, error);
    ASSERT_NE(session, nullptr) << error;

    EXPECT_EQ(session->Name().ToUTF8(), "OrvaSuiteLibrary 22.0 (AC220)");
    EXPECT_EQ(session->Description().ToUTF8(), "OrvaSuiteLibrary");
    EXPECT_TRUE(session->Api().HasBuiltInLibrary());
    ASSERT_EQ(menus.Menus().size(), 1u);
    // This refers to an entry in the registry, which loses its menu when the session ends; it must
    // not be used after End below.
    const orva::Menu& menu = menus.Menus()[0];
    EXPECT_EQ(menu.resID, 32501);
    EXPECT_EQ(menu.position, MenuCode_AddOns);
    EXPECT_EQ(menu.title.ToUTF8(), "OrvaSuite Library");
    std::vector<std::string> items;
    for (const orva::MenuItem& item : menu.items)
        items.push_back(item.text.ToUTF8());
    const std::vector<std::string> expected = {"About OrvaSuite Library…", "Language…", "Check for updates…",
                                               "Automatic update check", "Information…"};
    EXPECT_EQ(items, expected);

    // A pick reaches the add-on's handler through the module boundary: the
    // update check registers its window and starts its download.
    EXPECT_FALSE(session->Api().KeepsInMemory());
    // Items count from 1, so 3 is “Check for updates…”, the third of the expected texts.
    EXPECT_EQ(menus.Pick(kResModule, 32501, 3), NoError);
    EXPECT_TRUE(session->Api().KeepsInMemory());
    EXPECT_EQ(session->Api().ModelessWindows().Windows().size(), 1u);
    // The menu has five items, so 6 is the first number past the end and is refused as a bad ID.
    EXPECT_EQ(menus.Pick(kResModule, 32501, 6), APIERR_BADID);

    // The window closes and the download stops before the module goes:
    // nothing of the add-on's code is left on the run loop.
    EXPECT_EQ(session->End(), NoError);
    EXPECT_TRUE(session->Api().ModelessWindows().Windows().empty());
    // A timeout of 0.0 makes this a single look without waiting; Finished means that the loop has
    // nothing left to serve in the common modes.
    EXPECT_EQ(Platform::RunLoop::Main().RunOnce(0.0, Platform::RunLoop::kCommonModes),
              Platform::RunLoop::RunResult::Finished);
    EXPECT_TRUE(menus.Menus().empty());
    // The session object outlives its module: after End it can still be asked, and it has no
    // module to give.
    EXPECT_EQ(session->Module(), nullptr);
    ::unsetenv("ORVA_SETTINGS_DIR");
}

// The same bundle that starts under APIAppl_Host turns down other application codes. The refusal
// is the add-on's own answer from CheckEnvironment, not a fault found by the loader.
TEST(BuiltBundleTest, AnotherHostApplicationIsDeclined) {
    for (Int32 code : {0, 2}) {
        orva::MenuRegistry menus;
        std::string error;
        EXPECT_EQ(orva::AddonSession::Start(ORVA_ADDON_BUNDLE, code, kResModule, menus, error), nullptr);
        EXPECT_NE(error.find("asks not to be registered (CheckEnvironment answered 0)"), std::string::npos)
            << error;
    }
}

TEST(BuiltBundleTest, ExportsOnlyTheTwoEntryTableFunctions) {
    // The dynamic loader is used directly, so the checks see the module's own symbol table and not
    // what AddonModule makes of it. RTLD_NOW resolves the module's functions at once, so an
    // undefined one fails here, and RTLD_LOCAL keeps its names from serving modules loaded later.
    void* module = dlopen(kBuiltModule.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    EXPECT_NE(dlsym(module, "GetExportedFuncAddrs"), nullptr);
    EXPECT_NE(dlsym(module, "SetImportedFuncAddrs"), nullptr);
    // The entry points are reached through the table only; the kit stays inside.
    for (const char* hidden : {"CheckEnvironment", "RegisterInterface", "Initialize", "FreeData",
                               "_Z21BW_Resource_GetStringsl", "gBW_Language", "sett_ADDON_NAME"})
        EXPECT_EQ(dlsym(module, hidden), nullptr) << hidden;
    dlclose(module);
}

} // namespace
