// The runtime's UTF-8, UTF-16, UTF-32 and single-byte codecs against ICU on
// the same bytes: both find the same bytes valid and decode them to the same
// units, and both encode the same units to the same bytes or both refuse.
// Where the codecs differ from ICU by design the comparison is left out:
// ICU refuses lone surrogates in UTF-16, which the codecs carry as they are,
// and maps the five bytes Windows-1252 leaves undefined to the C1 controls
// of the same values, which the codecs refuse both ways; and ICU's
// single-byte encoders pass over default-ignorable characters they cannot
// map (U+FEFF, U+200B, ...), which the codecs refuse like any other.
// The host's readers that step through UTF-8 a character at a time with the
// codec's one decoder are held to ICU as well: the line reader finds
// ill-formed what ICU refuses, and the path codec decodes what ICU decodes
// to the same units and carries any bytes there and back unchanged.
#include "FuzzCheck.hpp"
#include "FuzzInput.hpp"
#include "FuzzTargets.hpp"
#include "io/IOPathCodec.hpp"
#include "platform/text/TextCodec.hpp"
#include "resources/LineReader.hpp"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include <cstring>
#include <memory>
#include <vector>

namespace OrvaFuzz {

namespace {

struct Codec {
    int kit;
    const char* icu;
};

const Codec kCodecs[] = {
    {11, "UTF-8"},     {12, "UTF-16LE"},   {13, "UTF-16BE"},      {14, "UTF-32LE"},    {15, "UTF-32BE"},
    {100, "US-ASCII"}, {101, "macintosh"}, {102, "windows-1252"}, {103, "ISO-8859-1"},
};

UConverter* Open(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* c = ucnv_open(name, &status);
    if (U_FAILURE(status))
        return nullptr;
    // Refuse instead of substituting, both ways, as the codecs do.
    ucnv_setToUCallBack(c, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(c, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    return c;
}

// The units ICU decodes the bytes to; false when it refuses them.
bool IcuDecode(UConverter* c, const std::string& bytes, std::vector<char16_t>& units) {
    ucnv_reset(c);
    units.assign(bytes.size() + 1, 0);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n =
        ucnv_toUChars(c, reinterpret_cast<UChar*>(units.data()), static_cast<int32_t>(units.size()),
                      bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status))
        return false;
    units.resize(static_cast<std::size_t>(n));
    return true;
}

bool IcuEncode(UConverter* c, const std::vector<char16_t>& units, std::string& bytes) {
    ucnv_reset(c);
    bytes.assign(units.size() * 4 + 4, '\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(c, bytes.data(), static_cast<int32_t>(bytes.size()),
                                      reinterpret_cast<const UChar*>(units.data()),
                                      static_cast<int32_t>(units.size()), &status);
    if (U_FAILURE(status))
        return false;
    bytes.resize(static_cast<std::size_t>(n));
    return true;
}

bool HasLoneSurrogate(const std::vector<char16_t>& units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (U16_IS_LEAD(units[i]) && i + 1 < units.size() && U16_IS_TRAIL(units[i + 1]))
            ++i;
        else if (U16_IS_SURROGATE(units[i]))
            return true;
    }
    return false;
}

bool IsUTF16(int kit) {
    return kit == 12 || kit == 13;
}

bool IsSingleByte(int kit) {
    return kit >= 100;
}

// The units without default-ignorable characters (the soft hyphen, which
// the Latin tables map, goes too: ICU passes over it in ASCII).
std::vector<char16_t> WithoutIgnorables(const std::vector<char16_t>& units) {
    std::vector<char16_t> kept;
    for (std::size_t i = 0; i < units.size(); ++i) {
        UChar32 c = units[i];
        std::size_t n = 1;
        if (U16_IS_LEAD(units[i]) && i + 1 < units.size() && U16_IS_TRAIL(units[i + 1])) {
            c = U16_GET_SUPPLEMENTARY(units[i], units[i + 1]);
            n = 2;
        }
        if (!u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
            kept.insert(kept.end(), units.begin() + static_cast<long>(i),
                        units.begin() + static_cast<long>(i + n));
        i += n - 1;
    }
    return kept;
}

bool IsUndefinedInWindows1252(unsigned value) {
    return value == 0x81 || value == 0x8D || value == 0x8F || value == 0x90 || value == 0x9D;
}

bool HasUndefinedInWindows1252(const std::string& bytes) {
    for (const char c : bytes)
        if (IsUndefinedInWindows1252(static_cast<unsigned char>(c)))
            return true;
    return false;
}

bool HasUndefinedInWindows1252(const std::vector<char16_t>& units) {
    for (const char16_t u : units)
        if (IsUndefinedInWindows1252(u))
            return true;
    return false;
}

void CheckCharacterReaders(const std::string& bytes, bool icuValid, const std::vector<char16_t>& theirs) {
    ORVA_FUZZ_CHECK_SAYS(orva::IsValidUtf8(bytes) == icuValid,
                         std::string("the line reader ") + (icuValid ? "refuses" : "takes") + " what ICU " +
                             (icuValid ? "decodes" : "refuses"));
    const GS::UniString path = IO::PathCodec::Decode(bytes.data(), bytes.size());
    if (icuValid) {
        bool same = path.GetLength() == theirs.size();
        for (std::size_t i = 0; same && i < theirs.size(); ++i)
            same = path[i] == theirs[i];
        ORVA_FUZZ_CHECK_SAYS(same, "the path codec decoded to other units than ICU");
    }
    // A zero byte has no place in a path: it is refused on the way back.
    std::string back;
    const bool encoded = IO::PathCodec::Encode(path, &back);
    ORVA_FUZZ_CHECK(encoded == (bytes.find('\0') == std::string::npos));
    if (encoded)
        ORVA_FUZZ_CHECK_SAYS(back == bytes, "the path codec did not give back the bytes it decoded");
}

} // namespace

int FuzzCodecsAgainstIcu(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const Codec& codec = kCodecs[in.Choice(std::size(kCodecs))];
    const std::string bytes = in.Rest();
    static UConverter* converters[std::size(kCodecs)] = {};
    UConverter*& icu = converters[&codec - kCodecs];
    if (icu == nullptr)
        icu = Open(codec.icu);
    ORVA_FUZZ_CHECK_SAYS(icu != nullptr, codec.icu);
    if (icu == nullptr)
        return 0;

    // Decoding.
    std::vector<char16_t> ours(bytes.size() + 1);
    const long n = Platform::DecodeToUTF16(codec.kit, bytes.data(), bytes.size(), ours.data(), ours.size());
    std::vector<char16_t> theirs;
    const bool icuValid = IcuDecode(icu, bytes, theirs);
    if (n >= 0)
        ours.resize(static_cast<std::size_t>(n));
    const bool undefined = codec.kit == 102 && HasUndefinedInWindows1252(bytes);
    if (undefined)
        ORVA_FUZZ_CHECK(n < 0);
    const bool compare = !(IsUTF16(codec.kit) && n >= 0 && HasLoneSurrogate(ours)) && !undefined;
    if (compare) {
        ORVA_FUZZ_CHECK_SAYS((n >= 0) == icuValid, std::string(codec.icu) + ": the codec " +
                                                       (n >= 0 ? "decodes" : "refuses") + " what ICU " +
                                                       (icuValid ? "decodes" : "refuses"));
        if (n >= 0 && icuValid)
            ORVA_FUZZ_CHECK_SAYS(ours == theirs, std::string(codec.icu) + ": decoded to other units");
    }
    if (codec.kit == 11)
        CheckCharacterReaders(bytes, icuValid, theirs);

    // Encoding: the same bytes taken as UTF-16 units in the machine's order.
    std::vector<char16_t> units(bytes.size() / 2);
    if (!units.empty())
        std::memcpy(units.data(), bytes.data(), units.size() * 2);
    if (IsSingleByte(codec.kit))
        units = WithoutIgnorables(units);
    if (IsUTF16(codec.kit) && HasLoneSurrogate(units))
        return 0;
    if (codec.kit == 102 && HasUndefinedInWindows1252(units))
        return 0;
    std::string encoded(units.size() * 4 + 4, '\0');
    const Platform::EncodeResult r =
        Platform::EncodeFromUTF16(codec.kit, units.data(), units.size(), 0, encoded.data(), encoded.size());
    std::string icuBytes;
    const bool icuEncodes = IcuEncode(icu, units, icuBytes);
    const bool allConverted = r.unitsConverted == units.size();
    ORVA_FUZZ_CHECK_SAYS(allConverted == icuEncodes, std::string(codec.icu) + ": the codec encodes " +
                                                         std::to_string(r.unitsConverted) + " of " +
                                                         std::to_string(units.size()) + " units, ICU " +
                                                         (icuEncodes ? "all" : "not all"));
    if (allConverted && icuEncodes) {
        encoded.resize(r.bytesUsed);
        ORVA_FUZZ_CHECK_SAYS(encoded == icuBytes, std::string(codec.icu) + ": encoded to other bytes");
    }
    return 0;
}

} // namespace OrvaFuzz
