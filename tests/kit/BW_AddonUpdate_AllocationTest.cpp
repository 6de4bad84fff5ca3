// Allocation of the versions file's reading: a text gathered from its lines
// in one reservation, and a check that runs out of memory while it reads the
// downloaded file, which must end as a failed check and not as the end of
// the host. It links the test allocator (CountingAllocator) to count
// allocations and to make large ones fail on demand.
#include "BW_AddonUpdate_Versions.hpp"
#include "BW_File.hpp"
#include "CountingAllocator.hpp"
#include "KitPaths.hpp"
#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VersionsAllocationTest, AnEntrysTextIsGatheredInOneReservation) {
    long counted = -1;
    for (const long textLines : {10L, 1000L, 20000L}) {
        SCOPED_TRACE(textLines);
        std::string file = "OrvaSuiteLibrary 22.0.5.2300 (AC220) 15/10/2018\n";
        for (long i = 0; i < textLines; ++i)
            file += "# line " + std::to_string(i) + " of the description\n";
        BW_List<BW_String> lines;
        BW_String(file.c_str()).SplitLines(lines, true, true);

        long index = 0;
        const long before = OrvaTest::Allocations::Count();
        const BW_String text = BW_AddonUpdate_ReadText(index, lines);
        const long allocations = OrvaTest::Allocations::Count() - before;
        EXPECT_EQ(index, textLines); // on the last text line: an empty line follows
        EXPECT_EQ(text.length, static_cast<unsigned int>(file.size() - file.find('#') - 2 * textLines - 1));
        // The same few allocations however many lines there are.
        if (counted >= 0) {
            EXPECT_EQ(allocations, counted);
        }
        counted = allocations;
        EXPECT_LE(allocations, 4);
    }
}

TEST(VersionsAllocationTest, RunningOutOfMemoryWhileReadingIsAFileThatCannotBeRead) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.IsValid());
    std::string file;
    while (file.size() < 2 * 1024 * 1024)
        file += "OrvaSuiteLibrary 22.0.5.2300 (AC220) 15/10/2018\n";
    ASSERT_TRUE(folder.Write("versions.txt", file));
    const BW_Location location = LocationOf(folder / "versions.txt");
    const BW_String installed("OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018");

    struct Case {
        const char* name;
        std::size_t failFrom; // bytes
        long failAfter;       // allocations from the start of the judging
    } cases[] = {
        {"the file's bytes", file.size(), 0},
        {"the decoded text", 2 * file.size(), 0},
        // Far into the walk over its 43690 lines.
        {"a line", 0, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BW_String text("left over");
        int readResult = -1;
        long firstOffer = 99;
        OrvaTest::Allocations::FailFrom(c.failFrom);
        OrvaTest::Allocations::FailAt(c.failAfter != 0 ? OrvaTest::Allocations::Count() + c.failAfter : 0);
        const int verdict = BW_AddonUpdate_JudgeFile(location, installed, text, &firstOffer, &readResult);
        OrvaTest::Allocations::FailFrom(0);
        OrvaTest::Allocations::FailAt(0);
        EXPECT_EQ(BW_AddonUpdate_FileUnreadable, verdict);
        EXPECT_EQ(BW_AddonUpdate_TextNoMemory, readResult);
        EXPECT_EQ(-1, firstOffer);
    }
    // With the memory there, the same file offers the update.
    BW_String text;
    EXPECT_EQ(BW_AddonUpdate_UpdateAvailable,
              BW_AddonUpdate_JudgeFile(location, installed, text, nullptr, nullptr));
}

} // namespace
