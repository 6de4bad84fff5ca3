// Path text of locations: splitting, joining, and the file system's bytes.
#include "IOTestPaths.hpp"

#include <gtest/gtest.h>

namespace {

TEST(IOLocation, MoveLastLocalNameSplitsParentAndName) {
    struct Case {
        const char* path;
        // Two kinds of path fail: one with no name to take off ("/" and ""), and one with no
        // leading slash ("b"). Trailing slashes count for nothing, so "/a/b//" splits like "/a/b".
        const char* parent; // nullptr: the call fails and the location stays
        const char* name;
    } cases[] = {
        {"/a/b", "/a", "b"},           {"/b", "/", "b"},   {"/a/b/", "/a", "b"}, {"/a/b//", "/a", "b"},
        {"/a b/c;d", "/a b", "c;d"},   {"/", nullptr, ""}, {"", nullptr, ""},    {"b", nullptr, ""},
        {"/Ünï/çødé", "/Ünï", "çødé"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        IO::Location loc = LocationOf(c.path);
        IO::Name name;
        const GSErrCode err = loc.MoveLastLocalName(&name);
        if (c.parent == nullptr) {
            EXPECT_EQ(IO::ErrorBadParameter, err);
            EXPECT_EQ(LocationOf(c.path), loc);
            continue;
        }
        ASSERT_EQ(NoError, err);
        EXPECT_EQ(c.parent, BytesOf(loc));
        EXPECT_EQ(c.name, BytesOf(name));

        // Peeking needs a fresh location, since loc has already lost its last name. Both calls
        // must agree on the name, also where slashes trail.
        IO::Name peeked;
        ASSERT_EQ(NoError, LocationOf(c.path).GetLastLocalName(&peeked));
        EXPECT_EQ(name, peeked);
    }
}

TEST(IOLocation, AppendToLocalJoinsWithOneSlash) {
    struct Case {
        const char* parent;
        const char* name;
        const char* joined; // nullptr: refused
    } cases[] = {
        {"/a", "b", "/a/b"}, {"/", "b", "/b"},    {"/a/", "b", "/a/b"},
        {"", "b", nullptr},  {"/a", "", nullptr}, {"/a", "b/c", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.parent) + " + " + c.name);
        IO::Location loc = LocationOf(c.parent);
        const GSErrCode err = loc.AppendToLocal(NameOf(c.name));
        // The joining constructor has no error code to return, so a refused join shows as an empty
        // location. AppendToLocal reports the error instead and keeps the parent as it was.
        const IO::Location built(LocationOf(c.parent), NameOf(c.name));
        if (c.joined == nullptr) {
            EXPECT_EQ(IO::ErrorBadParameter, err);
            EXPECT_EQ(LocationOf(c.parent), loc);
            EXPECT_TRUE(built.IsEmpty());
        } else {
            EXPECT_EQ(NoError, err);
            EXPECT_EQ(c.joined, BytesOf(loc));
            EXPECT_EQ(loc, built);
        }
    }
}

TEST(IOLocation, NameWithZeroUnitIsRefused) {
    IO::Location loc = LocationOf("/a");
    // The name is built from code units because a C string would end at the zero and turn into the
    // valid name "x".
    EXPECT_EQ(IO::ErrorBadParameter, loc.AppendToLocal(IO::Name(Units({'x', 0, 'y'}))));
    EXPECT_FALSE(IO::Name(Units({'x', 0})).IsValid());
}

TEST(IOLocation, PathTextBecomesUTF8Bytes) {
    struct Case {
        GS::UniString text;
        std::string bytes; // empty: no byte form
    } cases[] = {
        {Units({'/', 'a'}), "/a"},
        {Units({'/', 0xE9}), "/\xC3\xA9"},
        {Units({'/', 0x20AC}), "/\xE2\x82\xAC"},
        {Units({'/', 0xD83D, 0xDE00}), "/\xF0\x9F\x98\x80"},
        // Bytes that are not UTF-8 travel as U+DC80..U+DCFF.
        {Units({'/', 0xDCFF, 0xDC80}), "/\xFF\x80"},
        {Units({'/', 0xD800}), ""},
        {Units({'/', 0xD800, 'a'}), ""},
        {Units({'/', 0xDC7F}), ""},
        {Units({'/', 0xDE00}), ""},
        {Units({'/', 'a', 0, 'b'}), ""},
    };
    // The pair D83D DE00 is one character: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, four bytes in
    // UTF-8. A lone DCFF stands for the raw byte FF, its low eight bits. DC7F and DE00 lie just
    // below and well above the raw byte range, so they are refused like any other unpaired
    // surrogate.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const IO::Location loc(c.text);
        IO::InlineText out;
        const GSErrCode err = loc.ToUTF8POSIXPath(&out);
        if (c.bytes.empty()) {
            EXPECT_EQ(IO::ErrorBadParameter, err);
            continue;
        }
        ASSERT_EQ(NoError, err);
        EXPECT_EQ(c.bytes, std::string(out.Get(), out.GetLength()));
        // The length leaves out the closing zero, which POSIX calls need to find the end of the
        // path.
        EXPECT_EQ('\0', out.Get()[out.GetLength()]);
        GS::UniString back;
        ASSERT_EQ(NoError, loc.ToPath(&back));
        EXPECT_EQ(c.text, back);
    }
}

TEST(IOLocation, EmptyLocationHasNoPath) {
    const IO::Location empty;
    // Filled beforehand, so that a failing ToPath that clears or overwrites its output is noticed.
    GS::UniString path = Units({'k', 'e', 'p', 't'});
    IO::InlineText bytes;
    EXPECT_EQ(IO::ErrorBadParameter, empty.ToPath(&path));
    EXPECT_EQ(IO::ErrorBadParameter, empty.ToUTF8POSIXPath(&bytes));
    EXPECT_EQ(Units({'k', 'e', 'p', 't'}), path);
}

TEST(IOLocation, AnyByteStringRoundTrips) {
    // Random bytes without zero bytes: decoding then encoding gives them back.
    unsigned seed = 12345;
    for (int round = 0; round < 2000; ++round) {
        std::string bytes = "/";
        const int n = 1 + round % 40;
        for (int i = 0; i < n; ++i) {
            // The fixed seed and unsigned wrap-around give the same bytes on each run, so a
            // reported round can be repeated.
            seed = seed * 1103515245u + 12345u;
            // The remainder is 0 to 254, so the byte is 1 to 255 and never ends the path early.
            // Slashes can come up too, and runs of them must survive.
            bytes.push_back(static_cast<char>(1 + (seed >> 16) % 255));
        }
        ASSERT_EQ(bytes, BytesOf(LocationOf(bytes))) << "round " << round;
    }
}

TEST(IOLocation, LongPathMovesToTheHeapIntact) {
    // The buffer holds a slash, n letters and the closing zero: n = 254 needs 256 bytes, n = 255
    // needs 257.
    for (const std::size_t n : {std::size_t(254), std::size_t(255), std::size_t(256), std::size_t(5000)}) {
        const std::string bytes = "/" + std::string(n, 'x');
        IO::InlineText out;
        ASSERT_EQ(NoError, LocationOf(bytes).ToUTF8POSIXPath(&out));
        EXPECT_EQ(bytes, std::string(out.Get(), out.GetLength()));
        EXPECT_EQ(bytes.size() + 1 > IO::InlineText::InlineCapacity, out.IsOnHeap()) << n;
        const IO::InlineText copy(out);
        EXPECT_EQ(bytes, std::string(copy.Get(), copy.GetLength()));
        // A short text gives the heap block up again. The copy must own its bytes, or it would now
        // read released or overwritten memory.
        out.Assign("/s", 2);
        EXPECT_FALSE(out.IsOnHeap());
        EXPECT_EQ(bytes, std::string(copy.Get(), copy.GetLength()));
    }
}

} // namespace
