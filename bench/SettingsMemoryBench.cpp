// The memory a large settings store costs: a load, a save of the loaded
// store, and the automatic-update switch's toggle (LoadSetSave: the file
// read afresh under its lock, the change made, the file written), on files
// of many short records and of a few long values, in a real temporary
// folder. Each figure is the process's peak resident memory during the step
// above what it held before the store was first loaded, per byte of the
// file; the records alone (BW_String keeps UTF-16, two bytes a character)
// are the "records" figure.
//
//   taskset -c 2 build/bench/bench/settings_memory_bench
//   taskset -c 2 build/bench/bench/settings_memory_bench --benchmark_filter=MiB:200/
#include "BW_AddonSettings.hpp"
#include "BW_SettingsFormat.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace {

const double kMiB = 1024.0 * 1024.0;

// A "Vm...:" figure of /proc/self/status, in bytes; -1 when unknown.
double StatusBytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return 1024.0 * static_cast<double>(std::strtol(line.c_str() + std::strlen(key), nullptr, 10));
    return -1.0;
}

// From now on VmHWM is the peak from here.
void ResetPeak() {
    malloc_trim(0);
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

enum Shape { kShortRecords = 0, kLongValues = 1 };

// A settings folder of its own whose add-on file holds about `mib` MiB of
// records of the shape; the file's size.
std::string MakeFolder(long mib, Shape shape, double& fileBytes) {
    char pattern[] = "/tmp/orva-bench-XXXXXX";
    const std::string folder = ::mkdtemp(pattern);
    ::setenv("ORVA_SETTINGS_DIR", folder.c_str(), 1);
    const std::size_t target = static_cast<std::size_t>(mib) << 20;
    const std::string longValue(1 << 20, 'v');
    std::string plain;
    plain.reserve(target + (2 << 20));
    plain += "$AutoUpdate: 1\n";
    for (long i = 0; plain.size() < target; ++i) {
        plain += "$Key" + std::to_string(i) + ": ";
        plain += shape == kShortRecords ? "a value of some thirty characters" : longValue;
        plain += '\n';
    }
    BW_SettingsFormat_SwapNibbles(plain.data(), plain.size());
    std::FILE* file = std::fopen((folder + "/OrvaSuiteLibrary_220.cfg").c_str(), "wb");
    std::fwrite(plain.data(), 1, plain.size(), file);
    std::fclose(file);
    fileBytes = static_cast<double>(plain.size());
    return folder;
}

void Report(benchmark::State& state, double peak, double empty, double held, double fileBytes) {
    state.counters["file_MiB"] = fileBytes / kMiB;
    state.counters["peak_MiB"] = (peak - empty) / kMiB;
    state.counters["peak_per_file_byte"] = (peak - empty) / fileBytes;
    state.counters["records_per_file_byte"] = (held - empty) / fileBytes;
}

// step 0: a load; 1: a save of the loaded store; 2: the switch's toggle.
void BM_SettingsMemory(benchmark::State& state) {
    const long mib = state.range(0);
    const Shape shape = static_cast<Shape>(state.range(1));
    const long step = state.range(2);
    double fileBytes = 0.0;
    const std::string folder = MakeFolder(mib, shape, fileBytes);
    double peak = 0.0;
    double empty = 0.0;
    double held = 0.0;
    bool on = true;
    for (auto _ : state) {
        state.PauseTiming();
        // An empty store in memory (the clear is never saved), then, for a
        // save, the whole file loaded.
        BW_AddonSettings_Clear(BW_AddonSettings_ThisAddon);
        malloc_trim(0);
        empty = StatusBytes("VmRSS:");
        if (step != 0) {
            BW_AddonSettings_Load(BW_AddonSettings_ThisAddon, false);
            held = StatusBytes("VmRSS:");
        }
        ResetPeak();
        state.ResumeTiming();
        bool done = false;
        switch (step) {
        case 0:
            done = BW_AddonSettings_Load(BW_AddonSettings_ThisAddon, false);
            break;
        case 1:
            done = BW_AddonSettings_Save(BW_AddonSettings_ThisAddon);
            break;
        default:
            on = !on;
            done =
                BW_AddonSettings_LoadSetSave(BW_AddonSettings_ThisAddon, "AutoUpdate", on ? "1" : "0", true);
            break;
        }
        state.PauseTiming();
        peak = StatusBytes("VmHWM:");
        if (step == 0)
            held = StatusBytes("VmRSS:");
        state.ResumeTiming();
        if (!done)
            state.SkipWithError("the store was not loaded or saved");
    }
    Report(state, peak, empty, held, fileBytes);
    BW_AddonSettings_Clear(BW_AddonSettings_ThisAddon);
    std::filesystem::remove_all(folder);
}

void Cases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"MiB", "long_values", "step"});
    for (const long mib : {64L, 200L})
        for (const long shape : {0L, 1L})
            for (const long step : {0L, 1L, 2L})
                b->Args({mib, shape, step});
}

BENCHMARK(BM_SettingsMemory)->Apply(Cases)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
