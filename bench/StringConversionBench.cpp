// Text into and out of BW_String beside glibc iconv, ICU, a plain table
// loop and memcpy, on the same 16 MiB inputs in one process, one core:
//
// - UTF-8 to and from BW_String (ASCII, mixed Latin, CJK text);
// - BW_String::IsUTF8 beside ICU's validation;
// - Mac Roman, Windows-1252 and ISO-8859-1 to and from BW_String, on text with
//   letters beyond ASCII and, in the first two, on the same text with
//   typographic punctuation (curly quotes, dashes, ellipses);
// - memcpy of the same bytes.
//
// Every iteration starts with cold caches (a read of a buffer several times
// the size of the last-level cache, untimed), so that each side reads its
// input from memory and writes its output there, as a 16 MiB text does in
// use. The kit converts in two passes (measure, then convert into storage of
// exactly the measured size, or one pass where that suffices); the others
// get one pass into a buffer that is already large enough. Everything runs
// --runs times (default 3), one conversion a repetition, the repetitions
// interleaved at random; the table printed at the end takes each figure's
// fastest repetition of all runs, and says which goals hold.
#include "BW_String.hpp"
#include "GoalTable.hpp"
#include "text/TextSimd.hpp"

#include <benchmark/benchmark.h>
#include <iconv.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kInputBytes = 16u << 20;

// --- cold caches ---------------------------------------------------------------

// Bytes of the last-level cache one core uses: the size of the cache
// instance it shares, which sysconf can overstate on a large machine.
std::size_t LastLevelCacheBytes() {
    std::ifstream sys("/sys/devices/system/cpu/cpu0/cache/index3/size");
    std::size_t kib = 0;
    if (sys >> kib && kib > 0)
        return kib << 10;
    const long bytes = sysconf(_SC_LEVEL3_CACHE_SIZE);
    return bytes > 0 ? static_cast<std::size_t>(bytes) : 32u << 20;
}

// Reading a buffer three times the last-level cache leaves nothing of a
// conversion's input or output in any cache, and nothing dirty to write back
// during the next one.
void EvictCaches() {
    static std::vector<unsigned char> sBuffer(3 * LastLevelCacheBytes(), 1);
    unsigned long sum = 0;
    for (std::size_t i = 0; i < sBuffer.size(); i += 64)
        sum += sBuffer[i];
    benchmark::DoNotOptimize(sum);
}

// Runs body once untimed, so that each side's output is in place (its pages
// mapped, the allocator settled), then timed with cold caches.
template <class Body> void Cold(benchmark::State& state, Body&& body) {
    body();
    for (auto _ : state) {
        state.PauseTiming();
        EvictCaches();
        state.ResumeTiming();
        body();
        benchmark::ClobberMemory();
    }
}

// --- inputs --------------------------------------------------------------------

// Text made of words drawn from a list, with spaces, punctuation and line
// breaks, until it holds `bytes` bytes of UTF-8. With typographic, about
// one word in five also gets curly quotes, a dash or an ellipsis, some 3 %
// of the characters, as in text typed by hand.
std::string MakeText(const std::vector<std::string>& words, const char* space, unsigned seed,
                     std::size_t bytes, bool typographic = false) {
    std::mt19937 gen(seed);
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    std::uniform_int_distribution<int> punct(0, 15);
    std::uniform_int_distribution<int> mark(0, 99);
    std::string text;
    text.reserve(bytes + 64);
    while (text.size() < bytes) {
        const std::string& word = words[pick(gen)];
        const int m = typographic ? mark(gen) : 99;
        if (m < 4)
            text += "\xE2\x80\x9C" + word + "\xE2\x80\x9D"; // “word”
        else if (m < 8)
            text += "\xE2\x80\x98" + word + "\xE2\x80\x99"; // ‘word’
        else if (m < 11)
            text += word + " \xE2\x80\x93"; // word –
        else if (m < 13)
            text += word + "\xE2\x80\x94"; // word—
        else if (m < 15)
            text += word + "\xE2\x80\xA6"; // word…
        else
            text += word;
        const int p = punct(gen);
        text += p == 0 ? ".\n" : p == 1 ? ", " : space;
    }
    // Cut at a character boundary.
    std::size_t end = bytes;
    while ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

// Words of French, German, Spanish and Italian: every eighth character or so
// is a letter beyond ASCII, and each is in Latin-1, Mac Roman and
// Windows-1252.
const std::vector<std::string> kLatinWords = {"caf\xC3\xA9",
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
                                              "the"};

const char* const kInputNames[] = {"ascii", "latin", "cjk"};

const std::string& Input(int which) {
    static const std::string ascii =
        MakeText({"the",         "quick",    "brown",   "fox",      "jumps",  "over",    "lazy",   "dog",
                  "building",    "design",   "library", "settings", "update", "version", "window", "language",
                  "information", "document", "of",      "and",      "to",     "in"},
                 " ", 1, kInputBytes);
    static const std::string latin = MakeText(kLatinWords, " ", 2, kInputBytes);
    static const std::string cjk = MakeText(
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\xE8\xA8\xAD\xE5\xAE\x9A", "\xE6\x9B\xB4\xE6\x96\xB0",
         "\xE3\x83\x90\xE3\x83\xBC\xE3\x82\xB8\xE3\x83\xA7\xE3\x83\xB3", "\xE5\xBB\xBA\xE7\xAF\x89",
         "\xE8\xA8\xAD\xE8\xA8\x88", "\xE6\x96\x87\xE6\x9B\xB8", "\xE4\xB8\xAD\xE6\x96\x87", "\xE3\x81\xAE",
         "\xE3\x81\xAF", "\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\x96\xE3\x83\xA9\xE3\x83\xAA"},
        "\xE3\x80\x81", 3, kInputBytes);
    return which == 0 ? ascii : which == 1 ? latin : cjk;
}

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

// The single-byte inputs: the mixed Latin text in each encoding, and in the
// two that have typographic punctuation the same text with it ("-p").
struct SingleByte {
    const char* name;
    BW_String::Encoding encoding;
    const char* iconvName;
    const char* icuName;
    bool typographic;
};

const SingleByte kSingleBytes[] = {
    {"macroman", BW_String::Encoding_MacRoman, "MACINTOSH", "macintosh", false},
    {"windows1252", BW_String::Encoding_WindowsLatin1, "CP1252", "windows-1252", false},
    {"latin1", BW_String::Encoding_ISOLatin1, "ISO-8859-1", "ISO-8859-1", false},
    {"macroman-p", BW_String::Encoding_MacRoman, "MACINTOSH", "macintosh", true},
    {"windows1252-p", BW_String::Encoding_WindowsLatin1, "CP1252", "windows-1252", true},
};
constexpr int kSingleByteCount = sizeof kSingleBytes / sizeof kSingleBytes[0];

std::string Iconv(const char* from, const char* to, const std::string& in) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv_open");
    std::string out(in.size() * 4, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    const bool ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    if (!ok)
        throw std::runtime_error(std::string("iconv to ") + to);
    out.resize(out.size() - dstLeft);
    return out;
}

// The mixed Latin text in a single-byte encoding, 16 MiB of it.
const std::string& SingleByteInput(int which) {
    static std::map<int, std::string> inputs;
    std::string& bytes = inputs[which];
    if (bytes.empty()) {
        const std::string text =
            MakeText(kLatinWords, " ", 2, kInputBytes + kInputBytes / 4, kSingleBytes[which].typographic);
        bytes = Iconv("UTF-8", kSingleBytes[which].iconvName, text).substr(0, kInputBytes);
    }
    return bytes;
}

const BW_String& SingleByteUnits(int which) {
    static std::map<int, BW_String> units;
    BW_String& s = units[which];
    if (s.data == nullptr) {
        const std::string utf16 = Iconv(kSingleBytes[which].iconvName, "UTF-16LE", SingleByteInput(which));
        s = BW_String(reinterpret_cast<const BW_Char*>(utf16.data()),
                      static_cast<unsigned int>(utf16.size() / 2));
    }
    return s;
}

void Bytes(benchmark::State& state, std::size_t bytes, const char* label) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    state.SetLabel(label);
}

bool SameUnits(const BW_String& a, const BW_String& b) {
    return a.length == b.length && std::memcmp(a.data, b.data, a.length * 2u) == 0;
}

// --- UTF-8 ---------------------------------------------------------------------

void KitDecode(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const std::string& text = Input(which);
    BW_String dst;
    Cold(state, [&] {
        benchmark::DoNotOptimize(BW_String::CStringToBW_String(
            dst, text.data(), static_cast<unsigned int>(text.size()), BW_String::Encoding_UTF8, false));
    });
    if (!SameUnits(dst, Units(which)))
        state.SkipWithError("decoded text differs");
    Bytes(state, text.size(), kInputNames[which]);
}

void KitEncode(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const BW_String& units = Units(which);
    BW_CString out;
    Cold(state, [&] { units.ToCStr(out, BW_String::Encoding_UTF8); });
    if (out.length != Input(which).size() + 1 ||
        std::memcmp(out.data, Input(which).data(), out.length - 1) != 0)
        state.SkipWithError("encoded text differs");
    Bytes(state, Input(which).size(), kInputNames[which]);
}

void IconvLoop(benchmark::State& state, const char* from, const char* to, const char* src, std::size_t bytes,
               std::size_t room) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv_open");
    std::vector<char> out(room);
    Cold(state, [&] {
        char* in = const_cast<char*>(src);
        std::size_t inLeft = bytes;
        char* o = out.data();
        std::size_t outLeft = out.size();
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<std::size_t>(-1))
            state.SkipWithError("iconv failed");
    });
    iconv_close(cd);
}

void IconvDecode(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const std::string& text = Input(which);
    IconvLoop(state, "UTF-8", "UTF-16LE", text.data(), text.size(), text.size() * 2 + 16);
    Bytes(state, text.size(), kInputNames[which]);
}

void IconvEncode(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const BW_String& units = Units(which);
    IconvLoop(state, "UTF-16LE", "UTF-8", reinterpret_cast<const char*>(units.data), units.length * 2u,
              Input(which).size() + 16);
    Bytes(state, Input(which).size(), kInputNames[which]);
}

void IcuDecode(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const std::string& text = Input(which);
    std::vector<UChar> out(text.size() + 1);
    Cold(state, [&] {
        UErrorCode status = U_ZERO_ERROR;
        int32_t n = 0;
        u_strFromUTF8(out.data(), static_cast<int32_t>(out.size()), &n, text.data(),
                      static_cast<int32_t>(text.size()), &status);
        if (U_FAILURE(status))
            state.SkipWithError("u_strFromUTF8 failed");
    });
    Bytes(state, text.size(), kInputNames[which]);
}

void IcuEncode(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const BW_String& units = Units(which);
    std::vector<char> out(Input(which).size() + 1);
    Cold(state, [&] {
        UErrorCode status = U_ZERO_ERROR;
        int32_t n = 0;
        u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &n,
                    reinterpret_cast<const UChar*>(units.data), static_cast<int32_t>(units.length), &status);
        if (U_FAILURE(status))
            state.SkipWithError("u_strToUTF8 failed");
    });
    Bytes(state, Input(which).size(), kInputNames[which]);
}

// --- validation ----------------------------------------------------------------

void KitIsUTF8(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const std::string& text = Input(which);
    bool valid = false;
    Cold(state, [&] {
        valid = BW_String::IsUTF8(text.data(), static_cast<unsigned int>(text.size()), false);
        benchmark::DoNotOptimize(valid);
    });
    if (!valid)
        state.SkipWithError("valid text judged invalid");
    Bytes(state, text.size(), kInputNames[which]);
}

// ICU's strict validation: u_strFromUTF8 measuring only, which walks the
// text with ICU's own checks and writes nothing.
void IcuValidate(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const std::string& text = Input(which);
    Cold(state, [&] {
        UErrorCode status = U_ZERO_ERROR;
        int32_t n = 0;
        u_strFromUTF8(nullptr, 0, &n, text.data(), static_cast<int32_t>(text.size()), &status);
        if (status != U_BUFFER_OVERFLOW_ERROR)
            state.SkipWithError("ICU judged valid text invalid");
        benchmark::DoNotOptimize(n);
    });
    Bytes(state, text.size(), kInputNames[which]);
}

// --- single-byte encodings -----------------------------------------------------

void KitDecodeSingleByte(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const std::string& bytes = SingleByteInput(which);
    BW_String dst;
    Cold(state, [&] {
        benchmark::DoNotOptimize(BW_String::CStringToBW_String(
            dst, bytes.data(), static_cast<unsigned int>(bytes.size()), kSingleBytes[which].encoding, false));
    });
    if (!SameUnits(dst, SingleByteUnits(which)))
        state.SkipWithError("decoded text differs");
    Bytes(state, bytes.size(), kSingleBytes[which].name);
}

void KitEncodeSingleByte(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const BW_String& units = SingleByteUnits(which);
    BW_CString out;
    Cold(state, [&] { units.ToCStr(out, kSingleBytes[which].encoding); });
    const std::string& bytes = SingleByteInput(which);
    if (out.length != bytes.size() + 1 || std::memcmp(out.data, bytes.data(), bytes.size()) != 0)
        state.SkipWithError("encoded text differs");
    Bytes(state, bytes.size(), kSingleBytes[which].name);
}

struct IcuConverter {
    explicit IcuConverter(const char* name) {
        UErrorCode status = U_ZERO_ERROR;
        cnv = ucnv_open(name, &status);
        if (U_FAILURE(status))
            throw std::runtime_error(std::string("ucnv_open ") + name);
    }
    ~IcuConverter() { ucnv_close(cnv); }
    UConverter* cnv;
};

void IcuDecodeSingleByte(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const std::string& bytes = SingleByteInput(which);
    IcuConverter icu(kSingleBytes[which].icuName);
    std::vector<UChar> out(bytes.size() + 1);
    int32_t n = 0;
    Cold(state, [&] {
        UErrorCode status = U_ZERO_ERROR;
        n = ucnv_toUChars(icu.cnv, out.data(), static_cast<int32_t>(out.size()), bytes.data(),
                          static_cast<int32_t>(bytes.size()), &status);
        if (U_FAILURE(status))
            state.SkipWithError("ucnv_toUChars failed");
    });
    if (static_cast<unsigned int>(n) != SingleByteUnits(which).length ||
        std::memcmp(out.data(), SingleByteUnits(which).data, bytes.size() * 2) != 0)
        state.SkipWithError("ICU decodes otherwise");
    Bytes(state, bytes.size(), kSingleBytes[which].name);
}

void IcuEncodeSingleByte(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const BW_String& units = SingleByteUnits(which);
    IcuConverter icu(kSingleBytes[which].icuName);
    std::vector<char> out(units.length + 1);
    Cold(state, [&] {
        UErrorCode status = U_ZERO_ERROR;
        ucnv_fromUChars(icu.cnv, out.data(), static_cast<int32_t>(out.size()),
                        reinterpret_cast<const UChar*>(units.data), static_cast<int32_t>(units.length),
                        &status);
        if (U_FAILURE(status))
            state.SkipWithError("ucnv_fromUChars failed");
    });
    Bytes(state, units.length, kSingleBytes[which].name);
}

// A plain loop over a table of the encoding's 256 characters, one pass into
// a buffer that is large enough: what a decoder written by hand does. A
// function of its own, so that how it is compiled does not depend on the
// benchmark around it.
__attribute__((noinline)) void TableLoop(const char16_t* table, const unsigned char* src, std::size_t n,
                                         char16_t* dst) {
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = table[src[i]];
}

__attribute__((noinline)) void TableLoop(const unsigned char* table, const BW_Char* src, std::size_t n,
                                         unsigned char* dst) {
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = table[src[i]];
}

void TableDecodeSingleByte(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const std::string& bytes = SingleByteInput(which);
    // Static, as a decoder written by hand keeps it: on this function's
    // stack the same loop was measured to run at half the speed.
    alignas(64) static char16_t table[256];
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        table[b] = BW_String::CharToBW_Char(c, kSingleBytes[which].encoding);
    }
    std::vector<char16_t> out(bytes.size());
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
    Cold(state, [&] { TableLoop(table, src, bytes.size(), out.data()); });
    Bytes(state, bytes.size(), kSingleBytes[which].name);
}

// The same the other way: a table from every unit to its byte.
void TableEncodeSingleByte(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const BW_String& units = SingleByteUnits(which);
    std::vector<unsigned char> table(65536, '?');
    for (int b = 1; b < 256; ++b)
        if (const BW_Char unit = BW_String::CharToBW_Char(static_cast<char>(b), kSingleBytes[which].encoding))
            table[unit] = static_cast<unsigned char>(b);
    std::vector<unsigned char> out(units.length);
    Cold(state, [&] { TableLoop(table.data(), units.data, units.length, out.data()); });
    Bytes(state, units.length, kSingleBytes[which].name);
}

// --- memcpy --------------------------------------------------------------------

// Inputs 0 to 2 are the UTF-8 texts, 3 on the single-byte ones.
void Memcpy(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const std::string& text = which < 3 ? Input(which) : SingleByteInput(which - 3);
    std::vector<char> out(text.size());
    Cold(state, [&] { std::memcpy(out.data(), text.data(), text.size()); });
    Bytes(state, text.size(), which < 3 ? kInputNames[which] : kSingleBytes[which - 3].name);
}

// One conversion a repetition, fifteen repetitions: the fastest single one
// is the figure least disturbed by the rest of the machine.
#define ORVA_COLD ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(15)
#define ORVA_UTF8_INPUTS ->Arg(0)->Arg(1)->Arg(2) ORVA_COLD
BENCHMARK(KitDecode) ORVA_UTF8_INPUTS;
BENCHMARK(IconvDecode) ORVA_UTF8_INPUTS;
BENCHMARK(IcuDecode) ORVA_UTF8_INPUTS;
BENCHMARK(KitEncode) ORVA_UTF8_INPUTS;
BENCHMARK(IconvEncode) ORVA_UTF8_INPUTS;
BENCHMARK(IcuEncode) ORVA_UTF8_INPUTS;
BENCHMARK(KitIsUTF8) ORVA_UTF8_INPUTS;
BENCHMARK(IcuValidate) ORVA_UTF8_INPUTS;
#define ORVA_SINGLE_BYTES ->DenseRange(0, kSingleByteCount - 1) ORVA_COLD
BENCHMARK(KitDecodeSingleByte) ORVA_SINGLE_BYTES;
BENCHMARK(IcuDecodeSingleByte) ORVA_SINGLE_BYTES;
BENCHMARK(TableDecodeSingleByte) ORVA_SINGLE_BYTES;
BENCHMARK(KitEncodeSingleByte) ORVA_SINGLE_BYTES;
BENCHMARK(IcuEncodeSingleByte) ORVA_SINGLE_BYTES;
BENCHMARK(TableEncodeSingleByte) ORVA_SINGLE_BYTES;
BENCHMARK(Memcpy)->DenseRange(0, 3 + kSingleByteCount - 1) ORVA_COLD;

// --- the table -----------------------------------------------------------------

// The ratios of the fastest repetitions, and which goals hold.
class RatioTable {
public:
    explicit RatioTable(const OrvaBench::FastestRuns& runs) : runs_(runs) {}

    // Prints the tables and the goals; false when a goal is missed or a
    // figure is missing.
    bool Print(Platform::Codec::SimdLevel level) {
        using OrvaBench::Ratio;
        using Platform::Codec::SimdLevel;
        std::printf("\nVector path: ORVA_TEXT_SIMD=%s. Times in ms, fastest of all runs; ratios are speed "
                    "relative to the other (above 1: the kit is faster).\n",
                    Platform::Codec::SimdLevelName(level));
        std::printf("\nUTF-8 <-> BW_String\n%-8s %-7s %8s %8s %8s %8s %8s %8s %8s\n", "input", "way", "kit",
                    "iconv", "ICU", "memcpy", "x iconv", "x ICU", "x memcpy");
        for (int which = 0; which < 3; ++which)
            for (const char* way : {"Decode", "Encode"}) {
                const double kit = Ms(std::string("Kit") + way, which);
                const double iconv = Ms(std::string("Iconv") + way, which);
                const double icu = Ms(std::string("Icu") + way, which);
                const double copy = Ms("Memcpy", which);
                std::printf("%-8s %-7s %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f\n", kInputNames[which], way,
                            kit, iconv, icu, copy, Ratio(iconv, kit), Ratio(icu, kit), Ratio(copy, kit));
                if (level == SimdLevel::Avx2) {
                    goals_.AtLeast("UTF-8 " + std::string(way) + " " + kInputNames[which] +
                                       " (avx2) >= 3x iconv",
                                   Ratio(iconv, kit), 3.0);
                    goals_.AtLeast("UTF-8 " + std::string(way) + " " + kInputNames[which] +
                                       " (avx2) >= 1x ICU",
                                   Ratio(icu, kit), 1.0);
                } else if (level == SimdLevel::Sse && which > 0) {
                    goals_.AtLeast("UTF-8 " + std::string(way) + " " + kInputNames[which] +
                                       " (sse) >= 1x ICU",
                                   Ratio(icu, kit), 1.0);
                }
            }

        std::printf("\nIsUTF8\n%-8s %8s %8s %8s %8s\n", "input", "kit", "ICU", "memcpy", "x ICU");
        for (int which = 0; which < 3; ++which) {
            const double kit = Ms("KitIsUTF8", which);
            const double icu = Ms("IcuValidate", which);
            std::printf("%-8s %8.2f %8.2f %8.2f %8.2f\n", kInputNames[which], kit, icu, Ms("Memcpy", which),
                        Ratio(icu, kit));
            goals_.AtLeast(std::string("IsUTF8 ") + kInputNames[which] + " >= 2x ICU", Ratio(icu, kit), 2.0);
        }

        std::printf(
            "\nSingle-byte encodings <-> BW_String (the mixed Latin text; -p: with typographic punctuation)\n"
            "%-13s %-7s %8s %8s %8s %8s %8s %8s %8s\n",
            "encoding", "way", "kit", "ICU", "table", "memcpy", "x ICU", "x table", "x memcpy");
        for (int which = 0; which < kSingleByteCount; ++which)
            for (const char* way : {"Decode", "Encode"}) {
                const double kit = Ms(std::string("Kit") + way + "SingleByte", which);
                const double icu = Ms(std::string("Icu") + way + "SingleByte", which);
                const double table = Ms(std::string("Table") + way + "SingleByte", which);
                const double copy = Ms("Memcpy", 3 + which);
                std::printf("%-13s %-7s %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f\n",
                            kSingleBytes[which].name, way, kit, icu, table, copy, Ratio(icu, kit),
                            Ratio(table, kit), Ratio(copy, kit));
                const SingleByte& input = kSingleBytes[which];
                const std::string row = std::string(input.name) + " " + way;
                if (std::strcmp(way, "Encode") == 0) {
                    goals_.AtLeast(row + " >= 1.5x ICU", Ratio(icu, kit), 1.5);
                } else if (input.encoding == BW_String::Encoding_ISOLatin1) {
                    // Twice the bytes written: about 0.67x is the limit.
                    goals_.AtLeast(row + " >= 0.6x memcpy", Ratio(copy, kit), 0.6);
                } else {
                    goals_.AtLeast(row + " >= 1.5x ICU", Ratio(icu, kit), 1.5);
                    if (!input.typographic || input.encoding == BW_String::Encoding_WindowsLatin1)
                        goals_.AtLeast(row + " >= 1x table loop", Ratio(table, kit), 1.0);
                }
            }

        return goals_.Print();
    }

private:
    double Ms(const std::string& name, int arg) const { return runs_.Time(name, std::to_string(arg)); }

    const OrvaBench::FastestRuns& runs_;
    OrvaBench::GoalTable goals_;
};

} // namespace

int main(int argc, char** argv) {
    int runs = 0;
    if (!OrvaBench::Initialize(argc, argv, runs))
        return 1;
    for (int which = 0; which < 3; ++which)
        Units(which);
    for (int which = 0; which < kSingleByteCount; ++which)
        SingleByteUnits(which);
    OrvaBench::FastestRuns reporter;
    OrvaBench::RunAll(runs, reporter);
    RatioTable(reporter).Print(Platform::Codec::TextSimdLevel());
    benchmark::Shutdown();
    return 0;
}
