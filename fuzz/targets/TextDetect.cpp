// Byte-order marks, UTF-8 validation and the detection of a text's encoding,
// on any bytes: a mark is never longer than the bytes, detection answers an
// encoding and a text that the same bytes decode to in it, and the UTF-8
// test agrees with the UTF-8 decoder.
#include "BW_String.hpp"
#include "FuzzCheck.hpp"
#include "FuzzInput.hpp"
#include "FuzzTargets.hpp"
#include "KitText.hpp"
#include "platform/text/TextCodec.hpp"

#include <cstring>
#include <memory>

namespace OrvaFuzz {

namespace {

const BW_String::Encoding kFallbacks[] = {
    BW_String::Encoding_None,    BW_String::Encoding_Default,  BW_String::Encoding_UTF8,
    BW_String::Encoding_UTF16LE, BW_String::Encoding_UTF16BE,  BW_String::Encoding_UTF32BE,
    BW_String::Encoding_UTF7,    BW_String::Encoding_MacRoman, BW_String::Encoding_ASCII,
};

bool IsEncoding(BW_String::Encoding enc) {
    switch (enc) {
    case BW_String::Encoding_None:
    case BW_String::Encoding_Unsupported:
    case BW_String::Encoding_Default:
    case BW_String::Encoding_UTF7:
    case BW_String::Encoding_UTF8:
    case BW_String::Encoding_UTF16LE:
    case BW_String::Encoding_UTF16BE:
    case BW_String::Encoding_UTF32LE:
    case BW_String::Encoding_UTF32BE:
    case BW_String::Encoding_ASCII:
    case BW_String::Encoding_MacRoman:
    case BW_String::Encoding_WindowsLatin1:
    case BW_String::Encoding_ISOLatin1:
        return true;
    }
    return false;
}

} // namespace

int FuzzTextDetect(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const bool detect = in.Flag();
    const BW_String::Encoding fallback = kFallbacks[in.Choice(std::size(kFallbacks))];
    const std::string rest = in.Rest();
    // Exactly the bytes, so that a read past them is seen.
    const unsigned int n = static_cast<unsigned int>(rest.size());
    std::unique_ptr<char[]> bytes(new char[n == 0 ? 1 : n]);
    std::memcpy(bytes.get(), rest.data(), n);

    BW_String::Encoding found = BW_String::Encoding_None;
    const unsigned int mark = BW_String::DetectBOM(bytes.get(), n, found);
    ORVA_FUZZ_CHECK(mark <= n);
    ORVA_FUZZ_CHECK(mark == 0 || mark == 2 || mark == 3 || mark == 4 || mark == 5);
    if (mark > 0) {
        ORVA_FUZZ_CHECK(IsEncoding(found));
        const BW_CString written = BW_String::GetBOM(found);
        // The mark the kit writes for an encoding is found as that encoding.
        if (written.data != nullptr) {
            BW_String::Encoding again = BW_String::Encoding_None;
            ORVA_FUZZ_CHECK(BW_String::DetectBOM(written.data, written.length, again) > 0);
        }
    }

    BW_String text("sentinel");
    const BW_String::Encoding enc = BW_String::TextToString(text, bytes.get(), n, detect, fallback);
    ORVA_FUZZ_CHECK(IsEncoding(enc));
    // Decoding what follows the mark in the encoding answered gives the same
    // text (or leaves the string alone, as a failed decoding does).
    if (enc >= 2 && enc != BW_String::Encoding_Unsupported) {
        // No bytes make the empty text (a count of 0 would read up to a terminator).
        BW_String again("sentinel");
        if (n - mark == 0)
            again = "";
        else
            BW_String::CStringToBW_String(again, bytes.get() + mark, n - mark, enc, false);
        ORVA_FUZZ_CHECK_SAYS(SameText(text, again), Units(text) + " and " + Units(again));
    }

    const bool utf8 = BW_String::IsUTF8(bytes.get(), n, false);
    const long decoded = Platform::DecodeToUTF16(BW_String::Encoding_UTF8, bytes.get(), n, nullptr, 0);
    ORVA_FUZZ_CHECK_SAYS(utf8 == (decoded >= 0), std::to_string(decoded));
    if (utf8) {
        bool multi = false;
        for (unsigned int i = 0; i < n; ++i)
            multi = multi || static_cast<unsigned char>(bytes[i]) >= 0x80;
        ORVA_FUZZ_CHECK(BW_String::IsUTF8(bytes.get(), n, true) == multi);
    }
    // The zero-terminated form reads up to the first zero byte.
    std::unique_ptr<char[]> terminated(new char[n + 1]);
    std::memcpy(terminated.get(), bytes.get(), n);
    terminated[n] = 0;
    const unsigned int zero = static_cast<unsigned int>(std::strlen(terminated.get()));
    ORVA_FUZZ_CHECK(BW_String::IsUTF8(terminated.get(), false) ==
                    BW_String::IsUTF8(bytes.get(), zero, false));
    return 0;
}

} // namespace OrvaFuzz
