// The host's registry of an add-on's modeless windows, reached through the
// function table: which windows may be registered and when, and the closing
// of what is still registered before the add-on goes.
#include "HostApi.hpp"

#include "DG.hpp"
#include "dg/DialogManager.hpp"
#include "dg/DialogResourceReader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two module numbers share one dialog resource, and the fixture's host API is built for the first,
// so a window opened for the second stands for another add-on's. Tests open windows through the
// dialog manager, then register them through the function table. The window callback and the host
// callback append to one shared list, which therefore shows the order of calls across both kinds.
// Resources must be set before a window opens, and they are forgotten after each test.
constexpr GSResModule kOwn = 31;
constexpr GSResModule kOther = 32;

const char kDialogs[] = "dialog 5 100 50\ntitle \"Five\"\nitem 1 button 10 10 80 24\n  text \"Go\"\n";

std::vector<std::string> gMessages;

short WindowCallBack(short message, short dialId, short, DGUserData, DGMessageData) {
    gMessages.push_back("dialog " + std::to_string(message) + " " + std::to_string(dialId));
    return 0;
}

GSErrCode HostCallBack(Int32 referenceID, Int32 message) {
    gMessages.push_back("host " + std::to_string(message) + " " + std::to_string(referenceID));
    return NoError;
}

class HostModelessWindowsTest : public testing::Test {
protected:
    void SetUp() override {
        gMessages.clear();
        orva::dg::DialogResourceTable dialogs;
        orva::dg::ResourceError error;
        ASSERT_TRUE(orva::dg::ParseDialogResources(kDialogs, dialogs, error)) << error.line;
        // The manager is one instance for the whole process, so TearDown has to take these
        // resources out again.
        for (GSResModule module : {kOwn, kOther})
            orva::dg::DialogManager::Get().Resources().Set(module, dialogs, {});
        // Registering is refused outside Initialize and Running, so every test starts in a phase
        // that allows it.
        api.SetPhase(orva::AddonPhase::Running);
    }
    void TearDown() override {
        for (GSResModule module : {kOwn, kOther})
            orva::dg::DialogManager::Get().Resources().Forget(module);
    }

    // The defaults make a valid call: no callback, flags 7 and a pointer to the null GUID. The
    // pointer itself may not be null.
    GSErrCode Register(Int32 id, APIModelessWindowCallBackProc* proc = nullptr, GSFlags flags = 7,
                       const API_Guid* guid = &APINULLGuid) {
        const API_HostFunctionTable& t = api.Table();
        return t.registerModelessWindow(t.hostContext, id, proc, flags, guid);
    }
    GSErrCode Unregister(Int32 id) {
        const API_HostFunctionTable& t = api.Table();
        return t.unregisterModelessWindow(t.hostContext, id);
    }
    static short Open(GSResModule module) { return DGModelessInit(module, 5, module, WindowCallBack, 0); }

    // Must stay above api, whose initializer uses it: members are built in the order of
    // declaration.
    orva::MenuRegistry menus;
    orva::HostApi api{kOwn, orva::StringResources(), menus};
};

TEST_F(HostModelessWindowsTest, OnlyTheAddonsOwnOpenModelessWindowsAreRegistered) {
    const short own = Open(kOwn);
    const short other = Open(kOther);
    const short closed = Open(kOwn);
    // Closed after all three are open, so no later window in this test can take over its number.
    DGModelessClose(closed);
    ASSERT_NE(own, 0);
    struct Case {
        const char* name;
        Int32 id;
        GSErrCode expected;
    };
    // The rows share one registry and run in order: the second repeats the first, succeeds and
    // adds no entry. 70000 does not fit a short; cut to 16 bits it would become 4464, so the range
    // has to be checked before any narrowing.
    const Case cases[] = {
        {"its own window", own, NoError},
        {"the same again", own, NoError},
        {"another add-on's window", other, APIERR_BADID},
        {"a closed window", closed, APIERR_BADID},
        {"no window", 0, APIERR_BADID},
        {"past the identifiers", 70000, APIERR_BADID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Register(c.id), c.expected);
    }
    // Even a window that is already registered is refused when the GUID pointer is null, and its
    // entry stays as it was.
    EXPECT_EQ(Register(own, nullptr, 7, nullptr), APIERR_BADPARS);
    ASSERT_EQ(api.ModelessWindows().Windows().size(), 1u);
    EXPECT_EQ(api.ModelessWindows().Find(own)->controlFlags, 7);

    EXPECT_EQ(Unregister(own), NoError);
    EXPECT_EQ(Unregister(own), APIERR_BADID);
    EXPECT_TRUE(api.ModelessWindows().Windows().empty());
    DGModelessClose(own);
    DGModelessClose(other);
}

TEST_F(HostModelessWindowsTest, RegistrationsComeFromInitializeOnUnregisteringAtAnyTime) {
    using P = orva::AddonPhase;
    const short window = Open(kOwn);
    for (P phase :
         {P::Loaded, P::CheckEnvironment, P::RegisterInterface, P::Initialize, P::Running, P::FreeData}) {
        SCOPED_TRACE(static_cast<int>(phase));
        api.SetPhase(phase);
        // Unregistering is not bound to a phase: where Register was refused, it answers
        // APIERR_BADID because nothing is there to remove, not APIERR_REFUSEDCMD. Each round ends
        // with the window unregistered, so the next starts from an empty registry.
        const bool allowed = phase == P::Initialize || phase == P::Running;
        EXPECT_EQ(Register(window), allowed ? GSErrCode(NoError) : GSErrCode(APIERR_REFUSEDCMD));
        EXPECT_EQ(Unregister(window), allowed ? GSErrCode(NoError) : GSErrCode(APIERR_BADID));
    }
    DGModelessClose(window);
}

TEST_F(HostModelessWindowsTest, WhatIsStillRegisteredIsToldAndClosedBeforeTheAddonGoes) {
    const short first = Open(kOwn);
    const short second = Open(kOwn);
    const short unregistered = Open(kOwn);
    // Only the first window gets a host callback, so the second shows that a null one is skipped
    // while its window is still closed.
    ASSERT_EQ(Register(first, HostCallBack), NoError);
    ASSERT_EQ(Register(second), NoError);
    // Drops whatever opening and registering recorded, leaving the messages of the closing alone.
    gMessages.clear();

    api.CloseModelessWindows();
    // Windows are handled one after another in order of registration, and the host callback hears
    // of a window before the window itself gets its closing message.
    EXPECT_EQ(gMessages, (std::vector<std::string>{"host 1 " + std::to_string(first),
                                                   "dialog 3 " + std::to_string(first),
                                                   "dialog 3 " + std::to_string(second)}));
    EXPECT_EQ(orva::dg::DialogManager::Get().Find(first), nullptr);
    EXPECT_EQ(orva::dg::DialogManager::Get().Find(second), nullptr);
    EXPECT_TRUE(api.ModelessWindows().Windows().empty());
    // A window the add-on did not register is its own business.
    EXPECT_NE(orva::dg::DialogManager::Get().Find(unregistered), nullptr);
    DGModelessClose(unregistered);
}

} // namespace
