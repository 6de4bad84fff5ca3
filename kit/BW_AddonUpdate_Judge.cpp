// The verdict on a versions file, line by line, and on a file's bytes
// piece by piece.
#include "BW_AddonUpdate_Judge.hpp"

#include "BW_AddonUpdate_Versions.hpp"
#include "BW_StringScan.hpp"
#include "BW_TextDecoding.hpp"
#include "Platform.hpp"

#include <cstring>
#include <vector>

namespace {

typedef BW_AddonUpdate_Piece Piece;

bool Judge_HoldsMessageMark(Piece field) {
    static const char kMark[] = "MESSAGE";
    const unsigned int m = sizeof kMark - 1;
    for (unsigned int p = 0; p + m <= field.length; ++p) {
        unsigned int k = 0;
        while (k < m && field.data[p + k] == static_cast<unsigned char>(kMark[k]))
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

// Encodings in which a line's end and a zero are the bytes 0x0A, 0x0D and
// 0x00 and nothing else, each piece of whole lines decoding alone to the
// units it has in the whole text.
bool Judge_ByLines(BW_String::Encoding enc) {
    const int resolved = Platform::ResolveTextEncoding(enc);
    return resolved == BW_String::Encoding_UTF8 ||
           (resolved >= BW_String::Encoding_ASCII && resolved <= BW_String::Encoding_ISOLatin1);
}

// Where a piece that begins at from should end: after the last line end
// within about pieceBytes, or after the first one beyond when the line is
// longer; a CR LF is never cut apart. limit when the text ends first.
unsigned int Judge_PieceEnd(const char* text, unsigned int from, unsigned int limit,
                            unsigned int pieceBytes) {
    if (limit - from <= pieceBytes)
        return limit;
    unsigned int at = from + pieceBytes;
    while (at > from && text[at - 1] != '\n' && text[at - 1] != '\r')
        --at;
    if (at == from) {
        at = from + pieceBytes;
        while (at < limit && text[at - 1] != '\n' && text[at - 1] != '\r')
            ++at;
    }
    if (at < limit && text[at - 1] == '\r' && text[at] == '\n')
        ++at;
    return at;
}

} // namespace

BW_AddonUpdate_Judge::BW_AddonUpdate_Judge(const BW_String& installedVersion)
    : installedVersion_(installedVersion) {
    installed_.Split(installedVersion_.data,
                     installedVersion_.data == nullptr ? 0 : installedVersion_.length);
    installedIsAddonLine_ = BW_AddonUpdate_ClassifyFields(installed_) == BW_AddonUpdate_AddonLine;
}

bool BW_AddonUpdate_Judge::Line(const BW_Char* units, unsigned int length) {
    const long index = index_++;
    // Empty lines and comments are no entries.
    if (length == 0 || units[0] == '*')
        return true;
    // A versions file already: only a line of this add-on can still count.
    if (anyAddonLine_) {
        fields_.SplitFirst(units, length);
        if (BW_AddonUpdate_ComparePieces(fields_[0], installed_[0]) != 0)
            return true;
    }
    fields_.Split(units, length);
    if (Judge_HoldsMessageMark(fields_[0]) ||
        BW_AddonUpdate_ClassifyFields(fields_) != BW_AddonUpdate_AddonLine)
        return true;
    anyAddonLine_ = true;
    // Later lines cannot turn an update back into none.
    if (!BW_AddonUpdate_OffersUpdateFields(installed_, fields_))
        return true;
    firstOffer_ = index;
    return false;
}

bool BW_AddonUpdate_Judge::Lines(const BW_Char* units, unsigned int count, bool last) {
    unsigned int from = 0;
    for (;;) {
        const unsigned int at = BW_StringScan_FindEitherOrZero(units, from, count, '\n', '\r');
        if (at >= count)
            return (last || from < count) ? Line(units + from, count - from) : true;
        if (!Line(units + from, at - from))
            return false;
        from = at + (units[at] == '\r' && at + 1 < count && units[at + 1] == '\n' ? 2 : 1);
    }
}

int BW_AddonUpdate_Judge::Verdict() const {
    if (!installedIsAddonLine_)
        return BW_AddonUpdate_InstalledMalformed;
    if (!anyAddonLine_)
        return BW_AddonUpdate_NotVersionsFile;
    return firstOffer_ >= 0 ? BW_AddonUpdate_UpdateAvailable : BW_AddonUpdate_UpToDate;
}

int BW_AddonUpdate_JudgeBytes(const char* bytes, unsigned int byteCount, const BW_String& installedVersion,
                              long* firstOffer, bool* decoded, unsigned int pieceBytes) {
    if (firstOffer != nullptr)
        *firstOffer = -1;
    if (decoded != nullptr)
        *decoded = true;
    if (bytes == nullptr)
        byteCount = 0;
    const BW_TextDecoding how = BW_TextDecoding_Detect(bytes, byteCount, true, BW_String::Encoding_Default);
    const char* text = bytes + how.markBytes;
    const unsigned int count = byteCount - how.markBytes;

    if (!Judge_ByLines(how.decodeAs)) {
        BW_String whole;
        BW_String::TextToString(whole, bytes, byteCount, true, BW_String::Encoding_Default);
        if (whole.data == nullptr) {
            if (decoded != nullptr)
                *decoded = false;
            return BW_AddonUpdate_NotVersionsFile;
        }
        return BW_AddonUpdate_Evaluate(installedVersion, whole, firstOffer);
    }
    // Read whole, the bytes either are text or are not, whatever the lines
    // the verdict needs.
    if (count > 0 && Platform::DecodeToUTF16(how.decodeAs, text, count, nullptr, 0) < 0) {
        if (decoded != nullptr)
            *decoded = false;
        return BW_AddonUpdate_NotVersionsFile;
    }
    BW_AddonUpdate_Judge judge(installedVersion);
    if (!judge.InstalledIsAddonLine())
        return BW_AddonUpdate_InstalledMalformed;
    // The text ends at its first zero.
    const void* zero = count > 0 ? std::memchr(text, 0, count) : nullptr;
    const unsigned int limit =
        zero != nullptr ? static_cast<unsigned int>(static_cast<const char*>(zero) - text) : count;
    if (pieceBytes == 0)
        pieceBytes = BW_AddonUpdate_JudgedPieceBytes;
    // One character a byte at most: a piece's units fit in as many.
    std::vector<BW_Char> units;
    for (unsigned int from = 0;;) {
        const unsigned int end = Judge_PieceEnd(text, from, limit, pieceBytes);
        if (units.size() < end - from)
            units.resize(end - from);
        const long n = end > from
                           ? Platform::DecodeToUTF16(how.decodeAs, text + from, end - from,
                                                     reinterpret_cast<char16_t*>(units.data()), units.size())
                           : 0;
        const bool last = end >= limit;
        if (n < 0 || !judge.Lines(units.data(), static_cast<unsigned int>(n), last) || last)
            break;
        from = end;
    }
    if (firstOffer != nullptr)
        *firstOffer = judge.FirstOffer();
    return judge.Verdict();
}
