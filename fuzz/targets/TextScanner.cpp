// The text scanner on any text, driven by a sequence of reads of the
// input's choosing: no read goes outside the text, a read that only looks
// leaves the position alone, a read that consumes moves it forward, and a
// copy reads as the original does.
#include "BW_Text_Scanner.hpp"
#include "FuzzCheck.hpp"
#include "FuzzInput.hpp"
#include "FuzzTargets.hpp"
#include "KitText.hpp"

namespace OrvaFuzz {

int FuzzTextScanner(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    // The reads come first, up to a zero byte; the text is the rest, as
    // UTF-8 or, when that does not decode, one byte a character.
    const std::string reads = in.Piece(0);
    const std::string bytes = in.Rest();
    BW_String text(bytes.data(), static_cast<unsigned int>(bytes.size()), BW_String::Encoding_UTF8);
    if (text.data == nullptr && !bytes.empty())
        text = BW_String(bytes.data(), static_cast<unsigned int>(bytes.size()), BW_String::Encoding_Default);

    BW_Text_Scanner scanner(text);
    ORVA_FUZZ_CHECK(scanner.length == (text.data == nullptr ? 0 : text.length));
    FuzzInput steps(reinterpret_cast<const std::uint8_t*>(reads.data()), reads.size());
    for (int step = 0; step < 256 && !steps.AtEnd(); ++step) {
        const unsigned op = steps.Choice(7);
        const short skip = static_cast<short>(steps.Choice(4));
        const bool advance = steps.Flag();
        const unsigned long before = scanner.position;
        BW_Text_Scanner copy(scanner);
        BW_String read, readByCopy;
        switch (op) {
        case 0:
            read = scanner.ReadToken(skip, advance);
            readByCopy = copy.ReadToken(skip, advance);
            break;
        case 1:
            read = scanner.ReadLine(skip & 1, advance);
            readByCopy = copy.ReadLine(skip & 1, advance);
            break;
        case 2: {
            long value = 7, copyValue = 7;
            const bool ok = scanner.ReadLong(value, skip, advance);
            ORVA_FUZZ_CHECK(ok == copy.ReadLong(copyValue, skip, advance) && value == copyValue);
            if (!ok)
                ORVA_FUZZ_CHECK(value == 7);
            break;
        }
        case 3: {
            BW_String out("untouched");
            const bool ok = scanner.ReadDoubleQuotedString(out, skip, advance);
            ORVA_FUZZ_CHECK(ok == copy.ReadDoubleQuotedString(readByCopy, skip, advance));
            if (!ok)
                ORVA_FUZZ_CHECK(SameText(out, BW_String("untouched")));
            else
                read = out;
            break;
        }
        case 4: {
            const unsigned long at = scanner.SkipSpacesTabsEOLsComments(advance);
            ORVA_FUZZ_CHECK(at >= before && at <= scanner.length);
            ORVA_FUZZ_CHECK(at == copy.SkipSpacesTabsEOLsComments(advance));
            break;
        }
        case 5: {
            const char* const words[] = {"*/", "\"", "\n", "a", "/*", ""};
            const char* what = words[steps.Choice(std::size(words))];
            const unsigned long start =
                steps.Choice(4) == 0 ? scanner.length + steps.Byte() : scanner.position;
            const unsigned long at = scanner.FindText(what, start, advance);
            ORVA_FUZZ_CHECK(at == BW_Text_Scanner::kNotFound || (at >= start && at <= scanner.length));
            ORVA_FUZZ_CHECK(at == copy.FindText(what, start, advance));
            break;
        }
        default:
            scanner = copy; // assignment, then the copy goes
            ORVA_FUZZ_CHECK(scanner.position == before);
            break;
        }
        ORVA_FUZZ_CHECK(SameText(read, readByCopy));
        ORVA_FUZZ_CHECK(scanner.position == copy.position);
        ORVA_FUZZ_CHECK(scanner.position <= scanner.length);
        if (!advance && op != 5)
            ORVA_FUZZ_CHECK_SAYS(scanner.position == before, "a read that only looks moved from " +
                                                                 std::to_string(before) + " to " +
                                                                 std::to_string(scanner.position));
        if (op != 5 && op != 6)
            ORVA_FUZZ_CHECK(scanner.position >= before);
        if (read.data != nullptr)
            ORVA_FUZZ_CHECK(read.length <= scanner.length);
    }
    return 0;
}

} // namespace OrvaFuzz
