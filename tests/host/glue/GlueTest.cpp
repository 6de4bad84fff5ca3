// The add-on glue: what it does with the host's function table, and how the
// ACAPI calls reach the host, or answer when it is absent.
#include "AddonProtocol.hpp"
#include "HostExtensions.hpp"
#include "ImportedFunctions.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A host that writes down each call with its context and arguments.
struct RecordingHost {
    // One line per call, in the order the calls arrive. The tests compare the whole vector, so an
    // extra, missing or reordered call shows as well as a wrong argument.
    std::vector<std::string> calls;
    // Value-initialised, so an operation the constructor does not set stays null. That holds for
    // getOwnLocation, which the test of the cut sizes fills in itself.
    API_HostFunctionTable table{};

    // The operations are captureless lambdas, which alone convert to plain function pointers, so
    // they reach the recorder only through the context they are given back.
    static RecordingHost& Self(void* ctx) { return *static_cast<RecordingHost*>(ctx); }

    // Each operation that returns an error code answers with its own number, -1 to -10, so a
    // wrapper that called the wrong member or dropped the result would be noticed. The context is
    // the address of this object: a copy of the table still records here, and the object must
    // outlive every call made through such a copy.
    RecordingHost() {
        table.size = sizeof table;
        table.hostContext = this;
        table.registerMenu = [](void* ctx, short m, short p, API_MenuCodeID pos, GSFlags f) {
            Self(ctx).calls.push_back("menu " + std::to_string(m) + " " + std::to_string(p) + " " +
                                      std::to_string(pos) + " " + std::to_string(f));
            return GSErrCode(-1);
        };
        table.registerBuiltInLibrary = [](void* ctx) {
            Self(ctx).calls.push_back("library");
            return GSErrCode(-2);
        };
        // Only the comparison with Handler is recorded, since an address differs from run to run.
        // The same is done for the window callback below.
        table.installMenuHandler = [](void* ctx, short m, APIMenuCommandProc* proc) {
            Self(ctx).calls.push_back("install " + std::to_string(m) +
                                      (proc == &Handler ? " handler" : " other"));
            return GSErrCode(-3);
        };
        table.keepInMemory = [](void* ctx, bool keep) {
            Self(ctx).calls.push_back(keep ? "keep 1" : "keep 0");
        };
        table.getOwnResModule = [](void* ctx) {
            Self(ctx).calls.push_back("module");
            return GSResModule(42);
        };
        // Writes two units whatever the capacity passed in, so a caller needs a buffer of at least
        // two. The text lets the test see that the caller's own buffer was filled, not a copy of
        // it.
        table.resourceGetLocUStr = [](void* ctx, GS::UniChar* buffer, short list, Int32 entry,
                                      GSResModule module, UInt32 units) {
            Self(ctx).calls.push_back("string " + std::to_string(list) + " " + std::to_string(entry) + " " +
                                      std::to_string(module) + " " + std::to_string(units));
            buffer[0] = u'a';
            buffer[1] = 0;
            return true;
        };
        // Records which of the three pointers are set, not their values, so the expected text is
        // the same in each run and still shows an argument that moved to another position.
        table.interfaceFunction = [](void* ctx, API_InterfaceID code, void* p1, void* p2, void* p3) {
            Self(ctx).calls.push_back("interface " + std::to_string(code) + (p1 != nullptr ? " p1" : "") +
                                      (p2 != nullptr ? " p2" : "") + (p3 != nullptr ? " p3" : ""));
            return GSErrCode(-4);
        };
        table.environmentFunction = [](void* ctx, API_EnvironmentID code, void* p1, void* p2, void* p3) {
            Self(ctx).calls.push_back("environment " + std::to_string(code) + (p1 != nullptr ? " p1" : "") +
                                      (p2 != nullptr ? " p2" : "") + (p3 != nullptr ? " p3" : ""));
            return GSErrCode(-5);
        };
        table.libPartSearch = [](void* ctx, API_LibPart* libPart, bool create, bool placeable) {
            Self(ctx).calls.push_back(std::string("search ") + (libPart != nullptr ? "record" : "none") +
                                      (create ? " create" : "") + (placeable ? " placeable" : ""));
            return GSErrCode(-6);
        };
        table.libPartGet = [](void* ctx, API_LibPart* libPart) {
            Self(ctx).calls.push_back("get " + std::to_string(libPart->index));
            return GSErrCode(-7);
        };
        // The guid arrives as a pointer and is read without a check, so it must not be null even
        // when the add-on left the argument out. Its last byte stands for the whole in the record.
        table.registerModelessWindow = [](void* ctx, Int32 id, APIModelessWindowCallBackProc* proc,
                                          GSFlags flags, const API_Guid* guid) {
            Self(ctx).calls.push_back("register " + std::to_string(id) +
                                      (proc == &Window ? " window" : " other") + " " + std::to_string(flags) +
                                      " " + std::to_string(guid->bytes[15]));
            return GSErrCode(-8);
        };
        table.unregisterModelessWindow = [](void* ctx, Int32 id) {
            Self(ctx).calls.push_back("unregister " + std::to_string(id));
            return GSErrCode(-9);
        };
        // A null suffix is a valid argument here and is written as "none", because appending a
        // null char pointer to a string is undefined.
        table.resourceSetLanguage = [](void* ctx, const char* suffix) {
            Self(ctx).calls.push_back(std::string("language ") + (suffix != nullptr ? suffix : "none"));
            return GSErrCode(-10);
        };
    }

    // Serves, like Handler, only as a known address to recognise in the record; the recording
    // operations never call it.
    static GSErrCode Window(Int32, Int32) { return NoError; }

    static GSErrCode Handler(const API_MenuParams*) { return NoError; }
};

class GlueTest : public testing::Test {
protected:
    // The glue keeps its table beyond a single test, and the context in it points to a host that
    // was local to the test body. Handing over null drops that table, so the next test does not
    // start with a dangling context.
    void TearDown() override { SetImportedFuncAddrs(nullptr); }
};

// Calls each wrapper with values that differ from one another, then checks both ways: the host's
// answer must come back, and the record must show the arguments in their places.
TEST_F(GlueTest, ForwardsEveryCallWithItsArgumentsAndResult) {
    RecordingHost host;
    ASSERT_EQ(SetImportedFuncAddrs(&host.table), NoError);
    GS::UniChar buffer[8] = {};

    EXPECT_EQ(ACAPI_Register_Menu(32503, 5, 13, 9), -1);
    EXPECT_EQ(ACAPI_Register_BuiltInLibrary(), -2);
    EXPECT_EQ(ACAPI_Install_MenuHandler(32504, &RecordingHost::Handler), -3);
    ACAPI_KeepInMemory(true);
    ACAPI_KeepInMemory(false);
    EXPECT_EQ(ACAPI_GetOwnResModule(), 42);
    EXPECT_TRUE(ACAPI_Resource_GetLocUStr(buffer, 32710, 64, 42, 8));
    EXPECT_EQ(buffer[0], u'a');
    API_MenuItemRef ref{};
    GSFlags third = 0; // what the pointers point to is the host's business
    // The second pointer is null and the third is set, so the record must read "p1 p3"; a wrapper
    // that closed the gap would give "p1 p2".
    EXPECT_EQ(ACAPI_Interface(APIInterface_SetMenuItemTextID, &ref, nullptr, &third), -4);
    // Leaves out the trailing pointers, which must reach the host as null: the record has "p1"
    // alone.
    EXPECT_EQ(ACAPI_Interface(APIInterface_GetMenuItemFlagsID, &ref), -4);
    API_LibraryList libraries;
    EXPECT_EQ(ACAPI_Environment(APIEnv_GetLibrariesID, &libraries, nullptr, &third), -5);
    API_LibPart libPart{};
    libPart.index = 12;
    // Without the last argument the record has no "placeable", which pins its default to false.
    // The next call swaps the two flags, so exchanging them would be noticed.
    EXPECT_EQ(ACAPI_LibPart_Search(&libPart, true), -6);
    EXPECT_EQ(ACAPI_LibPart_Search(&libPart, false, true), -6);
    EXPECT_EQ(ACAPI_LibPart_Get(&libPart), -7);
    API_Guid guid = APINULLGuid;
    guid.bytes[15] = 9;
    EXPECT_EQ(ACAPI_RegisterModelessWindow(12, &RecordingHost::Window, 7, guid), -8);
    // No callback and no guid: the null callback is recorded as "other", and the default guid must
    // still be a readable one whose last byte is 0.
    EXPECT_EQ(ACAPI_RegisterModelessWindow(13, nullptr, 0), -8);
    EXPECT_EQ(ACAPI_UnregisterModelessWindow(12), -9);
    EXPECT_EQ(ACAPI_Resource_SetLanguage("ita"), -10);
    EXPECT_EQ(ACAPI_Resource_SetLanguage(nullptr), -10);

    // The interface and environment codes are four ASCII characters packed with the first in the
    // highest byte: 'SMIT' is 0x53 0x4D 0x49 0x54, that is 0x534D4954 or 1397573972.
    // ACAPI_KeepInMemory returns nothing, so its two lines here are the only proof that it was
    // forwarded.
    const std::vector<std::string> expected = {"menu 32503 5 13 9",
                                               "library",
                                               "install 32504 handler",
                                               "keep 1",
                                               "keep 0",
                                               "module",
                                               "string 32710 64 42 8",
                                               "interface 1397573972 p1 p3",   // 'SMIT'
                                               "interface 1179209031 p1",      // 'FIMG'
                                               "environment 1196181826 p1 p3", // 'GLIB'
                                               "search record create",
                                               "search record placeable",
                                               "get 12",
                                               "register 12 window 7 9",
                                               "register 13 other 0 0",
                                               "unregister 12",
                                               "language ita",
                                               "language none"};
    EXPECT_EQ(host.calls, expected);
}

TEST_F(GlueTest, KeepsItsOwnCopyOfTheTable) {
    RecordingHost host;
    API_HostFunctionTable transient = host.table;
    ASSERT_EQ(SetImportedFuncAddrs(&transient), NoError);
    // Empties the table after it was handed over. Had the glue kept only the pointer, it would now
    // find a null operation and could not answer 42.
    transient = API_HostFunctionTable{};
    EXPECT_EQ(ACAPI_GetOwnResModule(), 42);
}

TEST_F(GlueTest, TakesTheMembersItKnowsFromANewerHost) {
    // The known table comes first, so its address is also that of the longer one, and the extra
    // member lies beyond what the glue was built with.
    struct NewerTable {
        API_HostFunctionTable known;
        void (*laterOperation)(void*);
    };
    RecordingHost host;
    NewerTable newer{host.table, nullptr};
    // The size covers the additional pointer too. The glue must accept a size larger than its own
    // table and take just the part it knows.
    newer.known.size = sizeof newer;
    ASSERT_EQ(SetImportedFuncAddrs(&newer.known), NoError);
    EXPECT_EQ(ACAPI_GetOwnResModule(), 42);
}

TEST_F(GlueTest, AnOlderHostsShorterTableLacksTheLaterOperations) {
    RecordingHost host;
    API_HostFunctionTable older = host.table;
    // The offset of a member used as the size ends the table right before that member. The
    // pointers behind the cut are still set in this copy, so APIERR_NOTSUPPORTED shows that the
    // glue goes by the size and not by what lies in memory after it.
    older.size = offsetof(API_HostFunctionTable, interfaceFunction);
    ASSERT_EQ(SetImportedFuncAddrs(&older), NoError);
    API_MenuItemRef ref{};
    EXPECT_EQ(ACAPI_Interface(APIInterface_GetMenuItemFlagsID, &ref), APIERR_NOTSUPPORTED);
    EXPECT_EQ(ACAPI_RegisterModelessWindow(12, nullptr, 7), APIERR_NOTSUPPORTED);
    EXPECT_EQ(ACAPI_UnregisterModelessWindow(12), APIERR_NOTSUPPORTED);
    EXPECT_EQ(ACAPI_GetOwnResModule(), 42);
    // The calls answered with APIERR_NOTSUPPORTED left no line: they were turned down in the glue
    // and did not reach the host.
    EXPECT_EQ(host.calls, std::vector<std::string>{"module"});

    // A host from before the project operations.
    older.size = offsetof(API_HostFunctionTable, environmentFunction);
    // A new hand-over replaces the earlier table, so the interface function missing a moment ago
    // answers again below, while the operations after the new cut do not.
    ASSERT_EQ(SetImportedFuncAddrs(&older), NoError);
    API_ProjectInfo info{};
    API_LibPart libPart{};
    EXPECT_EQ(ACAPI_Environment(APIEnv_ProjectID, &info), APIERR_NOTSUPPORTED);
    EXPECT_EQ(ACAPI_LibPart_Search(&libPart, false), APIERR_NOTSUPPORTED);
    EXPECT_EQ(ACAPI_LibPart_Get(&libPart), APIERR_NOTSUPPORTED);
    EXPECT_EQ(ACAPI_Interface(APIInterface_GetMenuItemFlagsID, &ref), -4);

    // A host from before the modeless windows.
    older.size = offsetof(API_HostFunctionTable, registerModelessWindow);
    ASSERT_EQ(SetImportedFuncAddrs(&older), NoError);
    EXPECT_EQ(ACAPI_RegisterModelessWindow(12, nullptr, 7), APIERR_NOTSUPPORTED);
    EXPECT_EQ(ACAPI_UnregisterModelessWindow(12), APIERR_NOTSUPPORTED);
    // The library part operations lie before this cut and still answer. Each step pairs the
    // refused calls with one that works, so a glue that refused everything would fail.
    EXPECT_EQ(ACAPI_LibPart_Get(&libPart), -7);

    // A host from before the language of the resources.
    older.size = offsetof(API_HostFunctionTable, resourceSetLanguage);
    ASSERT_EQ(SetImportedFuncAddrs(&older), NoError);
    EXPECT_EQ(ACAPI_Resource_SetLanguage("ita"), APIERR_NOTSUPPORTED);
    EXPECT_EQ(ACAPI_UnregisterModelessWindow(12), -9);
}

// Each member of the table after the size: where it lies, and whether the
// glue's copy holds it.
struct Member {
    const char* name;
    std::size_t offset;
    // Says whether the member is set in the table it is given. A function per member is needed
    // because the members have different types and cannot share one member pointer type.
    bool (*kept)(const API_HostFunctionTable&);
};

// Builds one entry from a member's name: the text for failure messages, the offset, and a
// captureless lambda that converts to the function pointer.
#define ORVA_MEMBER(m)                                                                                       \
    Member {                                                                                                 \
#m, offsetof(API_HostFunctionTable, m),                                                              \
            [](const API_HostFunctionTable& t) { return t.m != nullptr; }                                    \
    }
const Member kMembers[] = {
    ORVA_MEMBER(hostContext),
    ORVA_MEMBER(registerMenu),
    ORVA_MEMBER(registerBuiltInLibrary),
    ORVA_MEMBER(installMenuHandler),
    ORVA_MEMBER(keepInMemory),
    ORVA_MEMBER(getOwnResModule),
    ORVA_MEMBER(resourceGetLocUStr),
    ORVA_MEMBER(getOwnLocation),
    ORVA_MEMBER(interfaceFunction),
    ORVA_MEMBER(environmentFunction),
    ORVA_MEMBER(libPartSearch),
    ORVA_MEMBER(libPartGet),
    ORVA_MEMBER(registerModelessWindow),
    ORVA_MEMBER(unregisterModelessWindow),
    ORVA_MEMBER(resourceSetLanguage),
};
#undef ORVA_MEMBER

TEST_F(GlueTest, KeepsOnlyTheWholeMembersOfATableWhoseSizeEndsInsideOne) {
    // Fails the build when the table gains a member that is not listed above. With 8-byte pointers
    // and the context at offset 8, the 15 entries give 15 * 8 + 8 = 128 bytes, which must be the
    // size of the whole table; padding between members would break the sum too.
    static_assert(std::size(kMembers) * sizeof(void*) + offsetof(API_HostFunctionTable, hostContext) ==
                      sizeof(API_HostFunctionTable),
                  "every member is listed");
    RecordingHost host;
    // The constructor leaves this one null, and a null member would look like one the glue had
    // dropped. It records nothing, which the last check of this test relies on.
    host.table.getOwnLocation = [](void*, IO::Location*) { return GSErrCode(-10); };
    // Every size from the shortest accepted table to one byte past ours.
    for (std::size_t size = API_HostFunctionTableMinSize; size <= sizeof(API_HostFunctionTable) + 1; ++size) {
        SCOPED_TRACE(size);
        // A full table each time, with only its size changed, so whatever is missing from the
        // glue's copy is missing because of the size.
        API_HostFunctionTable sent = host.table;
        sent.size = static_cast<UInt32>(size);
        ASSERT_EQ(SetImportedFuncAddrs(&sent), NoError);
        // A member counts only when its last byte lies within the size. With 8-byte pointers, one
        // at offset 64 is kept from size 72 on and must be null at 71, where seven of its bytes
        // were sent.
        for (const Member& m : kMembers)
            EXPECT_EQ(m.kept(Glue::Host()), m.offset + sizeof(void*) <= size) << m.name;
        // The glue's copy must not carry over an odd size such as 71: its own size ends on a
        // pointer boundary, so it never claims part of a member.
        EXPECT_EQ(Glue::Host().size % sizeof(void*), 0u);
    }

    // Half of the interface function's address: its call is not supported,
    // and nothing reaches the host.
    API_HostFunctionTable half = host.table;
    // With 8-byte pointers this sends four bytes of the address. Copied as they are, they could
    // form a non-null pointer that passes a null check and crashes when called.
    half.size = static_cast<UInt32>(offsetof(API_HostFunctionTable, interfaceFunction) + sizeof(void*) / 2);
    ASSERT_EQ(SetImportedFuncAddrs(&half), NoError);
    API_MenuItemRef ref{};
    EXPECT_EQ(ACAPI_Interface(APIInterface_GetMenuItemFlagsID, &ref), APIERR_NOTSUPPORTED);
    // The own location operation lies wholly before the cut and must still answer, even though the
    // member after it was cut in two.
    EXPECT_EQ(ACAPI_GetOwnLocation(nullptr), -10);
    EXPECT_TRUE(host.calls.empty());
}

// Runs the same calls in three situations: no table, a table of full size with null operations,
// and a table that is refused. The add-on must get the same answers in all of them.
TEST_F(GlueTest, WithoutAUsableHostEveryCallAnswersNotSupported) {
    RecordingHost host;
    API_HostFunctionTable lacking = host.table;
    lacking.registerMenu = nullptr;
    lacking.registerBuiltInLibrary = nullptr;
    lacking.installMenuHandler = nullptr;
    lacking.keepInMemory = nullptr;
    lacking.getOwnResModule = nullptr;
    lacking.resourceGetLocUStr = nullptr;
    lacking.interfaceFunction = nullptr;
    lacking.environmentFunction = nullptr;
    lacking.libPartSearch = nullptr;
    lacking.libPartGet = nullptr;
    lacking.registerModelessWindow = nullptr;
    lacking.unregisterModelessWindow = nullptr;
    lacking.resourceSetLanguage = nullptr;
    API_HostFunctionTable tooShort = host.table;
    // One byte under the minimum, the largest size that must be refused; the test above starts at
    // the minimum itself, so the two meet at the boundary.
    tooShort.size = API_HostFunctionTableMinSize - 1;

    struct Setup {
        const char* name;
        const API_HostFunctionTable* table;
        // What the hand-over itself must answer. A table that lacks operations is accepted, and
        // its gaps show only when they are called.
        GSErrCode handOver;
    };
    const Setup setups[] = {
        {"never handed over", nullptr, APIERR_BADPARS},
        {"lacking operations", &lacking, NoError},
        {"too short a table", &tooShort, APIERR_BADPARS},
    };
    for (const Setup& s : setups) {
        SCOPED_TRACE(s.name);
        // A refused table also makes the glue forget the one before.
        ASSERT_EQ(SetImportedFuncAddrs(&host.table), NoError);
        // The complete table was accepted just before, so if a refusal left it in place, the calls
        // below would reach the host and be recorded.
        EXPECT_EQ(SetImportedFuncAddrs(s.table), s.handOver);
        // The 'z' is a marker: a failed string lookup must leave the caller's buffer as it was.
        GS::UniChar buffer[4] = {u'z', 0};

        EXPECT_EQ(ACAPI_Register_Menu(32501, 0, 13, 0), APIERR_NOTSUPPORTED);
        EXPECT_EQ(ACAPI_Register_BuiltInLibrary(), APIERR_NOTSUPPORTED);
        EXPECT_EQ(ACAPI_Install_MenuHandler(32501, &RecordingHost::Handler), APIERR_NOTSUPPORTED);
        // Returns nothing, so all that can be checked is that it comes back and leaves no line in
        // the record.
        ACAPI_KeepInMemory(true);
        EXPECT_EQ(ACAPI_GetOwnResModule(), InvalidResModule);
        EXPECT_FALSE(ACAPI_Resource_GetLocUStr(buffer, 32501, 1, 42, 4));
        EXPECT_EQ(buffer[0], u'z');
        API_MenuItemRef ref{};
        EXPECT_EQ(ACAPI_Interface(APIInterface_SetMenuItemTextID, &ref), APIERR_NOTSUPPORTED);
        API_LibPart libPart{};
        EXPECT_EQ(ACAPI_Environment(APIEnv_GetRenderingEngineID, &ref), APIERR_NOTSUPPORTED);
        EXPECT_EQ(ACAPI_LibPart_Search(&libPart, false), APIERR_NOTSUPPORTED);
        EXPECT_EQ(ACAPI_LibPart_Get(&libPart), APIERR_NOTSUPPORTED);
        EXPECT_EQ(ACAPI_RegisterModelessWindow(1, nullptr, 7), APIERR_NOTSUPPORTED);
        EXPECT_EQ(ACAPI_UnregisterModelessWindow(1), APIERR_NOTSUPPORTED);
        EXPECT_EQ(ACAPI_Resource_SetLanguage("int"), APIERR_NOTSUPPORTED);
        // The host is shared by all three situations and its record is not cleared between them,
        // so it must stay empty throughout.
        EXPECT_TRUE(host.calls.empty());
    }
}

} // namespace
