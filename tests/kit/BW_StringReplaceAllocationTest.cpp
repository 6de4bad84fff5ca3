// Replace(what, with) counts its matches first so that it allocates the
// result once. The test allocator (CountingAllocator) counts the
// allocations made while the replacement runs.
#include "BW_String.hpp"
#include "CountingAllocator.hpp"
#include "StringAssertions.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(BW_StringReplaceAllocation, AllocatesTheResultOnce) {
    struct Case {
        const char* name;
        std::string what, with;
        std::string piece; // the text is this piece many times over
    };
    const std::vector<Case> cases = {
        {"growing", ";", "; and then ", "field;"},
        {"shrinking", "\r\n", "", "line\r\n"},
        {"same size", "ab", "xy", "abab-"},
        {"no match", "zz", "y", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string source, expected;
        for (int i = 0; i < 2000; ++i)
            source += c.piece;
        for (std::size_t at = 0; at < source.size();) {
            const std::size_t found = source.find(c.what, at);
            if (found == std::string::npos) {
                expected += source.substr(at);
                break;
            }
            expected += source.substr(at, found - at) + c.with;
            at = found + c.what.size();
        }
        const BW_String text(source.c_str()), what(c.what.c_str()), with(c.with.c_str());

        const long before = OrvaTest::Allocations::Count();
        const BW_String replaced = text.Replace(what, with);
        const long made = OrvaTest::Allocations::Count() - before;

        EXPECT_EQ(made, 1);
        EXPECT_TRUE(IsString(replaced, expected.c_str()));
        EXPECT_EQ(replaced.capacity, replaced.length + 1);
    }
}

} // namespace
