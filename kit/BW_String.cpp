// BW_String storage: construction, assignment, growth, concatenation and
// single-unit access. Conversions to and from bytes are in
// BW_StringConversion.cpp, case mapping in BW_StringCase.cpp.
#include "BW_String.hpp"

#include "GSRoot.hpp"
#include "Platform.hpp"

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

// Unit counts are 32-bit; a size that does not fit is an allocation that
// cannot succeed, reported the way the allocator reports one.
unsigned int UnitsSum(unsigned int a, unsigned int b, unsigned int c = 0) {
    // The first operand is widened so the whole addition runs in 64 bits. In 32 bits, 4294967295 +
    // 1 would wrap to 0 and pass the check below.
    const unsigned long long sum = static_cast<unsigned long long>(a) + b + c;
    if (sum > UINT_MAX)
        throw std::bad_alloc();
    return static_cast<unsigned int>(sum);
}

// A limit of 0 means the text ends at its zero byte. Any other limit is a cap, and a zero byte
// before it still ends the text.
std::size_t CStringLength(const char* text, unsigned int limit) {
    return limit == 0 ? std::strlen(text) : strnlen(text, limit);
}

} // namespace

// --- construction, assignment, release ---------------------------------------

BW_String::BW_String() : data(nullptr), length(0), capacity(0) {}

// The byte count 0 makes the conversion read up to the terminator. Its result is not looked at:
// null text or bytes that do not decode leave the null string, while "" gives an allocated empty
// string.
BW_String::BW_String(const char* text, Encoding enc) : BW_String() {
    CStringToBW_String(*this, text, 0, enc, false);
}

BW_String::BW_String(const char* text, unsigned int byteCount, Encoding enc) : BW_String() {
    CStringToBW_String(*this, text, byteCount, enc, false);
}

// Units are taken by count, so zero units inside the range are kept. Null units or a count of 0
// leave the null string, not an empty one.
BW_String::BW_String(const BW_Char* units, unsigned int count) : BW_String() {
    THIS_Append(units, count);
}

BW_String::BW_String(const BW_Char* units) : BW_String() {
    if (units == nullptr)
        return;
    // Through the host's string, as the host hands text back to add-ons.
    const GS::UniString host(units);
    const std::size_t n = host.GetLength();
    // The count n + 1 must still fit in 32 bits, so n equal to UINT_MAX is refused as well.
    if (n >= UINT_MAX)
        throw std::bad_alloc();
    THIS_Alloc(static_cast<unsigned int>(n + 1), false);
    std::memcpy(data, host.ToUStr(), (n + 1) * sizeof(BW_Char));
    length = static_cast<unsigned int>(n);
}

BW_String::BW_String(const BW_String& other) : BW_String() {
    THIS_CopyString(other);
}

BW_String::BW_String(BW_String* other) : BW_String() {
    if (other == nullptr)
        return;
    data = other->data;
    length = other->length;
    capacity = other->capacity;
    // Without this both destructors would delete the same array.
    other->THIS_SetToNullString();
}

BW_String::~BW_String() {
    delete[] data;
}

BW_String& BW_String::operator=(const char* text) {
    if (text == nullptr)
        THIS_DeallocSetNullString();
    else
        CStringToBW_String(*this, text, 0, Encoding_Default, false);
    return *this;
}

BW_String& BW_String::operator=(const BW_String& other) {
    if (this != &other)
        THIS_CopyString(other);
    return *this;
}

// A byte count of 0 reads up to the terminator; it does not mean empty text. Bytes that fail the
// measuring pass of the conversion leave the old text in place.
void BW_String::Set(const char* text, unsigned int byteCount, Encoding enc) {
    CStringToBW_String(*this, text, byteCount, enc, false);
}

void BW_String::SetCat(const char* a, unsigned int na, const char* b, unsigned int nb, const char* c,
                       unsigned int nc) {
    // The old array goes first, so none of the three texts may lie in it. If they are all null or
    // empty, the string stays null.
    THIS_DeallocSetNullString();
    const char* texts[3] = {a, b, c};
    const unsigned int limits[3] = {na, nb, nc};
    for (int k = 0; k < 3; ++k) {
        if (texts[k] == nullptr)
            continue;
        const std::size_t n = CStringLength(texts[k], limits[k]);
        // Appending an empty text would allocate an array for the terminator alone and turn the
        // null string into an empty one. For example, the texts "abc" with limit 2, "" and "d"
        // with limit 0 give "abd".
        if (n > 0)
            THIS_Append(texts[k], static_cast<unsigned int>(n), Encoding_Default);
    }
}

// The size counts the terminator and becomes the exact capacity, so this can shrink the array too.
// Any non-zero size makes a new array, after which pointers into the old one are stale.
bool BW_String::SetSize(unsigned int units, bool keep) {
    if (units == 0) {
        // No room even for the terminator: nothing left to hold.
        THIS_DeallocSetNullString();
        return true;
    }
    BW_Char* fresh = new BW_Char[units];
    if (keep && data != nullptr) {
        // One unit is reserved for the terminator: "hello" resized to 3 with keep becomes "he". As
        // units is at least 1 here, the subtraction cannot wrap.
        length = length < units - 1 ? length : units - 1;
        std::memcpy(fresh, data, length * sizeof(BW_Char));
    } else {
        length = 0;
    }
    fresh[length] = 0;
    delete[] data;
    data = fresh;
    capacity = units;
    return true;
}

void BW_String::SetToNullString() {
    THIS_DeallocSetNullString();
}

// --- concatenation ------------------------------------------------------------

BW_String BW_String::operator+(const char* text) const {
    BW_String result;
    if (text == nullptr) {
        result.THIS_CopyString(*this);
    } else {
        // Text that does not decode becomes the null string here, and the result is then just a
        // copy of this string.
        const BW_String decoded(text, Encoding_Default);
        result.THIS_SetToConcatenatedString(*this, decoded);
    }
    return result;
}

BW_String BW_String::operator+(const BW_String& other) const {
    BW_String result;
    result.THIS_SetToConcatenatedString(*this, other);
    return result;
}

BW_String operator+(const char* text, const BW_String& s) {
    BW_String result;
    if (text == nullptr) {
        result.THIS_CopyString(s);
    } else {
        const BW_String decoded(text, BW_String::Encoding_Default);
        result.THIS_SetToConcatenatedString(decoded, s);
    }
    return result;
}

BW_String& BW_String::operator+=(const char* text) {
    if (text != nullptr)
        THIS_Append(text, 0, Encoding_Default);
    return *this;
}

BW_String& BW_String::operator+=(const BW_String& other) {
    // Pointer and length are passed by value, so appending a string to itself adds the text once,
    // even though the array is replaced on the way.
    THIS_Append(other.data, other.length);
    return *this;
}

// --- single units and characters -----------------------------------------------

BW_Char BW_String::UCharAt(unsigned int i) const {
    // An index past the end gives 0, which looks the same as a zero unit inside the text; compare
    // with length to tell them apart.
    return data != nullptr && i < length ? data[i] : 0;
}

// The terminator at index length is out of reach here. Writing 0 inside the text does not shorten
// length.
void BW_String::SetUCharAt(unsigned int i, BW_Char unit) {
    if (data != nullptr && i < length)
        data[i] = unit;
}

char BW_String::CharAt(unsigned int i) const {
    if (data == nullptr || i >= length)
        return 0;
    return BW_CharToChar(data[i], Encoding_Default);
}

void BW_String::SetCharAt(unsigned int i, char c) {
    if (data != nullptr && i < length)
        data[i] = CharToBW_Char(c, Encoding_Default);
}

namespace {
// Encodings in which every byte below 0x80 is that ASCII character, alone.
bool IsAsciiTransparent(BW_String::Encoding enc) {
    // Encoding_Default has to be resolved first, as its own number says nothing about how bytes
    // are read.
    const int resolved = Platform::ResolveTextEncoding(enc);
    return resolved == BW_String::Encoding_UTF8 ||
           (resolved >= BW_String::Encoding_ASCII && resolved <= BW_String::Encoding_ISOLatin1);
}
} // namespace

BW_Char BW_String::CharToBW_Char(char c, Encoding enc) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80 && IsAsciiTransparent(enc))
        return byte;
    BW_Char unit = 0;
    // No terminator is asked for: the destination holds one unit, and two more bytes would make
    // the engine report it as too small.
    const long n = ConvertChangeEncoding(enc, &c, 1, Encoding_UTF16LE, reinterpret_cast<char*>(&unit),
                                         sizeof(unit), false, false);
    return n == static_cast<long>(sizeof(unit)) ? unit : 0;
}

char BW_String::BW_CharToChar(BW_Char unit, Encoding enc) {
    if (unit < 0x80 && IsAsciiTransparent(enc))
        return static_cast<char>(unit);
    char byte = 0;
    const long n = ConvertChangeEncoding(Encoding_UTF16LE, reinterpret_cast<const char*>(&unit), sizeof(unit),
                                         enc, &byte, 1, false, false);
    // A character that needs more than one byte, such as U+00E9 in UTF-8, does not fit the single
    // byte and comes back as "?".
    return n == 1 ? byte : '?';
}

// --- members the others are built from ---------------------------------------

bool BW_String::THIS_Alloc(unsigned int units, bool keep) {
    // With enough room nothing is touched, not even when keep is false: old units and length stay,
    // so the caller must write the text, terminator and length itself. The array is never made
    // smaller here.
    if (capacity >= units)
        return true;
    BW_Char* fresh = new BW_Char[units];
    if (keep && data != nullptr) {
        // The whole old capacity is copied, terminator included, and length stays valid. The new
        // array is larger than that, or the test above would have returned.
        std::memcpy(fresh, data, capacity * sizeof(BW_Char));
    } else {
        length = 0;
        fresh[0] = 0;
    }
    delete[] data;
    data = fresh;
    capacity = units;
    return true;
}

bool BW_String::THIS_Append(const BW_Char* units, unsigned int count) {
    if (units == nullptr || count == 0)
        return true;
    // The sum is checked before anything changes. Growth is exact: adding 3 units to a full string
    // of 5 allocates 9, and the next append allocates again.
    const unsigned int needed = UnitsSum(length, count, 1);
    if (data == nullptr || capacity < needed) {
        BW_Char* fresh = new BW_Char[needed];
        if (data != nullptr)
            std::memcpy(fresh, data, length * sizeof(BW_Char));
        // The source may lie in the old array: read it before releasing.
        std::memcpy(fresh + length, units, count * sizeof(BW_Char));
        delete[] data;
        data = fresh;
        capacity = needed;
    } else {
        // The units may lie in this same array and overlap the place they go to, which memcpy does
        // not allow.
        std::memmove(data + length, units, count * sizeof(BW_Char));
    }
    length += count;
    data[length] = 0;
    return true;
}

void BW_String::THIS_CopyString(const BW_String& src) {
    if (&src == this)
        return;
    if (src.data == nullptr) {
        // A null source stays null in the copy instead of becoming an empty string.
        THIS_DeallocSetNullString();
        return;
    }
    // Units are copied by count, so text after a zero unit is carried too
    // and the copy never exposes unwritten units.
    THIS_Alloc(UnitsSum(src.length, 1), false);
    std::memcpy(data, src.data, src.length * sizeof(BW_Char));
    length = src.length;
    data[length] = 0;
}

void BW_String::THIS_CopyString(const BW_String& src, unsigned int start, unsigned int count) {
    // A start equal to the length passes and gives an empty string; only a start beyond it gives
    // the null string.
    if (src.data == nullptr || start > src.length) {
        THIS_DeallocSetNullString();
        return;
    }
    // Comparing with the remainder avoids start + count, which could overflow. With length 5,
    // start 3 and count 10, n is 2.
    const unsigned int n = count < src.length - start ? count : src.length - start;
    if (&src == this) {
        // A range of itself: copy out first, then take the copy over.
        BW_String part(src.data + start, n);
        // An empty range leaves part null. One unit for the terminator makes it an empty string,
        // as for a range of another string.
        if (part.data == nullptr)
            part.THIS_Alloc(1, false);
        delete[] data;
        data = part.data;
        length = part.length;
        capacity = part.capacity;
        // The array now belongs to this string, so part must let go of it before its destructor
        // runs.
        part.THIS_SetToNullString();
        return;
    }
    THIS_Alloc(UnitsSum(n, 1), false);
    std::memcpy(data, src.data + start, n * sizeof(BW_Char));
    length = n;
    data[length] = 0;
}

void BW_String::THIS_SetToConcatenatedString(const BW_String& a, const BW_String& b) {
    if (a.data == nullptr && b.data == nullptr) {
        THIS_DeallocSetNullString();
        return;
    }
    // The terminator is included so that the overflow check covers it, then taken off again: "ab"
    // and "cde" give 5, in an array of at least 6.
    const unsigned int total = UnitsSum(a.length, b.length, 1) - 1;
    BW_Char* fresh = nullptr;
    BW_Char* out = data;
    // Joining into one of the operands: build in a new array first.
    if (&a == this || &b == this || capacity < total + 1) {
        fresh = new BW_Char[total + 1];
        out = fresh;
    }
    // A null operand has length 0, and its null pointer must not reach memcpy.
    if (a.length > 0)
        std::memcpy(out, a.data, a.length * sizeof(BW_Char));
    if (b.length > 0)
        std::memcpy(out + a.length, b.data, b.length * sizeof(BW_Char));
    out[total] = 0;
    if (fresh != nullptr) {
        // An operand may be this string, so its array is released only after both have been
        // copied.
        delete[] data;
        data = fresh;
        capacity = total + 1;
    }
    length = total;
}

// Forgets the array without releasing it. The caller must already have freed it or handed it to
// another owner, or it leaks.
void BW_String::THIS_SetToNullString() {
    data = nullptr;
    length = 0;
    capacity = 0;
}

void BW_String::THIS_DeallocSetNullString() {
    delete[] data;
    THIS_SetToNullString();
}
