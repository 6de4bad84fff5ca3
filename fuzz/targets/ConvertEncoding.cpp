// The conversion engine between every pair of encodings, with every form of
// source length and destination: the result is one of the documented codes,
// nothing is written past the destination, a conversion into exactly the
// measured size gives the measured count, and a destination at an odd
// address gets the same answer and bytes as one at an even address.
#include "BW_String.hpp"
#include "FuzzCheck.hpp"
#include "FuzzInput.hpp"
#include "FuzzTargets.hpp"

#include <cstring>
#include <memory>
#include <string>

namespace OrvaFuzz {

namespace {

// Every encoding the kit names, an unknown number that converts like 2, and
// the two numbers below 2 that convert nothing.
const int kEncodings[] = {0, 1, 2, 3, 10, 11, 12, 13, 14, 15, 100, 101, 102, 103, 127};

const std::uint8_t kGuard = 0xA5;
const long kGuardBytes = 16;

bool IsDocumented(long result) {
    return result >= -5;
}

// One conversion into a destination of dstSize bytes (none for -1), at an
// odd address when asked, between guard bytes that must stay as they were;
// written (when given) receives the bytes of a result.
long Convert(int from, const char* src, long srcBytes, int to, long dstSize, bool terminator, bool lossy,
             bool oddDestination, std::string* written = nullptr) {
    const auto f = static_cast<BW_String::Encoding>(from);
    const auto t = static_cast<BW_String::Encoding>(to);
    if (dstSize < 0)
        return BW_String::ConvertChangeEncoding(f, src, srcBytes, t, nullptr, 0, terminator, lossy);
    const long before = oddDestination ? 1 : 2;
    const std::size_t total = static_cast<std::size_t>(before + dstSize + kGuardBytes);
    std::unique_ptr<char[]> buffer(new char[total]);
    std::memset(buffer.get(), kGuard, total);
    char* dst = buffer.get() + before;
    const long result =
        BW_String::ConvertChangeEncoding(f, src, srcBytes, t, dst, dstSize, terminator, lossy);
    for (long i = -before; i < 0; ++i)
        ORVA_FUZZ_CHECK_SAYS(static_cast<std::uint8_t>(dst[i]) == kGuard,
                             "a byte written before the destination");
    for (long i = dstSize; i < dstSize + kGuardBytes; ++i)
        ORVA_FUZZ_CHECK_SAYS(static_cast<std::uint8_t>(dst[i]) == kGuard,
                             "byte " + std::to_string(i) + " written past a destination of " +
                                 std::to_string(dstSize));
    ORVA_FUZZ_CHECK_SAYS(result <= dstSize,
                         std::to_string(result) + " bytes into " + std::to_string(dstSize));
    if (written != nullptr)
        written->assign(dst, result > 0 ? static_cast<std::size_t>(result) : 0);
    return result;
}

} // namespace

int FuzzConvertEncoding(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const int from = kEncodings[in.Choice(std::size(kEncodings))];
    const int to = kEncodings[in.Choice(std::size(kEncodings))];
    const bool terminator = in.Flag();
    const bool lossy = in.Flag();
    const unsigned lengthForm = in.Choice(3); // the bytes, 0 (up to a zero unit), or negative
    const std::uint8_t dstChoice = in.Byte();
    // Sources and destinations need not be aligned for their units.
    const unsigned odd = in.Choice(4);
    const bool oddSource = (odd & 1) != 0;
    const bool oddDestination = (odd & 2) != 0;
    const std::string text = in.Rest();

    // The source is followed by zeros wide enough to end it in any unit
    // width, so that reading up to a zero unit stays inside it.
    std::unique_ptr<char[]> buffer(new char[text.size() + 9]);
    char* const src = buffer.get() + (oddSource ? 1 : 0);
    std::memcpy(src, text.data(), text.size());
    std::memset(src + text.size(), 0, 8);
    const long srcBytes = lengthForm == 0 ? static_cast<long>(text.size()) : lengthForm == 1 ? 0 : -1;

    const long measured = Convert(from, src, srcBytes, to, -1, terminator, lossy, false);
    ORVA_FUZZ_CHECK_SAYS(IsDocumented(measured), "measuring " + std::to_string(from) + " to " +
                                                     std::to_string(to) + " gave " +
                                                     std::to_string(measured));
    if (from < 2)
        ORVA_FUZZ_CHECK(measured == -4);
    else if (to < 2)
        ORVA_FUZZ_CHECK(measured == -5);

    // A destination of the measured size, one byte less, or a size of the input's choosing.
    long dstSize = dstChoice;
    if (measured >= 0 && dstChoice < 0x80)
        dstSize = measured - (dstChoice & 1);
    if (dstSize < 0)
        dstSize = 0;
    std::string bytes;
    const long written = Convert(from, src, srcBytes, to, dstSize, terminator, lossy, oddDestination, &bytes);
    // Where the destination starts changes the way through the engine, never
    // the answer.
    std::string otherBytes;
    const long otherWritten =
        Convert(from, src, srcBytes, to, dstSize, terminator, lossy, !oddDestination, &otherBytes);
    ORVA_FUZZ_CHECK_SAYS(written == otherWritten && bytes == otherBytes,
                         "converting " + std::to_string(from) + " to " + std::to_string(to) + " into " +
                             std::to_string(dstSize) + " bytes gave " + std::to_string(written) + " at " +
                             (oddDestination ? "an odd" : "an even") + " address and " +
                             std::to_string(otherWritten) + " at the other");
    ORVA_FUZZ_CHECK_SAYS(IsDocumented(written), "converting " + std::to_string(from) + " to " +
                                                    std::to_string(to) + " into " + std::to_string(dstSize) +
                                                    " bytes gave " + std::to_string(written));
    if (measured >= 0 && dstSize == measured && lossy)
        ORVA_FUZZ_CHECK_SAYS(written == measured,
                             std::to_string(written) + " written, " + std::to_string(measured) + " measured");
    if (measured >= 0 && dstSize < measured)
        ORVA_FUZZ_CHECK_SAYS(written == -1 || written == -2, std::to_string(written) + " into " +
                                                                 std::to_string(dstSize) + " of " +
                                                                 std::to_string(measured));
    if (measured < 0)
        ORVA_FUZZ_CHECK_SAYS(written < 0, std::to_string(written) + " written where measuring gave " +
                                              std::to_string(measured));

    // The absent source.
    ORVA_FUZZ_CHECK(Convert(from, nullptr, srcBytes, to, dstSize, terminator, lossy, oddDestination) == -3);
    return 0;
}

} // namespace OrvaFuzz
