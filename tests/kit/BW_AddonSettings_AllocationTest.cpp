// The memory a large settings store costs, counted by the test allocator
// (CountingAllocator) on this thread: a load holds the records and the
// file's bytes, a save the records and the bytes it writes, and the
// switch's toggle (LoadSetSave, the file read afresh) never the old
// records beside the new ones. The figures for files of hundreds of MiB are
// bench/SettingsMemoryBench's.
#include "BW_AddonSettings.hpp"
#include "BW_SettingsFormat.hpp"
#include "CountingAllocator.hpp"
#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

namespace Allocations = OrvaTest::Allocations;

const BW_AddonSettings_Type kOwn = BW_AddonSettings_ThisAddon;

class SettingsAllocation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.IsValid());
        ::setenv("ORVA_SETTINGS_DIR", folder.Path().c_str(), 1);
        // 64 values of 64 KiB: 4 MiB, the records twice that as UTF-16.
        std::string plain = "$AutoUpdate: 1\n";
        for (int i = 0; i < 64; ++i)
            plain += "$Key" + std::to_string(i) + ": " + std::string(64 * 1024, 'v') + "\n";
        fileBytes = plain.size();
        BW_SettingsFormat_SwapNibbles(plain.data(), plain.size());
        ASSERT_TRUE(folder.Write("OrvaSuiteLibrary_220.cfg", plain));
        BW_AddonSettings_Clear(kOwn);
        Allocations::CountThisThread(true);
    }
    void TearDown() override {
        BW_AddonSettings_Clear(kOwn);
        Allocations::CountThisThread(false);
    }

    // The bytes the step held at its peak beyond what was held before it.
    template <typename Step> std::size_t PeakOf(Step step) {
        const std::size_t before = Allocations::HeldBytes();
        Allocations::ResetPeak();
        step();
        return Allocations::PeakBytes() - before;
    }

    ScratchFolder folder;
    std::size_t fileBytes = 0;
};

TEST_F(SettingsAllocation, ALoadHoldsTheRecordsAndOneCopyOfTheFile) {
    const std::size_t before = Allocations::HeldBytes();
    const std::size_t peak = PeakOf([] { ASSERT_TRUE(BW_AddonSettings_Load(kOwn, false)); });
    const std::size_t records = Allocations::HeldBytes() - before;
    EXPECT_GE(records, 2 * fileBytes - 4096); // UTF-16
    EXPECT_LE(peak, records + fileBytes + fileBytes / 16);
}

TEST_F(SettingsAllocation, ASaveHoldsTheRecordsAndTheBytesItWritesOnly) {
    ASSERT_TRUE(BW_AddonSettings_Load(kOwn, false));
    const std::size_t records = Allocations::HeldBytes();
    // The loaded store written as it is: the file is read only to be checked
    // for damage, and the records are encoded where they are.
    EXPECT_LE(PeakOf([] { ASSERT_TRUE(BW_AddonSettings_Save(kOwn)); }), fileBytes + fileBytes / 16);
    // The toggle: the file's records take the store's place, not a place
    // beside them.
    EXPECT_LE(PeakOf([] { ASSERT_TRUE(BW_AddonSettings_LoadSetSave(kOwn, "AutoUpdate", "0", true)); }),
              fileBytes + fileBytes / 16);
    EXPECT_EQ(Allocations::HeldBytes(), records);
    EXPECT_EQ(BW_AddonSettings_GetLong(kOwn, "AutoUpdate", false), 0);
    EXPECT_EQ(BW_AddonSettings_GetCount(kOwn), 65);
}

} // namespace
