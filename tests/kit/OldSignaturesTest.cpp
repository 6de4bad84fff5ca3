// Code written for the kit's earlier signatures, as the suite's other
// add-ons have it, still compiles (with warnings as errors) and works: calls
// that ignore what BW_Language_Write and BW_AddonSettings_LoadSetSave now
// answer, and BW_General::URLDownload's address taken with its
// four-parameter type. What no longer compiles is told in
// docs/ADDON-GUIDE.md ("What changed for existing add-ons").
#include "BW_AddonSettings.hpp"
#include "BW_General.hpp"
#include "BW_Language.hpp"
#include "BW_Resource.hpp"

#include "ChildProcess.hpp"
#include "SettingsFolder.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// The four-parameter download, as a pointer of the type it always had.
typedef bool (*OldDownload)(const BW_String& url, const BW_Location& destination, BW_URL_CallBack callBack,
                            void* userData);

int CountCalls(BW_URL_Message, double, void* userData) {
    ++*static_cast<int*>(userData);
    return 0;
}

TEST(OldSignatures, CallsThatIgnoreTheNewResultsStillSave) {
    SettingsFolder settings;
    settings.UseHere();
    const std::string done = ChildProcess::Run([] {
        gBW_Language = 0;
        BW_Language_Write();
        BW_AddonSettings_LoadSetSave(BW_AddonSettings_ThisAddon, "OldCaller", "1", true);
        return std::string("done");
    });
    ASSERT_EQ(done, "done");
    EXPECT_EQ(settings.Own(), "$Language_str: ita\n$OldCaller: 1\n");
}

TEST(OldSignatures, TheFourParameterDownloadKeepsItsType) {
    const OldDownload download = &BW_General::URLDownload;
    int calls = 0;
    // An empty address cannot start: false, and no callback ever.
    EXPECT_FALSE(download(BW_String(""), BW_Location(), CountCalls, &calls));
    EXPECT_EQ(calls, 0);
}

} // namespace
