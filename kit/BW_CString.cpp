// BW_CString: the owned byte buffer that encoded text comes in.
#include "BW_String.hpp"

#include <cstring>

BW_CString::BW_CString() : data(nullptr), length(0), encoding(BW_String::Encoding_None) {}

BW_CString::BW_CString(const BW_CString& other) : BW_CString() {
    *this = other;
}

BW_CString& BW_CString::operator=(const BW_CString& other) {
    if (this == &other)
        return *this;
    // The copy is complete before Adopt frees the old buffer, so an allocation that throws leaves
    // this object as it was.
    char* copy = nullptr;
    if (other.data != nullptr) {
        copy = new char[other.length > 0 ? other.length : 1];
        std::memcpy(copy, other.data, other.length);
    }
    Adopt(copy, other.length, other.encoding);
    return *this;
}

BW_CString::~BW_CString() {
    delete[] data;
}

// Takes ownership: bytes must come from new char[], since delete[] frees it later. A null pointer
// forces length to 0, whatever byteCount says.
void BW_CString::Adopt(char* bytes, unsigned int byteCount, BW_String::Encoding enc) {
    delete[] data;
    data = bytes;
    length = bytes != nullptr ? byteCount : 0;
    encoding = enc;
}

void BW_CString::Release() {
    delete[] data;
    data = nullptr;
    length = 0;
}
