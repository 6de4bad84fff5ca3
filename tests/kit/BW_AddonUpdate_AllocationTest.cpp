// Allocation of the versions file's reading: a text gathered from its lines
// in one reservation, a judging whose allocations do not grow with the
// lines, and a check that runs out of memory while it reads the downloaded
// file, which must end as a failed check and not as the end of the host. It links the test allocator
// (CountingAllocator) to count allocations and to make large ones fail on demand.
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

// A file of `lines` other add-ons' lines, the line that offers the update
// last.
std::string VersionsFileOf(long lines) {
    std::string file;
    for (long i = 0; i < lines; ++i)
        file += "OrvaSuiteTools 22.0.1.100 (AC220) 01/02/2018 ita int fra ger\n";
    return file + "OrvaSuiteLibrary 22.0.5.2300 (AC220) 15/10/2018\n";
}

const char kInstalled[] = "OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018";

TEST(VersionsAllocationTest, RunningOutOfMemoryWhileReadingIsAFileThatCannotBeRead) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string file = VersionsFileOf(40000);
    ASSERT_TRUE(folder.Write("versions.txt", file));
    const BW_Location location = LocationOf(folder / "versions.txt");
    const BW_String installed(kInstalled);

    struct Case {
        const char* name;
        bool withText;        // the judging that keeps the text, or the update check's
        std::size_t failFrom; // bytes
    } cases[] = {
        {"the file's bytes", true, file.size()},
        {"the decoded text", true, 2 * file.size()},
        {"the file's bytes, for the check", false, file.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BW_String text("left over");
        int readResult = -1;
        long firstOffer = 99;
        OrvaTest::Allocations::FailFrom(c.failFrom);
        const int verdict =
            c.withText ? BW_AddonUpdate_JudgeFile(location, installed, text, &firstOffer, &readResult)
                       : BW_AddonUpdate_JudgeFile(location, installed, &firstOffer, &readResult);
        OrvaTest::Allocations::FailFrom(0);
        EXPECT_EQ(BW_AddonUpdate_FileUnreadable, verdict);
        EXPECT_EQ(BW_AddonUpdate_TextNoMemory, readResult);
        EXPECT_EQ(-1, firstOffer);
    }
    // With the memory there, the same file offers the update.
    BW_String text;
    EXPECT_EQ(BW_AddonUpdate_UpdateAvailable,
              BW_AddonUpdate_JudgeFile(location, installed, text, nullptr, nullptr));
    EXPECT_EQ(BW_AddonUpdate_UpdateAvailable,
              BW_AddonUpdate_JudgeFile(location, installed, nullptr, nullptr));
}

// The walk over the lines allocates nothing per line, and the check holds
// the file's bytes and a piece of their text, never the whole text.
TEST(VersionsAllocationTest, JudgingCostsTheSameFewAllocationsWhateverTheLines) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const BW_String installed(kInstalled);
    long evaluated = -1, judged = -1;
    for (const long lines : {1000L, 40000L}) {
        SCOPED_TRACE(lines);
        const std::string file = VersionsFileOf(lines);
        const BW_String text(file.c_str(), static_cast<unsigned int>(file.size()), BW_String::Encoding_UTF8);
        long before = OrvaTest::Allocations::Count();
        EXPECT_EQ(BW_AddonUpdate_UpdateAvailable, BW_AddonUpdate_Evaluate(installed, text, nullptr));
        const long evaluating = OrvaTest::Allocations::Count() - before;
        EXPECT_LE(evaluating, 16);
        if (evaluated >= 0) {
            EXPECT_EQ(evaluating, evaluated);
        }
        evaluated = evaluating;

        ASSERT_TRUE(folder.Write("versions.txt", file));
        const BW_Location location = LocationOf(folder / "versions.txt");
        OrvaTest::Allocations::CountThisThread(true);
        const std::size_t held = OrvaTest::Allocations::HeldBytes();
        OrvaTest::Allocations::ResetPeak();
        before = OrvaTest::Allocations::Count();
        EXPECT_EQ(BW_AddonUpdate_UpdateAvailable,
                  BW_AddonUpdate_JudgeFile(location, installed, nullptr, nullptr));
        const long judging = OrvaTest::Allocations::Count() - before;
        const std::size_t peak = OrvaTest::Allocations::PeakBytes() - held;
        OrvaTest::Allocations::CountThisThread(false);
        EXPECT_LE(judging, 64);
        if (judged >= 0) {
            EXPECT_EQ(judging, judged);
        }
        judged = judging;
        // The bytes, a piece's units, and the file's name on the way.
        EXPECT_LE(peak, file.size() + 2 * 64 * 1024 + 16 * 1024);
    }
}

} // namespace
