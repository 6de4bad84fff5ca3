// What a save of a settings store costs: LoadSetSave (the lock, the file
// read afresh, the change made to it, the synced write) beside the plain
// replacement of the file with the same bytes, for stores of a few records
// and of many, in a real temporary folder.
#include "BW_AddonSettings.hpp"
#include "BW_File.hpp"
#include "BW_SettingsFormat.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// A settings folder of its own, holding a store of `records` records.
std::string Folder(long records) {
    char pattern[] = "/tmp/orva-bench-XXXXXX";
    const std::string folder = ::mkdtemp(pattern);
    ::setenv("ORVA_SETTINGS_DIR", folder.c_str(), 1);
    BW_AddonSettings_Load(BW_AddonSettings_ThisAddon, false);
    BW_AddonSettings_Clear(BW_AddonSettings_ThisAddon);
    for (long i = 0; i < records; ++i)
        BW_AddonSettings_Set(BW_AddonSettings_ThisAddon, ("Key" + std::to_string(i)).c_str(),
                             "a value of some thirty characters", true);
    BW_AddonSettings_Save(BW_AddonSettings_ThisAddon);
    return folder;
}

void RemoveFolder(const std::string& folder) {
    std::filesystem::remove_all(folder);
}

void BM_LoadSetSave(benchmark::State& state) {
    const std::string folder = Folder(state.range(0));
    long i = 0;
    for (auto _ : state) {
        const bool saved = BW_AddonSettings_LoadSetSave(BW_AddonSettings_ThisAddon, "AutoUpdate",
                                                        (i++ % 2) ? "1" : "0", true);
        if (!saved)
            state.SkipWithError("not saved");
    }
    RemoveFolder(folder);
}

void BM_PlainReplace(benchmark::State& state) {
    const std::string folder = Folder(state.range(0));
    BW_Location location;
    BW_AddonSettings_GetLocation(BW_AddonSettings_ThisAddon, location);
    BW_CString bytes;
    BW_File::ReadAllBin(location, bytes, nullptr);
    for (auto _ : state) {
        if (BW_File::ReplaceBin(location, bytes.data, static_cast<long>(bytes.length)) != 0)
            state.SkipWithError("not written");
    }
    RemoveFolder(folder);
}

BENCHMARK(BM_LoadSetSave)->Arg(3)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainReplace)->Arg(3)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
