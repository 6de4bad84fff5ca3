// What the page's server checks before it serves a request: the session's
// token (compared in full, whatever the bytes), the Host header and the
// WebSocket's Origin; and how a text is set into the page's markup.
#include "PageFiles.hpp"
#include "PageToken.hpp"
#include "RequestChecks.hpp"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace orva::web;

TEST(PageToken, IsSixteenRandomBytesInHexadecimalNewEachTime) {
    std::set<std::string> tokens;
    // The set drops repeats, so a size of 100 after 100 rounds means no two tokens were alike.
    for (int i = 0; i < 100; ++i) {
        const std::string token = NewPageToken();
        // Sixteen bytes at two digits each make 32 characters.
        ASSERT_EQ(token.size(), 32u);
        EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
        tokens.insert(token);
    }
    EXPECT_EQ(tokens.size(), 100u);
}

TEST(PageToken, MatchesOnlyItselfWhole) {
    const std::string token = "0123456789abcdef0123456789abcdef";
    EXPECT_TRUE(SameToken(token, token));
    // Each entry is wrong in one way. The last keeps the right length, 16 + 1 + 15 = 32, and the
    // same first 16 characters, so a comparison that took the text up to the zero byte for the
    // whole would see no difference. Its literal is split because \0 followed by 123 would be read
    // as the octal escape \012.
    const struct {
        std::string given;
        const char* why;
    } kWrong[] = {
        {"", "nothing"},
        {"0123456789abcdef0123456789abcde", "one digit short"},
        {"0123456789abcdef0123456789abcdef0", "one digit more"},
        {"1123456789abcdef0123456789abcdef", "the first digit"},
        {"0123456789abcdef0123456789abcdee", "the last digit"},
        {"0123456789ABCDEF0123456789ABCDEF", "another case"},
        {std::string("0123456789abcdef\0"
                     "123456789abcdef",
                     32),
         "a zero byte"},
    };
    for (const auto& wrong : kWrong)
        EXPECT_FALSE(SameToken(wrong.given, token)) << wrong.why;
    // Equality alone is not enough: these two are equal and still refused.
    EXPECT_FALSE(SameToken("", "")) << "no token admits nobody";
}

TEST(RequestChecks, TakeTheTokenFromTheQuery) {
    EXPECT_EQ(QueryValue("/?token=abc", "token"), "abc");
    EXPECT_EQ(QueryValue("/ws?x=1&token=abc&y=2", "token"), "abc");
    // The name must match whole: "mytoken" only ends in "token". A name without "=" and a target
    // without "?" give the same empty text as a missing one.
    EXPECT_EQ(QueryValue("/?mytoken=abc", "token"), "");
    EXPECT_EQ(QueryValue("/?token", "token"), "");
    EXPECT_EQ(QueryValue("/token=abc", "token"), "");
    EXPECT_EQ(TargetPath("/page.js?token=abc"), "/page.js");
    EXPECT_EQ(TargetPath("/"), "/");
}

TEST(RequestChecks, AdmitOnlyTheLoopbackHostAndPort) {
    EXPECT_TRUE(IsOwnHost("127.0.0.1:8123", 8123));
    EXPECT_TRUE(IsOwnHost("localhost:8123", 8123));
    EXPECT_TRUE(IsOwnHost("LocalHost:8123", 8123));
    // Some begin with the right text and go on, such as port 81230 after 8123, so a comparison by
    // prefix would admit them.
    for (const char* host :
         {"127.0.0.1", "127.0.0.1:8124", "127.0.0.1:81230", "evil.example:8123", "0.0.0.0:8123",
          "127.0.0.2:8123", "[::1]:8123", "127.0.0.1:8123.evil.example", ""})
        EXPECT_FALSE(IsOwnHost(host, 8123)) << host;
}

TEST(RequestChecks, AdmitOnlyThePagesOwnOrigin) {
    EXPECT_TRUE(IsOwnOrigin("http://127.0.0.1:8123", "127.0.0.1:8123", 8123));
    EXPECT_TRUE(IsOwnOrigin("http://localhost:8123", "localhost:8123", 8123));
    for (const char* origin : {"http://localhost:8123", "https://127.0.0.1:8123", "http://127.0.0.1:8124",
                               "http://evil.example", "null", ""})
        EXPECT_FALSE(IsOwnOrigin(origin, "127.0.0.1:8123", 8123)) << origin;
    // Here both agree, yet the host is not loopback, so agreement does not admit it.
    EXPECT_FALSE(IsOwnOrigin("http://evil.example:8123", "evil.example:8123", 8123));
}

TEST(PageFiles, SetTextsIntoTheMarkupAsText) {
    const std::vector<PageServer::File> marked = PageFiles("<b onclick='x'>\"A&B\"</b>");
    ASSERT_FALSE(marked.empty());
    // The ampersand has to be replaced first or in one pass; replaced last, it would also change
    // the ampersands of the entities just written.
    EXPECT_NE(marked[0].body.find("&lt;b onclick=&#39;x&#39;&gt;&quot;A&amp;B&quot;&lt;/b&gt;"),
              std::string::npos);
    const std::vector<PageServer::File> files = PageFiles("<script>alert(1)</script>");
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(files[0].path, "/");
    EXPECT_EQ(files[0].body.find("<script>alert"), std::string::npos);
    EXPECT_NE(files[0].body.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
}

} // namespace
