// The host's base library as add-ons see it: its Unicode string and the
// memory manager's relocatable handles.
#pragma once

#include <cstddef>
#include <string>

typedef short Int16;
typedef int Int32;
typedef unsigned int UInt32;
typedef int GSErrCode;
typedef int GSFlags;
typedef long long GSSize;
// A handle points at the pointer of a relocatable block; the block may move
// when it is resized, the handle stays.
typedef char** GSHandle;

enum { NoError = 0 };

// Memory-manager handles. flags and actionCode are accepted for the host's
// signature; the blocks are plain heap memory of exactly the requested size.
GSHandle BMAllocateHandle(GSSize nBytes, GSFlags flags, short actionCode);
// Resizes keeping the leading bytes; returns the same handle, or nullptr when
// the block could not be resized (it is then left as it was).
GSHandle BMReallocHandle(GSHandle handle, GSSize nBytes, GSFlags flags, short actionCode);
GSSize BMGetHandleSize(GSHandle handle);
void BMKillHandle(GSHandle* handle);

namespace GS {

typedef unsigned short UniChar;

enum CharCode { CC_Default = 0, CC_UTF8 = 1 };

// The host's Unicode text: UTF-16 code units in the machine's order.
class UniString {
public:
    UniString() = default;
    // Zero-terminated UTF-16; a null pointer gives the empty text.
    UniString(const UniChar* units);
    UniString(const UniChar* units, std::size_t count);
    // Zero-terminated 8-bit text in the given character code (the
    // application's default 8-bit encoding, or UTF-8). Text that does not
    // decode gives the empty string.
    UniString(const char* text, CharCode charCode = CC_Default);

    // Zero-terminated units, valid until the string next changes.
    const UniChar* ToUStr() const { return units_.c_str(); }
    // The text as UTF-8 (unrepresentable units become U+FFFD).
    std::string ToUTF8() const;

    std::size_t GetLength() const { return units_.size(); }
    bool IsEmpty() const { return units_.empty(); }
    UniChar operator[](std::size_t i) const { return units_[i]; }

    bool EndsWith(const UniString& suffix) const;
    bool EndsWith(UniChar unit) const;
    bool BeginsWith(const UniString& prefix) const;
    // count units from `from`, clipped to the text.
    UniString GetSubstring(std::size_t from, std::size_t count) const;
    // First index of unit at or after `from`, or npos.
    std::size_t FindFirst(UniChar unit, std::size_t from = 0) const;
    std::size_t FindLast(UniChar unit) const;
    UniString& Append(const UniString& other);

    bool operator==(const UniString& other) const { return units_ == other.units_; }
    bool operator!=(const UniString& other) const { return units_ != other.units_; }
    bool operator<(const UniString& other) const { return units_ < other.units_; }

    static constexpr std::size_t npos = std::u16string::npos;

private:
    std::basic_string<UniChar> units_;
};

} // namespace GS
