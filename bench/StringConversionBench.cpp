// UTF-8 in and out of BW_String against glibc iconv, ICU and memcpy, on the
// same 16 MiB inputs in one run. The kit converts in two passes (measure,
// then convert into storage of exactly the measured size); iconv and ICU get
// one pass into a buffer that is already large enough. The ratios the kit
// is held to are printed at the end.
#include "BW_String.hpp"

#include <benchmark/benchmark.h>
#include <iconv.h>
#include <unicode/ustring.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kInputBytes = 16u << 20;

// Text made of words drawn from a list, with spaces, punctuation and line
// breaks, until it holds kInputBytes bytes of UTF-8.
std::string MakeText(const std::vector<std::string>& words, const char* space, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    std::uniform_int_distribution<int> punct(0, 15);
    std::string text;
    text.reserve(kInputBytes + 64);
    while (text.size() < kInputBytes) {
        text += words[pick(gen)];
        const int p = punct(gen);
        text += p == 0 ? ".\n" : p == 1 ? ", " : space;
    }
    // Cut at a character boundary.
    std::size_t end = kInputBytes;
    while ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

const std::string& Input(int which) {
    static const std::string ascii =
        MakeText({"the",         "quick",    "brown",   "fox",      "jumps",  "over",    "lazy",   "dog",
                  "building",    "design",   "library", "settings", "update", "version", "window", "language",
                  "information", "document", "of",      "and",      "to",     "in"},
                 " ", 1);
    static const std::string latin = MakeText({"caf\xC3\xA9",
                                               "na\xC3\xAFve",
                                               "stra\xC3\x9F"
                                               "e",
                                               "M\xC3\xBCller",
                                               "\xC3\xA9t\xC3\xA9",
                                               "gar\xC3\xA7on",
                                               "ni\xC3\xB1o",
                                               "la",
                                               "de",
                                               "und",
                                               "der",
                                               "il",
                                               "progetto",
                                               "biblioth\xC3\xA8que",
                                               "fen\xC3\xAAtre",
                                               "Gr\xC3\xB6\xC3\x9F"
                                               "e",
                                               "et",
                                               "le",
                                               "mise",
                                               "\xC3\xA0",
                                               "jour",
                                               "Einstellungen",
                                               "versione",
                                               "the"},
                                              " ", 2);
    static const std::string cjk = MakeText(
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\xE8\xA8\xAD\xE5\xAE\x9A", "\xE6\x9B\xB4\xE6\x96\xB0",
         "\xE3\x83\x90\xE3\x83\xBC\xE3\x82\xB8\xE3\x83\xA7\xE3\x83\xB3", "\xE5\xBB\xBA\xE7\xAF\x89",
         "\xE8\xA8\xAD\xE8\xA8\x88", "\xE6\x96\x87\xE6\x9B\xB8", "\xE4\xB8\xAD\xE6\x96\x87", "\xE3\x81\xAE",
         "\xE3\x81\xAF", "\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\x96\xE3\x83\xA9\xE3\x83\xAA"},
        "\xE3\x80\x81", 3);
    return which == 0 ? ascii : which == 1 ? latin : cjk;
}

const char* const kInputNames[] = {"ascii", "latin", "cjk"};

// The input as UTF-16, the source of the encoding direction for everyone.
const BW_String& Units(int which) {
    static std::map<int, BW_String> units;
    BW_String& s = units[which];
    if (s.data == nullptr) {
        const std::string& text = Input(which);
        BW_String::CStringToBW_String(s, text.data(), static_cast<unsigned int>(text.size()),
                                      BW_String::Encoding_UTF8, false);
    }
    return s;
}

void Setup(benchmark::State& state, int which) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(Input(which).size()));
    state.SetLabel(kInputNames[which]);
}

void KitDecode(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const std::string& text = Input(which);
    BW_String dst;
    for (auto _ : state) {
        const bool ok = BW_String::CStringToBW_String(
            dst, text.data(), static_cast<unsigned int>(text.size()), BW_String::Encoding_UTF8, false);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(dst.data);
    }
    if (dst.length != Units(which).length || std::memcmp(dst.data, Units(which).data, dst.length * 2) != 0)
        state.SkipWithError("decoded text differs");
    Setup(state, which);
}

void KitEncode(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const BW_String& units = Units(which);
    BW_CString out;
    for (auto _ : state) {
        units.ToCStr(out, BW_String::Encoding_UTF8);
        benchmark::DoNotOptimize(out.data);
    }
    if (out.length != Input(which).size() + 1 ||
        std::memcmp(out.data, Input(which).data(), out.length - 1) != 0)
        state.SkipWithError("encoded text differs");
    Setup(state, which);
}

void Iconv(benchmark::State& state, const char* from, const char* to, const char* src, std::size_t bytes,
           std::size_t room) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv_open");
    std::vector<char> out(room);
    for (auto _ : state) {
        char* in = const_cast<char*>(src);
        std::size_t inLeft = bytes;
        char* o = out.data();
        std::size_t outLeft = out.size();
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<std::size_t>(-1))
            state.SkipWithError("iconv failed");
        benchmark::DoNotOptimize(out.data());
    }
    iconv_close(cd);
}

void IconvDecode(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const std::string& text = Input(which);
    Iconv(state, "UTF-8", "UTF-16LE", text.data(), text.size(), text.size() * 2 + 16);
    Setup(state, which);
}

void IconvEncode(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const BW_String& units = Units(which);
    Iconv(state, "UTF-16LE", "UTF-8", reinterpret_cast<const char*>(units.data), units.length * 2u,
          Input(which).size() + 16);
    Setup(state, which);
}

void IcuDecode(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const std::string& text = Input(which);
    std::vector<UChar> out(text.size() + 1);
    for (auto _ : state) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t n = 0;
        u_strFromUTF8(out.data(), static_cast<int32_t>(out.size()), &n, text.data(),
                      static_cast<int32_t>(text.size()), &status);
        if (U_FAILURE(status))
            state.SkipWithError("u_strFromUTF8 failed");
        benchmark::DoNotOptimize(out.data());
    }
    Setup(state, which);
}

void IcuEncode(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const BW_String& units = Units(which);
    std::vector<char> out(Input(which).size() + 1);
    for (auto _ : state) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t n = 0;
        u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &n,
                    reinterpret_cast<const UChar*>(units.data), static_cast<int32_t>(units.length), &status);
        if (U_FAILURE(status))
            state.SkipWithError("u_strToUTF8 failed");
        benchmark::DoNotOptimize(out.data());
    }
    Setup(state, which);
}

void Memcpy(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const std::string& text = Input(which);
    std::vector<char> out(text.size());
    for (auto _ : state) {
        std::memcpy(out.data(), text.data(), text.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    Setup(state, which);
}

// Five repetitions each; the ratios take each one's fastest, the one least
// disturbed by whatever else the machine runs.
#define ORVA_INPUTS                                                                                          \
    ->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->MinTime(0.2)
BENCHMARK(KitDecode) ORVA_INPUTS;
BENCHMARK(IconvDecode) ORVA_INPUTS;
BENCHMARK(IcuDecode) ORVA_INPUTS;
BENCHMARK(KitEncode) ORVA_INPUTS;
BENCHMARK(IconvEncode) ORVA_INPUTS;
BENCHMARK(IcuEncode) ORVA_INPUTS;
BENCHMARK(Memcpy) ORVA_INPUTS;

// Keeps each benchmark's fastest repetition, to print the ratios after the
// table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                const std::string key = run.run_name.function_name + "/" + run.run_name.args;
                const auto it = seconds_.find(key);
                if (it == seconds_.end() || run.GetAdjustedRealTime() < it->second)
                    seconds_[key] = run.GetAdjustedRealTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints kit speed relative to the others; false when a goal is missed.
    bool PrintRatios() const {
        bool met = true;
        std::printf("\n%-8s %-7s %9s %9s %9s %9s %9s %9s\n", "input", "way", "kit ms", "iconv ms", "ICU ms",
                    "x iconv", "x ICU", "x memcpy");
        for (int which = 0; which < 3; ++which) {
            for (const char* way : {"Decode", "Encode"}) {
                const double kit = Time(std::string("Kit") + way, which);
                const double iconv = Time(std::string("Iconv") + way, which);
                const double icu = Time(std::string("Icu") + way, which);
                const double copy = Time("Memcpy", which);
                if (kit <= 0 || iconv <= 0 || icu <= 0 || copy <= 0)
                    return false;
                // Times are in the benchmarks' unit, milliseconds.
                std::printf("%-8s %-7s %9.2f %9.2f %9.2f %9.2f %9.2f %9.2f\n", kInputNames[which], way, kit,
                            iconv, icu, iconv / kit, icu / kit, copy / kit);
                met = met && iconv / kit >= 3.0 && icu / kit >= 1.0 && (which != 0 || copy / kit >= 0.3);
            }
        }
        std::printf("goals (>= 3x iconv, >= 1x ICU, ascii >= 0.3x memcpy): %s\n", met ? "met" : "MISSED");
        return met;
    }

private:
    double Time(const std::string& name, int which) const {
        const auto it = seconds_.find(name + "/" + std::to_string(which));
        return it == seconds_.end() ? -1 : it->second;
    }
    std::map<std::string, double> seconds_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int which = 0; which < 3; ++which)
        Units(which);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
