// The versions file's reading and the whole update check:
//   BM_VersionsReader  splitting a text into lines and reading it with the
//                      add-ons' reader, for one entry with 1x, 10x and 100x
//                      the text lines of a long entry (time per line should
//                      stay flat);
//   BM_UpdateCheck     a manual check, download to result window, against the
//                      local server on 127.0.0.1, for versions files of 64 KiB
//                      to 1 MiB and one at the size limit, with the most the
//                      check holds through operator new at once and the
//                      resident memory it adds to the process.
#include "BW_AddonSettings.hpp"
#include "BW_AddonUpdate_Check.hpp"
#include "BW_AddonUpdate_Versions.hpp"
#include "BW_Resource.hpp"
#include "CountingAllocator.hpp"
#include "ScopedUpdateServer.hpp"
#include "SettingsFolder.hpp"
#include "TestHost.hpp"
#include "TestHttpServer.hpp"
#include "UpdateResultDialog.hpp"

#include "dg/DialogManager.hpp"
#include "dg/DialogResourceReader.hpp"
#include "screen/Screen.hpp"
#include "screen/TestUser.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <string>

namespace {

using OrvaTest::kResultDialog;
using OrvaTest::TestHttpServer;

const char kEntry[] = "OrvaSuiteLibrary 22.0.5.2300 (AC220) 15/10/2018 ita int\n";
const char kTextLine[] = "# Fixes and improvements of this release, one line of its long description.\n";
// The text lines of one long entry.
const long kEntryTextLines = 2000;

// A "Vm...:" figure of /proc/self/status, in KiB; -1 when unknown.
long StatusKiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::strtol(line.c_str() + std::strlen(key), nullptr, 10);
    return -1;
}

void ResetPeakRss() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

void BM_VersionsReader(benchmark::State& state) {
    const long textLines = kEntryTextLines * state.range(0);
    std::string file = "* versions\n" + std::string(kEntry);
    for (long i = 0; i < textLines; ++i)
        file += kTextLine;
    file += "OrvaSuite 20/10/2018\n";
    const BW_String text(file.c_str(), static_cast<unsigned int>(file.size()), BW_String::Encoding_UTF8);
    for (auto _ : state) {
        BW_List<BW_String> lines;
        text.SplitLines(lines, true, true);
        BW_List<BW_AddonUpdate_Message> messages;
        BW_List<BW_AddonUpdate_Addon> addons;
        BW_List<BW_AddonUpdate_Library> libraries;
        BW_AddonUpdate_ReadVersionsLines(lines, messages, addons, libraries, nullptr, nullptr);
        if (addons.count != 1 || libraries.count != 1)
            state.SkipWithError("the entries were not read");
        benchmark::DoNotOptimize(addons[0].text.length);
    }
    state.SetItemsProcessed(state.iterations() * textLines);
    state.counters["text_lines"] = static_cast<double>(textLines);
    state.counters["ns_per_line"] =
        benchmark::Counter(static_cast<double>(state.iterations() * textLines),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Everything the check needs but a real host: the test host, the dialog
// manager with the result window, a user who answers alerts, a settings
// folder of its own and the local server.
struct CheckWorld {
    TestHost host;
    TestHttpServer server;
    ScopedUpdateServer pointed{server.Url("")};
    SettingsFolder settings;
    orva::screen::TestUser user;

    CheckWorld() {
        host.SetString(BW_ResID_CommonStrings + BW_Language_International, 35, u"Up to date.");
        host.SetString(BW_ResID_CommonStrings + BW_Language_International, 34, u"Update available.");
        orva::dg::DialogResourceTable dialogs;
        orva::dg::ResourceError error;
        orva::dg::ParseDialogResources(kResultDialog, dialogs, error);
        orva::dg::DialogManager::Get().Resources().Set(TestHost::kResModule, dialogs, {});
        orva::screen::Screen::Get().SetUser(&user);
        user.OnAlert([](const orva::screen::AlertView&) { return short(1); });
        settings.UseHere();
        BW_AddonSettings_Load(BW_AddonSettings_ThisAddon, false);
    }
    ~CheckWorld() { orva::screen::Screen::Get().SetUser(nullptr); }
};

CheckWorld& World() {
    static CheckWorld world;
    return world;
}

// A versions file of `size` bytes: comments and other add-ons' lines, and
// the line that offers the update last.
TestHttpServer::Route VersionsOfSize(std::uint64_t size) {
    const std::string filler = "OrvaSuiteTools 22.0.1.100 (AC220) 01/02/2018 ita int fra ger\n";
    const std::string last = "\n" + std::string(kEntry); // after a filler line cut anywhere
    return TestHttpServer::Generated(size, [=](std::uint64_t offset, char* data, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint64_t at = offset + i;
            data[i] = at >= size - last.size() ? last[at - (size - last.size())] : filler[at % filler.size()];
        }
    });
}

void BM_UpdateCheck(benchmark::State& state) {
    CheckWorld& world = World();
    const std::uint64_t size = static_cast<std::uint64_t>(state.range(0));
    world.server.Serve("/update_plugins/versions16.txt", VersionsOfSize(size));
    long peakAdded = 0;
    std::size_t peakHeld = 0;
    const BW_String installed("OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018");
    for (auto _ : state) {
        ResetPeakRss();
        const long base = StatusKiB("VmRSS:");
        // What the check's thread holds through operator new (the kit's
        // strings and buffers); the server's threads are not counted.
        OrvaTest::Allocations::CountThisThread(true);
        const std::size_t heldBefore = OrvaTest::Allocations::HeldBytes();
        OrvaTest::Allocations::ResetPeak();
        const std::size_t alerts = world.user.Alerts().size();
        BW_AddonUpdate_CheckForUpdate(true, installed, BW_String("OrvaSuite"));
        Platform::RunLoop::Main().RunUntil([] { return false; }, 60.0);
        peakAdded = std::max(peakAdded, StatusKiB("VmHWM:") - base);
        peakHeld = std::max(peakHeld, OrvaTest::Allocations::PeakBytes() - heldBefore);
        OrvaTest::Allocations::CountThisThread(false);
        const orva::dg::Dialog* window = nullptr;
        for (const orva::dg::Dialog* shown : orva::dg::DialogManager::Get().ShownWindows())
            window = shown;
        const bool update = window != nullptr && window->FindItem(3) != nullptr &&
                            window->FindItem(3)->text.ToUTF8() == "Update available.";
        if (!update || world.user.Alerts().size() != alerts) {
            state.SkipWithError(window == nullptr ? "no result window" : "the check did not find the update");
            break;
        }
        if (window != nullptr)
            DGModelessClose(window->Id());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["file_KiB"] = static_cast<double>(size) / 1024.0;
    // Resident memory added at the peak: meaningful for the first check of a
    // process, before freed heap stays resident.
    state.counters["rss_added_MiB"] = static_cast<double>(peakAdded) / 1024.0;
    state.counters["new_peak_MiB"] = static_cast<double>(peakHeld) / (1024.0 * 1024.0);
}

BENCHMARK(BM_VersionsReader)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateCheck)
    ->Arg(64 << 10)
    ->Arg(256 << 10)
    ->Arg(1 << 20)
    ->Arg(static_cast<std::int64_t>(BW_AddonUpdate_MaxVersionsFileBytes))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
