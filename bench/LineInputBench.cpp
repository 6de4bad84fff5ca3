// The terminal's line input on 40 MB of typed input, read from a file
// through the main run loop as the host reads a pipe: one line far over the
// limit (dropped as it arrives), and the same bytes as lines of 80
// characters. Each byte should be looked at once: the time grows with the
// input, not with its square. Throughput is reported in bytes per second.
#include "screen/LineInput.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

constexpr std::size_t kBytes = 40u * 1000u * 1000u;

// A file holding text, removed at the end; its descriptor is rewound for each run.
class InputFile {
public:
    explicit InputFile(const std::string& text) {
        const char* tmp = std::getenv("TMPDIR");
        path_ = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/orva-line-bench-XXXXXX";
        fd_ = ::mkstemp(path_.data());
        if (fd_ >= 0 && ::write(fd_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~InputFile() {
        if (fd_ >= 0)
            ::close(fd_);
        ::unlink(path_.c_str());
    }
    int Rewound() const { return ::lseek(fd_, 0, SEEK_SET) == 0 ? fd_ : -1; }

private:
    std::string path_;
    int fd_ = -1;
};

void ReadAll(benchmark::State& state, const std::string& text) {
    const InputFile file(text);
    std::size_t lines = 0;
    for (auto _ : state) {
        const int fd = file.Rewound();
        if (fd < 0) {
            state.SkipWithError("the input file cannot be written");
            return;
        }
        orva::screen::LineInput input(fd);
        std::string line;
        lines = 0;
        while (input.ReadLine(line) != orva::screen::LineInput::Read::Ended)
            ++lines;
        benchmark::DoNotOptimize(line);
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_OneLineOverTheLimit(benchmark::State& state) {
    ReadAll(state, std::string(kBytes, 'a') + "\n");
}
BENCHMARK(BM_OneLineOverTheLimit)->Unit(benchmark::kMillisecond);

void BM_LinesOf80(benchmark::State& state) {
    std::string text;
    text.reserve(kBytes);
    while (text.size() + 81 <= kBytes)
        text += std::string(80, 'b') + "\n";
    ReadAll(state, text);
}
BENCHMARK(BM_LinesOf80)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
