// The line reader on any bytes: a fault names its line and reads the same in
// the host's international texts and in its own untranslated words; the
// lines read are in order, hold only well-formed tokens, and written out
// again with their escapes they read back as the same tokens; each token's
// bytes, where the reader says they lie, read alone as that token.
#include "resources/LineReader.hpp"
#include "FuzzCheck.hpp"
#include "FuzzTargets.hpp"
#include "resources/HostLanguage.hpp"

#include <string>
#include <vector>

namespace OrvaFuzz {

namespace {

// The tokens as a line the reader takes: texts quoted with their escapes.
std::string Written(const orva::TextLine& line) {
    std::string out;
    for (const orva::TextToken& token : line.tokens) {
        if (!out.empty())
            out += ' ';
        out += token.quoted ? orva::QuotedText(token.text) : token.text;
    }
    // Blanks around keep a byte-order mark that begins the first word and a
    // CR that ends the last (the reader drops them only at the file's start
    // and at the line's end).
    return ' ' + out + ' ';
}

bool SameTokens(const orva::TextLine& a, const orva::TextLine& b) {
    if (a.tokens.size() != b.tokens.size())
        return false;
    for (std::size_t i = 0; i < a.tokens.size(); ++i)
        if (a.tokens[i].text != b.tokens[i].text || a.tokens[i].quoted != b.tokens[i].quoted)
            return false;
    return true;
}

} // namespace

int FuzzLineReader(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<orva::TextLine> lines;
    orva::LineFault fault;
    const bool read = orva::ReadTextLines(text, lines, fault);
    ORVA_FUZZ_CHECK(read == !fault);
    if (!read) {
        ORVA_FUZZ_CHECK(fault.line >= 1);
        const std::string message = orva::DescribeLineFaultIn("x.txt", fault, orva::kInternationalLanguage);
        ORVA_FUZZ_CHECK_SAYS(message.rfind("x.txt:" + std::to_string(fault.line) + ": expected ", 0) == 0,
                             message);
        ORVA_FUZZ_CHECK_SAYS(message == orva::DescribeLineFaultUntranslated("x.txt", fault), message);
    }
    int number = 0;
    for (const orva::TextLine& line : lines) {
        ORVA_FUZZ_CHECK(line.number > number && (read || line.number < fault.line));
        number = line.number;
        ORVA_FUZZ_CHECK(!line.tokens.empty());
        ORVA_FUZZ_CHECK(line.begin <= line.end && line.end <= line.next && line.next <= text.size());
        std::size_t after = line.begin;
        for (const orva::TextToken& token : line.tokens) {
            ORVA_FUZZ_CHECK(after <= token.begin && token.begin < token.end && token.end <= line.end);
            after = token.end;
            // (Blanks around, as above, for a word that begins with a
            // byte-order mark or ends in a CR.)
            std::vector<orva::TextLine> alone;
            orva::LineFault none;
            ORVA_FUZZ_CHECK(orva::ReadTextLines(" " + text.substr(token.begin, token.end - token.begin) + " ",
                                                alone, none));
            ORVA_FUZZ_CHECK(alone.size() == 1 && alone[0].tokens.size() == 1 &&
                            alone[0].tokens[0].text == token.text &&
                            alone[0].tokens[0].quoted == token.quoted);
            ORVA_FUZZ_CHECK(orva::IsValidUtf8(token.text));
            ORVA_FUZZ_CHECK(token.text.find('\0') == std::string::npos);
            if (!token.quoted)
                ORVA_FUZZ_CHECK(!token.text.empty() &&
                                token.text.find_first_of(" \t\"#") == std::string::npos);
        }
        std::vector<orva::TextLine> again;
        orva::LineFault none;
        const std::string written = Written(line);
        // (Escapes may make the written line longer than the limit.)
        if (written.size() > orva::kLongestTextLine)
            continue;
        ORVA_FUZZ_CHECK_SAYS(orva::ReadTextLines(written, again, none), written);
        ORVA_FUZZ_CHECK_SAYS(again.size() == 1 && SameTokens(again[0], line), written);
    }
    return 0;
}

} // namespace OrvaFuzz
