// Scripts that check what the host was asked to open: the script user notes
// each request in its transcript and its "expect opened" steps take them in
// order.
#include "screen/Screen.hpp"
#include "screen/ScriptUser.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using orva::screen::OpenRequest;
using orva::screen::Script;
using orva::screen::ScriptUser;
using Kind = OpenRequest::Kind;

// Feeds requests to a script user directly, without serving the screen, then has it play the
// steps. The environment variable must be set before the steps are played, since one target is
// written with "${ORVA_TEST_DOCS}".
TEST(ScriptOpened, ChecksTheRequestsInTheOrderTheyCame) {
    ::setenv("ORVA_TEST_DOCS", "/guides", 1);
    struct Case {
        const char* name;
        // Handed over in this order before the script starts, so a step always meets the oldest
        // request not yet taken. In "another target" the step names b.pdf but is compared with
        // a.pdf and fails.
        std::vector<OpenRequest> requests;
        const char* script;
        const char* failure; // "" when the script holds
    } cases[] = {
        {"each in turn, then nothing more",
         {{Kind::Document, "/a b.pdf"}, {Kind::Address, "http://127.0.0.1/?q=1"}},
         "expect opened document \"/a b.pdf\"\nexpect opened address \"http://127.0.0.1/?q=1\"\n"
         "expect opened nothing\nquit\n",
         ""},
        {"paths from the environment, escapes",
         {{Kind::Folder, "/guides/two\nlines"}},
         "expect opened folder \"${ORVA_TEST_DOCS}/two\\nlines\"\n",
         ""},
        {"another kind",
         {{Kind::Document, "x"}},
         "expect opened folder \"x\"\n",
         "s.txt:1: expected a request to open folder “x”, but the request was to open document “x”"},
        {"another target",
         {{Kind::Document, "/a.pdf"}, {Kind::Document, "/b.pdf"}},
         "expect opened document \"/b.pdf\"\n",
         "s.txt:1: expected a request to open document “/b.pdf”, but the request was to open document "
         "“/a.pdf”"},
        {"nothing asked",
         {},
         "\nexpect opened address \"http://127.0.0.1/\"\n",
         "s.txt:2: expected a request to open address “http://127.0.0.1/”, but nothing was asked to be "
         "opened"},
        {"one too many",
         {{Kind::Address, "http://127.0.0.1/"}},
         "expect opened nothing\n",
         "s.txt:1: expected nothing to be opened, but the request was to open address “http://127.0.0.1/”"},
        {"a control byte is shown as an escape",
         {{Kind::Document, "a\tb\x01"}},
         "expect opened nothing\n",
         "s.txt:1: expected nothing to be opened, but the request was to open document “a\\tb\\x01”"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script script;
        std::string error;
        // Parsing has to succeed even for the scripts meant to fail: their faults appear when the
        // steps are played.
        ASSERT_TRUE(Script::Parse(c.script, "s.txt", script, error)) << error;
        std::ostringstream transcript;
        // The script and the transcript are declared before the user that works with them, so they
        // outlive it.
        ScriptUser user(script, transcript);
        // A user that has not failed accepts every request, whether or not a step will expect it.
        for (const OpenRequest& request : c.requests)
            EXPECT_TRUE(user.Open(request));
        // One call is enough to reach the expected faults, because each failing script consists of
        // a single step.
        user.NextAction(orva::screen::Screen::Get());
        EXPECT_EQ(user.Failure(), c.failure);
        // Without a request there is no opening line to look for.
        if (!c.requests.empty()) {
            // Requests come before the steps, so the transcript must begin with the first one,
            // worded by its kind.
            const char* line = c.requests[0].kind == Kind::Document ? "open document “"
                               : c.requests[0].kind == Kind::Folder ? "open folder “"
                                                                    : "open address “";
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a test of the prefix.
            EXPECT_EQ(transcript.str().rfind(line, 0), 0u) << transcript.str();
        }
        // A user that has failed takes no more requests.
        EXPECT_EQ(user.Open({Kind::Document, "/later.pdf"}), !user.Failed());
    }
    ::unsetenv("ORVA_TEST_DOCS");
}

// The arguments are checked while parsing, before anything is played. The texts lack a kind, lack
// a target, name an unknown kind, give "nothing" a target, and leave the target unquoted.
TEST(ScriptOpened, RefusesStepsThatDoNotFit) {
    for (const char* text : {"expect opened", "expect opened document", "expect opened file \"x\"",
                             "expect opened nothing \"x\"", "expect opened document x"}) {
        SCOPED_TRACE(text);
        Script script;
        std::string error;
        EXPECT_FALSE(Script::Parse(text, "s.txt", script, error));
        // Looks for the line, the fault and the start of the correct form, and leaves the rest of
        // that form open.
        EXPECT_NE(error.find("s.txt:1: wrong arguments; the step is written: expect "), std::string::npos)
            << error;
    }
}

} // namespace
