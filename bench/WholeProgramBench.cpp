// The programs as a user runs them, each a process of its own, timed from
// its start to its end with its peak resident memory, side by side in one
// run:
//
// - the whole update check (`orva-host --fresh --script`: pick Check for
//   updates, wait for the result) of versions files of 64 KiB, 1 MiB and
//   8 MiB (the size limit), served by a local server on 127.0.0.1;
// - `orva-host --list` with the library add-on, beside a program that only
//   loads the add-on's module (dlopen_only);
// - `orva-validate --strictness 10` on the library add-on.
//
// The repetitions of all of them are interleaved at random; the table
// printed at the end takes each figure's fastest repetition of all runs
// (--runs, default 3), and says which goals hold.
#include "GoalTable.hpp"
#include "TestHttpServer.hpp"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using OrvaTest::TestHttpServer;

const std::uint64_t kSizes[] = {64 << 10, 1 << 20, 8 << 20};

// The versions file of `size` bytes the server publishes: other add-ons'
// lines, and the line that offers the update last.
std::string VersionsFile(std::uint64_t size) {
    const std::string filler = "OrvaSuiteTools 22.0.1.100 (AC220) 01/02/2018 ita int fra ger\n";
    const std::string last = "OrvaSuiteLibrary 22.0.5.2300 (AC220) 15/10/2018 ita int\n";
    std::string file;
    file.reserve(size);
    while (file.size() + filler.size() + last.size() <= size)
        file += filler;
    file += std::string(size - file.size() - last.size(), '\n');
    return file + last;
}

TestHttpServer& Server() {
    static TestHttpServer server;
    return server;
}

// The server, with each size under a base address of its own.
std::string ServerFor(std::uint64_t size) {
    static bool served = false;
    if (!served) {
        for (const std::uint64_t s : kSizes)
            Server().Serve("/" + std::to_string(s) + "/update_plugins/versions16.txt",
                           TestHttpServer::Body(200, VersionsFile(s)));
        served = true;
    }
    return Server().Url("/" + std::to_string(size));
}

const std::string& Folder() {
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/orva-bench-XXXXXX";
        return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }();
    return folder;
}

const std::string& CheckScript() {
    static const std::string path = [] {
        const std::string file = Folder() + "/check.script";
        std::ofstream(file) << "menu 32501\npick 3\nwindow 32755\nwait 20\n"
                               "expect item 3 text \"An update is available.\"\n";
        return file;
    }();
    return path;
}

struct ProcessEnd {
    bool ok = false;
    double seconds = 0;
    long peakKiB = 0;
};

// Runs the program to its end through peak_of (which times it and takes its
// peak memory), output thrown away, the environment with `env` added; ok
// when it ended with 0.
ProcessEnd RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    const std::string figures = Folder() + "/figures";
    std::vector<std::string> all = {ORVA_PEAK_OF_EXE, figures}, environment;
    all.insert(all.end(), argv.begin(), argv.end());
    for (char** e = environ; *e != nullptr; ++e)
        environment.emplace_back(*e);
    environment.insert(environment.end(), env.begin(), env.end());
    std::vector<char*> args, envp;
    for (std::string& a : all)
        args.push_back(a.data());
    args.push_back(nullptr);
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ProcessEnd end;
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            std::ifstream in(figures);
            end.ok = static_cast<bool>(in >> end.seconds >> end.peakKiB);
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return end;
}

void Measure(benchmark::State& state, const std::vector<std::string>& argv,
             const std::vector<std::string>& env) {
    long peak = 0;
    for (auto _ : state) {
        const ProcessEnd end = RunProcess(argv, env);
        if (!end.ok) {
            state.SkipWithError((argv[0] + " did not end with 0").c_str());
            break;
        }
        state.SetIterationTime(end.seconds);
        peak = std::max(peak, end.peakKiB);
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
}

void UpdateCheck(benchmark::State& state) {
    const std::uint64_t size = kSizes[state.range(0)];
    Measure(state, {ORVA_HOST_EXE, "--fresh", "--script", CheckScript()},
            {"ORVA_HOST_LANGUAGE=int", "ORVA_UPDATE_SERVER=" + ServerFor(size)});
    state.counters["file_KiB"] = static_cast<double>(size) / 1024.0;
}

void HostList(benchmark::State& state) {
    Measure(state, {ORVA_HOST_EXE, "--list", "--addon", ORVA_ADDON_BUNDLE},
            {"ORVA_SETTINGS_DIR=" + Folder()});
}

void DlopenOnly(benchmark::State& state) {
    Measure(state, {ORVA_DLOPEN_ONLY_EXE, ORVA_ADDON_MODULE}, {});
}

void Validate(benchmark::State& state) {
    Measure(state, {ORVA_VALIDATE_EXE, "--strictness", "10", ORVA_ADDON_BUNDLE}, {});
}

BENCHMARK(UpdateCheck)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15);
BENCHMARK(HostList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(15);
BENCHMARK(DlopenOnly)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(15);
BENCHMARK(Validate)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);

void PrintTable(const OrvaBench::FastestRuns& runs) {
    using OrvaBench::Ratio;
    std::printf("\nWhole programs, fastest of all runs\n\nThe update check\n%-10s %10s %10s %12s %12s\n",
                "file", "ms", "x 64 KiB", "peak MiB", "added MiB");
    const double first = runs.Time("UpdateCheck", "0");
    const double firstPeak = runs.Counter("UpdateCheck", "0", "peak_MiB");
    for (int i = 0; i < 3; ++i) {
        const double ms = runs.Time("UpdateCheck", std::to_string(i));
        const double peak = runs.Counter("UpdateCheck", std::to_string(i), "peak_MiB");
        std::printf("%7.0f KiB %10.1f %10.2f %12.1f %12.1f\n", static_cast<double>(kSizes[i]) / 1024.0, ms,
                    Ratio(ms, first), peak, peak - firstPeak);
    }
    const double list = runs.Time("HostList", "");
    const double dlopenOnly = runs.Time("DlopenOnly", "");
    const double validate = runs.Time("Validate", "");
    std::printf("\n%-44s %10.1f ms\n%-44s %10.1f ms\n%-44s %10.1f ms\n", "orva-host --list", list,
                "dlopen of the add-on's module only", dlopenOnly, "orva-validate --strictness 10", validate);

    OrvaBench::GoalTable goals;
    goals.AtMost("update check of 8 MiB <= 4x the check of 64 KiB",
                 Ratio(runs.Time("UpdateCheck", "2"), first), 4.0);
    // Either peak missing (its check failed) leaves no figure: missed.
    const double largePeak = runs.Counter("UpdateCheck", "2", "peak_MiB");
    goals.AtMost("peak memory the 8 MiB check adds <= 2x the file",
                 firstPeak < 0 || largePeak < 0 ? std::nan("") : (largePeak - firstPeak) / 8.0, 2.0);
    goals.AtMost("orva-host --list <= 1.1x the module's dlopen alone", Ratio(list, dlopenOnly), 1.1);
    goals.AtMost("orva-validate --strictness 10 < 1.5 s", validate / 1000.0, 1.5);
    goals.Print();
}

} // namespace

int main(int argc, char** argv) {
    int runs = 0;
    if (!OrvaBench::Initialize(argc, argv, runs))
        return 1;
    if (Folder().empty()) {
        std::fprintf(stderr, "whole_program_bench: no folder of its own could be made\n");
        return 1;
    }
    OrvaBench::FastestRuns reporter;
    OrvaBench::RunAll(runs, reporter);
    PrintTable(reporter);
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
    return 0;
}
