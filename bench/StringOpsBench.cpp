// Search, replacement and splitting of BW_String on 1 MiB texts (2^20
// characters), each beside baselines over the same characters in the same
// run: memchr and std::string on 8-bit text, std::u16string on the same
// UTF-16 units (the like-for-like one: the same 2 bytes a character). The
// baselines do the same work the same way: find, then copy. Throughput is
// reported in characters per second, and a table of ratios at the end.
#include "BW_List.hpp"
#include "BW_String.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kChars = 1u << 20;

// Lower-case words of 1 to 8 letters separated by spaces, with a line end
// every 64 characters or so and a comma every 16: many near misses for a
// search, and many fields for a split.
std::string MakeText() {
    std::string text;
    text.reserve(kChars);
    unsigned int seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    while (text.size() < kChars) {
        const unsigned int word = 1 + next() % 8;
        for (unsigned int i = 0; i < word; ++i)
            text += static_cast<char>('a' + next() % 26);
        const std::size_t at = text.size();
        text += at % 64 < 8 ? "\r\n" : at % 16 < 8 ? "," : " ";
    }
    text.resize(kChars);
    return text;
}

const std::string& Text8() {
    static const std::string sText = [] {
        std::string t = MakeText();
        // The needles occur once, at the very end.
        std::memcpy(&t[kChars - 7], "needle#", 7);
        return t;
    }();
    return sText;
}

const BW_String& TextBW() {
    static const BW_String sText(Text8().c_str(), static_cast<unsigned int>(kChars),
                                 BW_String::Encoding_Default);
    return sText;
}

const std::u16string& Text16() {
    static const std::u16string sText(reinterpret_cast<const char16_t*>(TextBW().data), TextBW().length);
    return sText;
}

void Chars(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kChars));
}

// --- a character: the whole text is scanned ---------------------------------

void IndexOfChar_BW(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(TextBW().IndexOf('#', 0));
    Chars(state);
}
void IndexOfChar_memchr(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(std::memchr(Text8().data(), '#', Text8().size()));
    Chars(state);
}
void IndexOfChar_u16find(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Text16().find(u'#'));
    Chars(state);
}

// --- a word: its first letter occurs every 26 characters or so -------------

void IndexOfWord_BW(benchmark::State& state) {
    const BW_String needle("needle");
    for (auto _ : state)
        benchmark::DoNotOptimize(TextBW().IndexOf(needle, 0));
    Chars(state);
}
void IndexOfWord_stringfind(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Text8().find("needle"));
    Chars(state);
}
void IndexOfWord_u16find(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Text16().find(u"needle"));
    Chars(state);
}

// --- replacement: every CR LF becomes LF (about 16 000 matches) ------------

void Replace_BW(benchmark::State& state) {
    const BW_String what("\r\n"), with("\n");
    for (auto _ : state) {
        BW_String out = TextBW().Replace(what, with);
        benchmark::DoNotOptimize(out.data);
    }
    state.counters["matches"] = static_cast<double>(kChars - TextBW().Replace(what, with).length);
    Chars(state);
}
// The same two passes over a standard string: count with find, reserve,
// build.
template <class String> void ReplaceByFind(benchmark::State& state, const String& text) {
    using Char = typename String::value_type;
    const Char what[] = {'\r', '\n', 0};
    for (auto _ : state) {
        std::size_t matches = 0;
        for (std::size_t at = text.find(what); at != String::npos; at = text.find(what, at + 2))
            ++matches;
        String out;
        out.reserve(text.size() - matches);
        std::size_t from = 0;
        for (std::size_t at = text.find(what); at != String::npos; at = text.find(what, from)) {
            out.append(text, from, at - from);
            out += Char('\n');
            from = at + 2;
        }
        out.append(text, from, String::npos);
        benchmark::DoNotOptimize(out.data());
    }
    Chars(state);
}
void Replace_stringfind(benchmark::State& state) {
    ReplaceByFind(state, Text8());
}
void Replace_u16find(benchmark::State& state) {
    ReplaceByFind(state, Text16());
}

// --- splitting at commas (about 16 000 fields) -----------------------------

void Split_BW(benchmark::State& state) {
    for (auto _ : state) {
        BW_List<BW_String> fields;
        TextBW().Split(fields, ',');
        benchmark::DoNotOptimize(fields.count);
        state.counters["fields"] = static_cast<double>(fields.count);
    }
    Chars(state);
}
template <class String> void SplitByFind(benchmark::State& state, const String& text) {
    using Char = typename String::value_type;
    for (auto _ : state) {
        std::vector<String> fields;
        std::size_t from = 0;
        for (std::size_t at = text.find(Char(',')); at != String::npos; at = text.find(Char(','), from)) {
            fields.emplace_back(text, from, at - from);
            from = at + 1;
        }
        fields.emplace_back(text, from, String::npos);
        benchmark::DoNotOptimize(fields.size());
    }
    Chars(state);
}
void Split_stringfind(benchmark::State& state) {
    SplitByFind(state, Text8());
}
void Split_u16find(benchmark::State& state) {
    SplitByFind(state, Text16());
}

// --- splitting into lines (about 16 000 lines) -----------------------------

void SplitLines_BW(benchmark::State& state) {
    for (auto _ : state) {
        BW_List<BW_String> lines;
        TextBW().SplitLines(lines, true, true);
        benchmark::DoNotOptimize(lines.count);
        state.counters["lines"] = static_cast<double>(lines.count);
    }
    Chars(state);
}
// Lines end at CR LF, LF or CR, as SplitLines has them; the ends are dropped.
template <class String> void SplitLinesByFind(benchmark::State& state, const String& text) {
    using Char = typename String::value_type;
    const Char ends[] = {'\r', '\n', 0};
    for (auto _ : state) {
        std::vector<String> lines;
        std::size_t from = 0;
        for (std::size_t at = text.find_first_of(ends); at != String::npos;
             at = text.find_first_of(ends, from)) {
            lines.emplace_back(text, from, at - from);
            from = at + (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1);
        }
        lines.emplace_back(text, from, String::npos);
        benchmark::DoNotOptimize(lines.size());
    }
    Chars(state);
}
void SplitLines_stringfind(benchmark::State& state) {
    SplitLinesByFind(state, Text8());
}
void SplitLines_u16find(benchmark::State& state) {
    SplitLinesByFind(state, Text16());
}

} // namespace

BENCHMARK(IndexOfChar_BW)->Unit(benchmark::kMicrosecond);
BENCHMARK(IndexOfChar_memchr)->Unit(benchmark::kMicrosecond);
BENCHMARK(IndexOfChar_u16find)->Unit(benchmark::kMicrosecond);
BENCHMARK(IndexOfWord_BW)->Unit(benchmark::kMicrosecond);
BENCHMARK(IndexOfWord_stringfind)->Unit(benchmark::kMicrosecond);
BENCHMARK(IndexOfWord_u16find)->Unit(benchmark::kMicrosecond);
BENCHMARK(Replace_BW)->Unit(benchmark::kMicrosecond);
BENCHMARK(Replace_stringfind)->Unit(benchmark::kMicrosecond);
BENCHMARK(Replace_u16find)->Unit(benchmark::kMicrosecond);
BENCHMARK(Split_BW)->Unit(benchmark::kMicrosecond);
BENCHMARK(Split_stringfind)->Unit(benchmark::kMicrosecond);
BENCHMARK(Split_u16find)->Unit(benchmark::kMicrosecond);
BENCHMARK(SplitLines_BW)->Unit(benchmark::kMicrosecond);
BENCHMARK(SplitLines_stringfind)->Unit(benchmark::kMicrosecond);
BENCHMARK(SplitLines_u16find)->Unit(benchmark::kMicrosecond);

namespace {

// Prints, after the runs, each operation's time beside its baselines and
// how many times faster BW_String is (above 1: faster).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // In colour only on a terminal.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred)
                us_[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const {
        std::printf("\n%-11s %-11s %10s %10s %8s\n", "operation", "baseline", "BW us", "base us", "x base");
        for (const char* op : {"IndexOfChar", "IndexOfWord", "Replace", "Split", "SplitLines"})
            for (const char* base : {"memchr", "stringfind", "u16find"}) {
                const auto bw = us_.find(std::string(op) + "_BW");
                const auto other = us_.find(std::string(op) + "_" + base);
                if (bw == us_.end() || other == us_.end())
                    continue;
                std::printf("%-11s %-11s %10.1f %10.1f %8.2f\n", op, base, bw->second, other->second,
                            other->second / bw->second);
            }
    }

private:
    std::map<std::string, double> us_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
