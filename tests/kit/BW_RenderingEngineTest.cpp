// Checking and switching the rendering engine by a part of its menu name,
// over the modeller's engines and the in-process host's current engine.
#include "BW_General.hpp"
#include "TestHost.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives each test its own host with four engines. The names overlap on purpose: "Photoreal Engine"
// is also the start of "Photoreal Engine Preview", and "Engine" is in all four.
class RenderingEngine : public ::testing::Test {
protected:
    void SetUp() override {
        // The same local number under two developers: two engines.
        host.SetRenderingEngines({{{7, 1}, "Basic Engine"},
                                  {{7, 2}, "Sketch Engine"},
                                  {{9, 1}, "Photoreal Engine"},
                                  {{9, 2}, "Photoreal Engine Preview"}});
    }
    // Clears the call log after the switch, so that a test sees just the requests of the function
    // it calls next. The assertion leaves only this helper when it fails, not the test that called
    // it.
    void MakeCurrent(unsigned int developer, unsigned int local) {
        const RenderingEngineID id{developer, local};
        ASSERT_EQ(NoError, host.OpenProject().engines.Change(&id));
        host.ClearCalls();
    }
    // Reads the project's engines directly and not through an environment request. The switching
    // test calls this before it compares the log, and a read that was logged would show up there
    // as one more GREN.
    std::string Current() {
        RenderingEngineID id{};
        if (host.OpenProject().engines.Current(&id) != NoError)
            return "none";
        return std::to_string(id.developerID) + " " + std::to_string(id.localID);
    }

    TestHost host;
};

// The result has three values: 1 when the name contains the text in any letter case, 0 when it
// does not, and -1 when the host cannot tell the current engine. An empty text counts as not
// found.
TEST_F(RenderingEngine, CheckLooksForTheTextInTheCurrentEnginesName) {
    MakeCurrent(9, 2);
    struct Case {
        const char* part;
        int result;
    } cases[] = {{"Preview", 1}, {"photoreal engine p", 1}, {"REAL", 1},
                 {"Sketch", 0},  {"Previews", 0},           {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        EXPECT_EQ(c.result, BW_General::CheckCurrentRenderingEngine(BW_String(c.part)));
    }
    host.FailEnvironment(APIEnv_GetRenderingEngineID, APIERR_GENERAL);
    EXPECT_EQ(-1, BW_General::CheckCurrentRenderingEngine(BW_String("Preview")));
}

// "photoreal" fits 9 1 and 9 2 and gives 9 1. "engine" fits all four and gives 7 1, although the
// current 7 2 fits as well. A text that fits no engine must return before anything is asked of the
// host.
TEST_F(RenderingEngine, SetPicksTheLowestNumberWhoseNameMatches) {
    struct Case {
        const char* part;
        bool result;
        const char* current; // afterwards
        std::vector<std::string> calls;
    } cases[] = {
        {"photoreal", true, "9 1", {"Environment GREN", "Environment CREN 9 1"}},
        {"PREVIEW", true, "9 2", {"Environment GREN", "Environment CREN 9 2"}},
        {"engine", true, "7 1", {"Environment GREN", "Environment CREN 7 1"}},
        {"Sketch", true, "7 2", {"Environment GREN"}}, // current already: nothing changes
        {"Raytracer", false, "7 2", {}},
        {"", false, "7 2", {}},
    };
    MakeCurrent(7, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        // An earlier case may have switched the engine, and the expected calls depend on 7 2 being
        // current.
        MakeCurrent(7, 2);
        EXPECT_EQ(c.result, BW_General::SetRenderingEngine(BW_String(c.part)));
        EXPECT_EQ(c.current, Current());
        EXPECT_EQ(c.calls, host.Calls("Environment"));
    }
}

// The current engine 7 1 and the wanted 9 1 share the local number 1. If only that number were
// compared, the engine would pass for current already and no change would be made.
TEST_F(RenderingEngine, SetComparesBothNumbersOfTheIdentifier) {
    MakeCurrent(7, 1);
    EXPECT_TRUE(BW_General::SetRenderingEngine(BW_String("Photoreal")));
    EXPECT_EQ("9 1", Current());
}

TEST_F(RenderingEngine, SetFailsWhenTheHostDoesNot) {
    MakeCurrent(7, 1);
    host.FailEnvironment(APIEnv_ChangeRenderingEngineID, APIERR_GENERAL);
    EXPECT_FALSE(BW_General::SetRenderingEngine(BW_String("Sketch")));
    EXPECT_EQ("7 1", Current());
    host.FailEnvironment(APIEnv_GetRenderingEngineID, APIERR_GENERAL);
    // Drops the requests of the first attempt. What is left must show that a failed read of the
    // current engine ends the call before any change is sent.
    host.ClearCalls();
    EXPECT_FALSE(BW_General::SetRenderingEngine(BW_String("Sketch")));
    EXPECT_EQ(std::vector<std::string>{"Environment GREN"}, host.Calls("Environment"));
}

} // namespace
