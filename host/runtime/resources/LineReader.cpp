/*
 * Cuts a file's bytes into lines of tokens and turns faults found on the way into messages.
 * ReadTextLines walks the bytes once, passing each line through CheckLine and then SplitLine, and
 * stops at the first fault. Tokens and lines carry offsets into the original bytes, which SpanOf
 * joins into one span for tools that edit a file in place. A fault travels as a kind and the text
 * found, and is put into words only when a describing function is called. Nothing is kept between
 * calls.
 */
#include "resources/LineReader.hpp"

#include "resources/HostLanguage.hpp"
#include "resources/HostTexts.hpp"
#include "text/UTF8Sequence.hpp"

#include <cerrno>
#include <cstdlib>

namespace orva {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The offset of the first byte of the first ill-formed sequence, or npos.
std::size_t FirstInvalidUtf8(std::string_view bytes) {
    // An answer equal to the size means that no ill-formed sequence was found; it becomes npos so
    // that callers can test it like a string search.
    const std::size_t at =
        Platform::Codec::FirstInvalidUTF8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return at == bytes.size() ? std::string_view::npos : at;
}

std::string ByteInHex(unsigned char byte) {
    // The high four bits pick the first digit: 0xC3 gives 12 and 3, hence "0xC3". The parameter is
    // unsigned so that bytes from 0x80 up do not index with a negative number.
    static const char kDigits[] = "0123456789ABCDEF";
    return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 0x0F];
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The bytes of the character starting at i (the line is valid UTF-8).
std::string_view CharacterAt(std::string_view line, std::size_t i) {
    // Only the decoder's returned length matters here; the decoded value in c is dropped. A fault
    // message thus quotes a multi-byte character whole, not cut after its first byte.
    char32_t c;
    return line.substr(i, Platform::Codec::DecodeCharacter(
                              reinterpret_cast<const unsigned char*>(line.data()) + i, line.size() - i, c));
}

// From `start` up to the next blank: what a glued quote joined.
std::string UpToBlank(std::string_view line, std::size_t start) {
    // Only a blank stops this, not a quote or "#": for the line abc"de f" and start 0 the result
    // is abc"de.
    std::size_t end = start;
    while (end < line.size() && !IsBlank(line[end]))
        ++end;
    return std::string(line.substr(start, end - start));
}

// Tokenizes one line (without its end, already checked to be UTF-8) that
// begins at offset `at` of the bytes read.
LineFault SplitLine(std::string_view line, std::size_t at, std::vector<TextToken>& tokens) {
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        while (i < n && IsBlank(line[i]))
            ++i;
        if (i >= n || line[i] == '#')
            break;
        const std::size_t start = i;
        TextToken token;
        if (line[i] == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                // The run up to the next quote or escape goes in whole.
                std::size_t run = i;
                while (run < n && line[run] != '"' && line[run] != '\\')
                    ++run;
                token.text.append(line, i, run - i);
                i = run;
                if (i >= n)
                    break;
                // The run stopped at a quote or a backslash; i now stands after it, on the escaped
                // character if it was a backslash.
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash as the line's last byte has nothing to escape; closed stays false,
                // so it is reported as an unterminated quote.
                if (i >= n)
                    break;
                switch (line[i]) {
                case '"':
                case '\\':
                    token.text += line[i];
                    break;
                case 'n':
                    token.text += '\n';
                    break;
                case 't':
                    token.text += '\t';
                    break;
                default:
                    return {0, LineFault::Kind::UnknownEscape, "\\" + std::string(CharacterAt(line, i))};
                }
                ++i;
            }
            if (!closed)
                return {0, LineFault::Kind::UnterminatedQuote, {}};
            // After the closing quote only a blank, a comment or the line's end may follow. An
            // empty text "" is still a token, with quoted set.
            if (i < n && !IsBlank(line[i]) && line[i] != '#')
                return {0, LineFault::Kind::GluedQuote, UpToBlank(line, start)};
        } else {
            while (i < n && !IsBlank(line[i]) && line[i] != '#') {
                if (line[i] == '"')
                    return {0, LineFault::Kind::GluedQuote, UpToBlank(line, start)};
                ++i;
            }
            // Words are taken byte for byte, so a backslash in them is an ordinary character. A
            // "#" ends a word even without a blank: abc#x is the word abc and a comment.
            token.text.assign(line, start, i - start);
        }
        // For a line at offset 10 holding "list 5" without the quotes, the second token gets 15
        // and 16. With escapes, end - begin is more than the length of text plus its two quotes.
        token.begin = at + start;
        token.end = at + i;
        // Most lines hold a word or two and a text: room for them at once.
        if (tokens.empty())
            tokens.reserve(4);
        tokens.push_back(std::move(token));
    }
    return {};
}

// The faults of a line as a whole, before its words are read.
LineFault CheckLine(std::string_view line) {
    // The length is tested first, so an overlong line is not scanned further. NUL needs its own
    // test because it is well-formed UTF-8. SplitLine relies on these checks, as CharacterAt
    // decodes without looking for errors.
    if (line.size() > kLongestTextLine)
        return {0, LineFault::Kind::TooLong, std::to_string(line.size())};
    if (line.find('\0') != std::string_view::npos)
        return {0, LineFault::Kind::NulByte, {}};
    const std::size_t invalid = FirstInvalidUtf8(line);
    if (invalid != std::string_view::npos)
        return {0, LineFault::Kind::InvalidUtf8, ByteInHex(static_cast<unsigned char>(line[invalid]))};
    return {};
}

// None shares the last text only so that each path returns something; callers are expected to
// describe real faults.
HostText TextOf(LineFault::Kind kind) {
    switch (kind) {
    case LineFault::Kind::TooLong:
        return HostText::LineFaultTooLong;
    case LineFault::Kind::NulByte:
        return HostText::LineFaultNulByte;
    case LineFault::Kind::InvalidUtf8:
        return HostText::LineFaultInvalidUtf8;
    case LineFault::Kind::UnknownEscape:
        return HostText::LineFaultUnknownEscape;
    case LineFault::Kind::GluedQuote:
        return HostText::LineFaultGluedQuote;
    case LineFault::Kind::None:
    case LineFault::Kind::UnterminatedQuote:
        break;
    }
    return HostText::LineFaultUnterminatedQuote;
}

} // namespace

// The escapes mirror those SplitLine resolves, so a new one must be added in both places. The
// input must be valid UTF-8 without NUL bytes to be read back.
std::string QuotedText(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        if (c == '"' || c == '\\')
            out += {'\\', c};
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out + '"';
}

TextSpan SpanOf(const TextLine& line, const TextToken& token) {
    return TextSpan{line.number, line.begin, line.end, line.next, token.begin, token.end};
}

bool IsValidUtf8(std::string_view bytes) {
    return FirstInvalidUtf8(bytes) == std::string_view::npos;
}

bool ReadTextLines(std::string_view utf8, std::vector<TextLine>& lines, LineFault& fault) {
    lines.clear();
    fault = LineFault{};
    // Skipping the mark by starting at 3 instead of cutting it off keeps the offsets true to the
    // file. On shorter input substr gives what there is, and the comparison fails.
    std::size_t at = utf8.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
    int number = 0;
    while (at < utf8.size()) {
        const std::size_t end = utf8.find('\n', at);
        TextLine parsed;
        parsed.begin = at;
        // For "list 1\r\n" at offset 0, begin is 0, end 6 and next 8. A final newline makes next
        // the size, so no empty extra line follows.
        parsed.next = end == std::string_view::npos ? utf8.size() : end + 1;
        std::string_view line = utf8.substr(at, (end == std::string_view::npos ? utf8.size() : end) - at);
        at = parsed.next;
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        parsed.end = parsed.begin + line.size();
        parsed.number = number;
        fault = CheckLine(line);
        if (!fault)
            fault = SplitLine(line, parsed.begin, parsed.tokens);
        if (fault) {
            fault.line = number;
            return false;
        }
        // Blank and comment lines are counted but not stored, so numbers match the file and
        // readers may use tokens[0] unchecked.
        if (!parsed.tokens.empty())
            lines.push_back(std::move(parsed));
    }
    return true;
}

std::string DescribeLineFaultIn(const std::string& file, const LineFault& fault, int language) {
    // The text for an overlong line takes two arguments, the limit and the length found; the
    // others take the found text alone, which may be empty.
    const std::string what =
        fault.kind == LineFault::Kind::TooLong
            ? FormatIn(HostText::LineFaultTooLong, language, {std::to_string(kLongestTextLine), fault.found})
            : FormatIn(TextOf(fault.kind), language, {fault.found});
    return FormatIn(HostText::ResourceAt, language, {file, std::to_string(fault.line), what});
}

std::string DescribeLineFault(const std::string& file, const LineFault& fault) {
    return DescribeLineFaultIn(file, fault, HostLanguage());
}

std::string DescribeLineFaultUntranslated(const std::string& file, const LineFault& fault) {
    std::string what;
    switch (fault.kind) {
    case LineFault::Kind::None:
        break;
    case LineFault::Kind::TooLong:
        what =
            "expected a line of at most " + std::to_string(kLongestTextLine) + " bytes, found " + fault.found;
        break;
    case LineFault::Kind::NulByte:
        what = "expected text, found a NUL byte";
        break;
    case LineFault::Kind::InvalidUtf8:
        what = "expected UTF-8 text, found the byte " + fault.found;
        break;
    case LineFault::Kind::UnterminatedQuote:
        what = "expected a closing quote, found the end of the line";
        break;
    case LineFault::Kind::UnknownEscape:
        what = "expected one of the escapes \\\" \\\\ \\n \\t, found " + fault.found;
        break;
    case LineFault::Kind::GluedQuote:
        what = "expected a blank between a word and a quote, found “" + fault.found + "”";
        break;
    }
    return file + ":" + std::to_string(fault.line) + ": " + what;
}

bool ParseTextInteger(const TextToken& token, long minimum, long maximum, long& value) {
    const std::string& s = token.text;
    if (token.quoted || s.empty())
        return false;
    // A lone "-" has no digits and is refused. The digit check also keeps out the leading blanks
    // and "+" that strtol would accept.
    std::size_t i = s[0] == '-' ? 1 : 0;
    if (i >= s.size())
        return false;
    for (std::size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9')
            return false;
    // strtol reports overflow through errno but does not clear it on success, so an old error
    // would otherwise refuse a good number. value is written only when everything passed.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || v < minimum || v > maximum)
        return false;
    value = v;
    return true;
}

} // namespace orva
