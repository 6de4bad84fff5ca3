// Downloads a large body from a local server with the runtime's HTTP stream,
// read in 16384-byte chunks and written to a file as the kit's download does,
// with the kit's BW_General::URLDownload itself, and with `curl -s -o`, side
// by side. Reports throughput and the peak resident memory of each (the
// stream's and the kit's are this process's, which also holds the server;
// curl's is the child's).
#include "BW_General.hpp"
#include "TestHttpServer.hpp"
#include "platform/loop/RunLoop.hpp"
#include "platform/net/HttpStream.hpp"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <thread>

// POSIX leaves this declaration to the program. It hands this process's environment on to curl.
extern char** environ;

namespace {

using OrvaTest::TestHttpServer;
using Platform::HttpStream;
using Platform::RunLoop;

constexpr std::uint64_t kMiB = 1024 * 1024;

// Created at the first call and shared by the three benchmarks until the process ends.
TestHttpServer& Server() {
    static TestHttpServer server;
    return server;
}

std::string Target(std::uint64_t mib) {
    return "/body" + std::to_string(mib);
}

// Sets up the body before it returns the address, so the benchmarks call it ahead of their timed
// loops. For 16 the path is "/body16" and the body 16 * 1048576 = 16777216 bytes.
std::string Url(std::uint64_t mib) {
    Server().Serve(Target(mib), TestHttpServer::Generated(mib * kMiB, TestHttpServer::Pattern()));
    return Server().Url(Target(mib));
}

// The directory is made once, at the first call, so every call gives the same path. The benchmarks
// share this one file and must not run at the same time.
std::string TempFile() {
    static const std::string dir = [] {
        // A writable array, because mkdtemp replaces the six X characters in place.
        char pattern[] = "/tmp/orva-bench-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    return dir + "/download.bin";
}

// A "Vm...:" figure of /proc/PID/status, in KiB; -1 when unknown.
long StatusKiB(const std::string& process, const char* key) {
    // The key must include the colon. For a line such as "VmHWM:    5124 kB", strtol starts behind
    // the key, skips the blanks and stops at the unit, which gives 5124.
    std::ifstream status("/proc/" + process + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::strtol(line.c_str() + std::strlen(key), nullptr, 10);
    return -1;
}

// Peak resident set of this process since the last reset, in KiB.
long PeakRssKiB() {
    return StatusKiB("self", "VmHWM:");
}

// On Linux, writing 5 to clear_refs sets VmHWM back to the current resident size. Without it a run
// would report the highest peak of any earlier one.
void ResetPeakRss() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

struct Figures {
    double bytesPerSecond = 0;
    double peakMiB = 0;
    double baseMiB = 0; // resident before the download began
};
// Keyed by method and size, such as "stream/16". The benchmarks fill it and main looks the same
// keys up, so both must spell them alike.
std::map<std::string, Figures> sFigures;

void BM_HttpStream(benchmark::State& state) {
    const std::uint64_t mib = static_cast<std::uint64_t>(state.range(0));
    const std::string url = Url(mib);
    double seconds = 0;
    long peak = 0;
    long base = 0;
    // The seconds summed here start after the file is opened and end once it is closed. The
    // framework's own time covers the whole pass, so its figures differ a little from those main
    // prints.
    for (auto _ : state) {
        ResetPeakRss();
        base = std::max(base, StatusKiB("self", "VmRSS:"));
        const int fd = ::open(TempFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        std::uint64_t received = 0;
        bool done = false;
        bool failed = false;
        const double start = Platform::Steady().Now();
        auto stream = HttpStream::CreateGet(url);
        // The callback holds references to this pass's local variables, so the stream must not
        // outlive them.
        stream->SetClient(HttpStream::kAllEvents, [&](HttpStream& s, HttpStream::Event event) {
            if (event == HttpStream::kBytesAvailable) {
                char buffer[16384];
                const long n = s.Read(buffer, sizeof buffer);
                // A read may give fewer bytes than the buffer holds, so just n bytes are counted
                // and written. A short write counts as a failure; a result of 0 or less ends the
                // wait.
                if (n > 0) {
                    received += static_cast<std::uint64_t>(n);
                    if (::write(fd, buffer, static_cast<std::size_t>(n)) != n)
                        failed = true;
                } else {
                    done = true;
                    failed = n < 0;
                }
            } else if (event == HttpStream::kEndEncountered || event == HttpStream::kErrorOccurred) {
                done = true;
                failed = failed || event == HttpStream::kErrorOccurred;
            }
        });
        // Scheduled on the loop that RunUntil runs below; the callback sets done there, which ends
        // the wait.
        stream->Schedule(RunLoop::Main(), RunLoop::kCommonModes);
        stream->Open();
        RunLoop::Main().RunUntil([&] { return done; });
        stream.reset();
        ::close(fd);
        seconds += Platform::Steady().Now() - start;
        peak = std::max(peak, PeakRssKiB());
        // The byte count also catches a body that ends early without an error event.
        if (failed || received != mib * kMiB)
            state.SkipWithError("download failed or incomplete");
        ::unlink(TempFile().c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * mib * kMiB));
    state.counters["peak_rss_MiB"] = static_cast<double>(peak) / 1024.0;
    state.counters["base_rss_MiB"] = static_cast<double>(base) / 1024.0;
    // Total bytes over the summed seconds: 5 passes of 16 MiB in 0.1 s give 800 MiB/s.
    sFigures["stream/" + std::to_string(mib)] = {
        static_cast<double>(state.iterations() * mib * kMiB) / seconds, static_cast<double>(peak) / 1024.0,
        static_cast<double>(base) / 1024.0};
}

struct KitDownload {
    bool done = false;
    bool failed = false;
};

// Only the two final messages change the record; any other leaves done false, so the caller keeps
// waiting.
int KitCallBack(BW_URL_Message message, double, void* userData) {
    KitDownload* download = static_cast<KitDownload*>(userData);
    if (message == BW_URL_Completed || message == BW_URL_Failed) {
        download->done = true;
        download->failed = message == BW_URL_Failed;
    }
    return 0;
}

void BM_URLDownload(benchmark::State& state) {
    const std::uint64_t mib = static_cast<std::uint64_t>(state.range(0));
    const BW_String url(Url(mib).c_str());
    const BW_Location destination(BW_String(TempFile().c_str()));
    double seconds = 0;
    long peak = 0;
    long base = 0;
    for (auto _ : state) {
        ResetPeakRss();
        base = std::max(base, StatusKiB("self", "VmRSS:"));
        // Lives on the stack of this pass while the download holds its address. The wait for done
        // keeps it alive until the final message.
        KitDownload download;
        const double start = Platform::Steady().Now();
        // After a refused start the loop is left at once, because the wait below depends on a
        // final message.
        if (!BW_General::URLDownload(url, destination, &KitCallBack, &download)) {
            state.SkipWithError("download did not start");
            break;
        }
        RunLoop::Main().RunUntil([&] { return download.done; });
        seconds += Platform::Steady().Now() - start;
        peak = std::max(peak, PeakRssKiB());
        struct stat st;
        // The callback keeps no byte count, so the size of the file on disk shows whether the body
        // is complete.
        if (download.failed || ::stat(TempFile().c_str(), &st) != 0 ||
            static_cast<std::uint64_t>(st.st_size) != mib * kMiB)
            state.SkipWithError("download failed or incomplete");
        ::unlink(TempFile().c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * mib * kMiB));
    state.counters["peak_rss_MiB"] = static_cast<double>(peak) / 1024.0;
    state.counters["base_rss_MiB"] = static_cast<double>(base) / 1024.0;
    sFigures["kit/" + std::to_string(mib)] = {static_cast<double>(state.iterations() * mib * kMiB) / seconds,
                                              static_cast<double>(peak) / 1024.0,
                                              static_cast<double>(base) / 1024.0};
}

// The time measured here includes starting the process and up to about one polling pause after it
// ends.
void BM_CurlCli(benchmark::State& state) {
    const std::uint64_t mib = static_cast<std::uint64_t>(state.range(0));
    const std::string url = Url(mib);
    const std::string out = TempFile();
    double seconds = 0;
    long peak = 0;
    for (auto _ : state) {
        const char* argv[] = {"curl", "-s", "-o", out.c_str(), url.c_str(), nullptr};
        const double start = Platform::Steady().Now();
        pid_t pid = 0;
        // posix_spawnp searches PATH for curl and returns the error number itself, 0 when the
        // child was started.
        if (::posix_spawnp(&pid, "curl", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            state.SkipWithError("cannot start curl");
            break;
        }
        // The child's own peak, sampled while it runs: its rusage would also
        // count this process's pages, shared until the exec.
        int status = 0;
        // Stays -1 when the child ends before the first sample; the maximum with peak then changes
        // nothing.
        long childPeak = -1;
        // With WNOHANG, waitpid gives 0 while the child runs. Its process number ends the loop,
        // and by then the child is reaped and status is filled. A peak reached after the last
        // sample is not seen.
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            childPeak = std::max(childPeak, StatusKiB(std::to_string(pid), "VmHWM:"));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        seconds += Platform::Steady().Now() - start;
        peak = std::max(peak, childPeak);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("curl failed");
        ::unlink(out.c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * mib * kMiB));
    state.counters["peak_rss_MiB"] = static_cast<double>(peak) / 1024.0;
    // baseMiB keeps its default of 0, and main prints no such figure for curl.
    sFigures["curl/" + std::to_string(mib)] = {static_cast<double>(state.iterations() * mib * kMiB) / seconds,
                                               static_cast<double>(peak) / 1024.0};
}

// Interleaved so that both see the same machine state.
BENCHMARK(BM_HttpStream)->Arg(16)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
// The argument is the body size in MiB. Real time is used because waiting, and the work of the
// curl child, do not show in this process's CPU time.
BENCHMARK(BM_URLDownload)->Arg(16)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurlCli)->Arg(16)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
// Fewer passes for the large body: 3 * 256 = 768 MiB for each method, against 5 * 16 = 80 MiB
// above.
BENCHMARK(BM_HttpStream)->Arg(256)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_URLDownload)->Arg(256)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurlCli)->Arg(256)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Takes the framework's own options out of argv, so whatever is left for the next check is
    // unknown.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const char* size : {"16", "256"}) {
        const auto curl = sFigures.find(std::string("curl/") + size);
        // curl is the base of the ratio, so a size without its figures, for instance when a filter
        // left it out, is not reported.
        if (curl == sFigures.end())
            continue;
        std::printf("%s MiB: curl %.0f MiB/s, peak %.1f MiB\n", size, curl->second.bytesPerSecond / kMiB,
                    curl->second.peakMiB);
        for (const char* who : {"stream", "kit"}) {
            const auto ours = sFigures.find(std::string(who) + "/" + size);
            if (ours == sFigures.end())
                continue;
            // A ratio above 1 means faster than curl: 800 MiB/s against curl's 1000 prints 0.80.
            std::printf(
                "  %-6s %.0f MiB/s, resident %.1f MiB before, peak %.1f MiB; throughput ratio to curl "
                "%.2f\n",
                who, ours->second.bytesPerSecond / kMiB, ours->second.baseMiB, ours->second.peakMiB,
                ours->second.bytesPerSecond / curl->second.bytesPerSecond);
        }
    }
    return 0;
}
