// BW_String's conversion engine and its encoded input and output. The
// engine hands the bytes to the platform's codecs; UTF-16 in the machine's
// order (encoding 12) is the string's own form, so a conversion from or to
// it goes straight between the bytes and the units.
#include "BW_String.hpp"

#include "Platform.hpp"

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#ifdef __SSE2__
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace {

// Values up to 0xFFFF pass as one unit (surrogate values become U+FFFD),
// values from 0x10000 to 0x10FFFF as a surrogate pair, larger ones as
// U+FFFD. With count at most 0 values are read up to the first zero value.
// Values are read byte-wise: the source need not be aligned.
long UTF32toUTF16(const unsigned char* src, unsigned short* dst, long count, bool bigEndian) {
    auto value = [&](long i) {
        const unsigned char* p = src + 4 * i;
        if (bigEndian)
            return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
                   p[3];
        return (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
    };
    long units = 0;
    for (long i = 0; count > 0 ? i < count : value(i) != 0; ++i) {
        const std::uint32_t v = value(i);
        if (v >= 0x10000 && v <= 0x10FFFF) {
            if (dst != nullptr) {
                dst[units] = static_cast<unsigned short>(0xD800 + ((v - 0x10000) >> 10));
                dst[units + 1] = static_cast<unsigned short>(0xDC00 | (v & 0x3FF));
            }
            units += 2;
        } else {
            if (dst != nullptr)
                dst[units] =
                    v >= 0x10000 || (v >= 0xD800 && v <= 0xDFFF) ? 0xFFFD : static_cast<unsigned short>(v);
            ++units;
        }
    }
    return units;
}

bool UnitIsZero(const char* p, unsigned int width) {
    for (unsigned int k = 0; k < width; ++k)
        if (p[k] != 0)
            return false;
    return true;
}

// Bytes before the first zero unit of the given width; the source need not
// be aligned.
long BytesToZeroUnit(const char* src, unsigned int width) {
    if (width == 1)
        return static_cast<long>(std::strlen(src));
    std::size_t i = 0;
    while (!UnitIsZero(src + i, width))
        i += width;
    return static_cast<long>(i);
}

// Units before the first zero unit among the first max units; max when
// there is none.
std::size_t UnitsToZero(const BW_Char* units, std::size_t max) {
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= max; i += 16) {
        // Long texts come from memory: ask for them well ahead.
        _mm_prefetch(reinterpret_cast<const char*>(units + i) + 1024, _MM_HINT_T0);
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i + 8));
        if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(a, zero), _mm_cmpeq_epi16(b, zero))) != 0)
            break;
    }
#endif
    while (i < max && units[i] != 0)
        ++i;
    return i;
}

bool IsUnitAligned(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p) % alignof(char16_t) == 0;
}

// Encodes the units (the platform string) into `to` with the engine's results.
long EncodeUnits(int to, const char16_t* units, std::size_t count, char* dst, long dstSize, long terminator,
                 bool lossy) {
    const char lossByte = lossy ? '?' : 0;
    if (dst == nullptr) {
        const Platform::EncodeResult r = Platform::EncodeFromUTF16(to, units, count, lossByte, nullptr, 0);
        if (r.unitsConverted == 0)
            return -1;
        return static_cast<long>(r.bytesUsed) + terminator;
    }
    const Platform::EncodeResult r =
        Platform::EncodeFromUTF16(to, units, count, lossByte, dst, static_cast<std::size_t>(dstSize));
    if (r.unitsConverted == 0)
        return -1;
    if (r.unitsConverted < count)
        return -2;
    const long used = static_cast<long>(r.bytesUsed);
    // Characters that fit without their terminator do not make a result.
    if (used + terminator > dstSize)
        return -2;
    std::memset(dst + used, 0, static_cast<std::size_t>(terminator));
    return used + terminator;
}

// Whether the first character of the text takes two units (a surrogate
// pair), as the encoder, which never splits one, counts it.
bool FirstCharacterIsAPair(int from, const char* src, long srcBytes) {
    char16_t first[2] = {0, 0};
    const long n = Platform::DecodeToUTF16(from, src, static_cast<std::size_t>(srcBytes), first, 2);
    return n >= 2 && first[0] >= 0xD800 && first[0] <= 0xDBFF && first[1] >= 0xDC00 && first[1] <= 0xDFFF;
}

// Decodes straight into the destination units, with the answers the
// encoder gives on the other path (an unaligned destination): -1 when not
// even the first character fits, -2 when only some do.
long DecodeIntoUnits(int from, const char* src, long srcBytes, char* dst, long dstSize, long terminator) {
    const std::size_t dstUnits = dst == nullptr ? 0 : static_cast<std::size_t>(dstSize) / 2;
    const long n = Platform::DecodeToUTF16(from, src, static_cast<std::size_t>(srcBytes),
                                           reinterpret_cast<char16_t*>(dst), dstUnits);
    if (n <= 0)
        return -1;
    if (dst == nullptr)
        return 2 * n + terminator;
    if (static_cast<std::size_t>(n) > dstUnits) {
        const std::size_t firstUnits = dstUnits < 2 && FirstCharacterIsAPair(from, src, srcBytes) ? 2 : 1;
        return dstUnits < firstUnits ? -1 : -2;
    }
    if (2 * n + terminator > dstSize)
        return -2;
    std::memset(dst + 2 * n, 0, static_cast<std::size_t>(terminator));
    return 2 * n + terminator;
}

void ThrowIfNotUnits(long n) {
    if (n / 2 >= static_cast<long>(UINT_MAX))
        throw std::bad_alloc();
}

} // namespace

unsigned int BW_String::TerminatorWidth(Encoding enc) {
    switch (enc) {
    case Encoding_UTF16LE:
    case Encoding_UTF16BE:
        return 2;
    case Encoding_UTF32LE:
    case Encoding_UTF32BE:
        return 4;
    default:
        return 1;
    }
}

long BW_String::ConvertChangeEncoding(Encoding from, const char* src, long srcBytes, Encoding to, char* dst,
                                      long dstSize, bool addTerminator, bool lossy) {
    if (dst != nullptr && dstSize < 0)
        dstSize = 0;
    if (src == nullptr) {
        if (dst != nullptr && dstSize > 0)
            dst[0] = 0;
        return -3;
    }
    if (from < 2)
        return -4;
    if (to < 2)
        return -5;
    const int fromResolved = Platform::ResolveTextEncoding(from);
    const int toResolved = Platform::ResolveTextEncoding(to);
    const long terminator = addTerminator ? static_cast<long>(TerminatorWidth(to)) : 0;
    const unsigned int unitWidth = TerminatorWidth(from);

    if (srcBytes == 0 && UnitIsZero(src, unitWidth)) {
        if (!addTerminator)
            return 0;
        if (dst == nullptr)
            return terminator;
        if (terminator > dstSize)
            return -2;
        std::memset(dst, 0, static_cast<std::size_t>(terminator));
        return terminator;
    }

    if (fromResolved == Encoding_UTF32LE || fromResolved == Encoding_UTF32BE) {
        // UTF-32 is widened here; a partial trailing value is ignored, so
        // one to three bytes hold no value at all.
        const long values = srcBytes < 1 ? 0 : srcBytes / 4;
        const auto* bytes = reinterpret_cast<const unsigned char*>(src);
        const bool bigEndian = fromResolved == Encoding_UTF32BE;
        if (srcBytes > 0 && values == 0)
            return -1;
        const long units = UTF32toUTF16(bytes, nullptr, values, bigEndian);
        if (units == 0)
            return -1;
        std::unique_ptr<char16_t[]> wide(new char16_t[static_cast<std::size_t>(units)]);
        UTF32toUTF16(bytes, reinterpret_cast<unsigned short*>(wide.get()), values, bigEndian);
        return EncodeUnits(toResolved, wide.get(), static_cast<std::size_t>(units), dst, dstSize, terminator,
                           lossy);
    }

    if (srcBytes < 1)
        srcBytes = BytesToZeroUnit(src, unitWidth);
    if (srcBytes == 0)
        return -1; // nothing before the zero unit: no character to convert

    if (fromResolved == Encoding_UTF16LE && srcBytes % 2 == 0 && IsUnitAligned(src))
        return EncodeUnits(toResolved, reinterpret_cast<const char16_t*>(src),
                           static_cast<std::size_t>(srcBytes / 2), dst, dstSize, terminator, lossy);
    if (toResolved == Encoding_UTF16LE && (dst == nullptr || IsUnitAligned(dst)))
        return DecodeIntoUnits(fromResolved, src, srcBytes, dst, dstSize, terminator);

    const long units =
        Platform::DecodeToUTF16(fromResolved, src, static_cast<std::size_t>(srcBytes), nullptr, 0);
    if (units <= 0)
        return -1;
    std::unique_ptr<char16_t[]> wide(new char16_t[static_cast<std::size_t>(units)]);
    Platform::DecodeToUTF16(fromResolved, src, static_cast<std::size_t>(srcBytes), wide.get(),
                            static_cast<std::size_t>(units));
    return EncodeUnits(toResolved, wide.get(), static_cast<std::size_t>(units), dst, dstSize, terminator,
                       lossy);
}

bool BW_String::CStringToBW_String(BW_String& dst, const char* src, unsigned int byteCount, Encoding enc,
                                   bool append) {
    if (src == nullptr) {
        if (!append)
            dst.THIS_DeallocSetNullString();
        return true;
    }
    if (dst.data != nullptr) {
        const auto at = reinterpret_cast<std::uintptr_t>(src);
        const auto begin = reinterpret_cast<std::uintptr_t>(dst.data);
        if (at >= begin && at < begin + dst.capacity * sizeof(BW_Char)) {
            // Bytes out of the string's own array: decode them aside first.
            BW_String decoded;
            if (!CStringToBW_String(decoded, src, byteCount, enc, false))
                return false;
            if (append)
                dst.THIS_Append(decoded.data, decoded.length);
            else
                dst.THIS_CopyString(decoded);
            return true;
        }
    }
    const long n = ConvertChangeEncoding(enc, src, byteCount, Encoding_UTF16LE, nullptr, 0, true, true);
    if (n < 0)
        return false;
    ThrowIfNotUnits(n);
    const unsigned int units = static_cast<unsigned int>(n / 2); // terminator included
    const unsigned int base = append ? dst.length : 0;
    if (static_cast<unsigned long long>(base) + units > UINT_MAX)
        throw std::bad_alloc();
    dst.THIS_Alloc(base + units, append);
    const long written = ConvertChangeEncoding(enc, src, byteCount, Encoding_UTF16LE,
                                               reinterpret_cast<char*>(dst.data + base), n, true, true);
    if (written < 0) {
        dst.data[base] = 0;
        dst.length = base;
        return false;
    }
    dst.length = base + static_cast<unsigned int>(written / 2) - 1;
    return true;
}

bool BW_String::THIS_Append(const char* src, unsigned int byteCount, Encoding enc) {
    return CStringToBW_String(*this, src, byteCount, enc, true);
}

namespace {

// Bytes that the units up to the first zero unit (at most available of
// them) take in enc, without terminator, or -1; unitCount receives how many
// units that is. The zero unit is sought a cache-sized piece at a time, and
// each piece measured while it is still in the cache. UTF-7 keeps state from
// one character to the next and is measured in one piece.
long MeasureToZero(BW_String::Encoding enc, const BW_Char* units, std::size_t available,
                   std::size_t& unitCount) {
    if (Platform::ResolveTextEncoding(enc) == BW_String::Encoding_UTF7) {
        unitCount = UnitsToZero(units, available);
        return BW_String::ConvertChangeEncoding(
            BW_String::Encoding_UTF16LE, reinterpret_cast<const char*>(units),
            2 * static_cast<long>(unitCount), enc, nullptr, 0, false, true);
    }
    constexpr std::size_t kPiece = 8192;
    long total = 0;
    std::size_t done = 0;
    while (done < available) {
        const std::size_t piece = available - done < kPiece ? available - done : kPiece;
        const std::size_t zero = UnitsToZero(units + done, piece);
        std::size_t take = zero;
        // A surrogate pair is one character: keep it in one piece.
        if (zero == piece && done + piece < available && units[done + piece - 1] >= 0xD800 &&
            units[done + piece - 1] <= 0xDBFF)
            --take;
        if (take > 0) {
            const long bytes = BW_String::ConvertChangeEncoding(
                BW_String::Encoding_UTF16LE, reinterpret_cast<const char*>(units + done),
                2 * static_cast<long>(take), enc, nullptr, 0, false, true);
            if (bytes < 0)
                return -1;
            total += bytes;
        }
        done += take;
        if (zero < piece)
            break;
    }
    unitCount = done;
    return total;
}

// Measures the units from start on (count of them, or up to the zero unit
// when count is 0), kept inside the string: bytes without terminator, -1
// when they do not encode, or 0 for an empty range.
long MeasureRange(BW_String::Encoding enc, const BW_String& s, unsigned int start, unsigned int count,
                  const char*& src, long& srcBytes) {
    srcBytes = 0;
    if (s.data == nullptr || start >= s.length)
        return 0;
    const unsigned int available = s.length - start;
    src = reinterpret_cast<const char*>(s.data + start);
    if (count == 0) {
        std::size_t units = 0;
        const long bytes = MeasureToZero(enc, s.data + start, available, units);
        srcBytes = 2 * static_cast<long>(units);
        return srcBytes == 0 ? 0 : bytes;
    }
    srcBytes = 2 * static_cast<long>(count < available ? count : available);
    return BW_String::ConvertChangeEncoding(BW_String::Encoding_UTF16LE, src, srcBytes, enc, nullptr, 0,
                                            false, true);
}

// The single-byte encodings take at most one byte a unit (a surrogate pair
// takes one loss byte).
bool AtMostOneByteAUnit(BW_String::Encoding enc) {
    const int resolved = Platform::ResolveTextEncoding(enc);
    return resolved >= BW_String::Encoding_ASCII && resolved <= BW_String::Encoding_ISOLatin1;
}

// Encodes the range as BW_StringToCString does, in one pass: storage for
// one byte a unit (exact unless the text holds surrogate pairs) is made at
// once, and the codec finds the zero unit while it encodes. Fills bytes,
// terminator included, and returns their count, or -1.
long EncodeInOnePass(BW_String::Encoding enc, const BW_String& s, unsigned int start, unsigned int count,
                     long width, std::unique_ptr<char[]>& bytes) {
    const unsigned int available = s.data == nullptr || start >= s.length ? 0 : s.length - start;
    const unsigned int limit = count == 0 || count > available ? available : count;
    if (static_cast<long>(limit) > static_cast<long>(UINT_MAX) - width)
        return -1;
    bytes.reset(new char[static_cast<std::size_t>(limit + width)]);
    std::size_t used = 0;
    if (limit > 0) {
        const char16_t* units = reinterpret_cast<const char16_t*>(s.data + start);
        used = (count == 0 ? Platform::EncodeFromUTF16ToZero(enc, units, limit, '?', bytes.get(), limit)
                           : Platform::EncodeFromUTF16(enc, units, limit, '?', bytes.get(), limit))
                   .bytesUsed;
    }
    std::memset(bytes.get() + used, 0, static_cast<std::size_t>(width));
    return static_cast<long>(used) + width;
}

} // namespace

bool BW_String::BW_StringToCString(char** out, unsigned int& outLength, Encoding enc, const BW_String& s,
                                   unsigned int start, unsigned int count) {
    outLength = 0;
    if (out == nullptr)
        return false;
    *out = nullptr;
    if (enc < 2)
        return false;
    const long width = static_cast<long>(TerminatorWidth(enc));
    if (AtMostOneByteAUnit(enc)) {
        std::unique_ptr<char[]> bytes;
        const long written = EncodeInOnePass(enc, s, start, count, width, bytes);
        if (written < 0)
            return false;
        *out = bytes.release();
        outLength = static_cast<unsigned int>(written);
        return true;
    }
    const char* src = nullptr;
    long srcBytes = 0;
    const long measured = MeasureRange(enc, s, start, count, src, srcBytes);
    if (measured < 0 || measured > static_cast<long>(UINT_MAX) - width)
        return false;
    std::unique_ptr<char[]> bytes(new char[static_cast<std::size_t>(measured + width)]);
    long written = width;
    if (srcBytes == 0)
        std::memset(bytes.get(), 0, static_cast<std::size_t>(width));
    else
        written = ConvertChangeEncoding(Encoding_UTF16LE, src, srcBytes, enc, bytes.get(), measured + width,
                                        true, true);
    if (written < 0)
        return false;
    *out = bytes.release();
    outLength = static_cast<unsigned int>(written);
    return true;
}

long BW_String::BW_StringToCStringLenBytes(Encoding enc, const BW_String& s, unsigned int start,
                                           unsigned int count) {
    if (enc < 2)
        return -1;
    const char* src = nullptr;
    long srcBytes = 0;
    const long measured = MeasureRange(enc, s, start, count, src, srcBytes);
    return measured < 0 ? -1 : measured;
}

BW_CString BW_String::ToCStr(Encoding enc) const {
    BW_CString out;
    ToCStr(out, enc);
    return out;
}

void BW_String::ToCStr(BW_CString& out, Encoding enc) const {
    out.Release();
    char* bytes = nullptr;
    unsigned int n = 0;
    if (BW_StringToCString(&bytes, n, enc, *this, 0, 0))
        out.Adopt(bytes, n, enc);
    else
        out.encoding = enc;
}
