#include "resources/ResourceReader.hpp"

#include "ACAPI.hpp"
#include "Platform.hpp"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace orva {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr int kUTF8 = 11;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

void SkipBlanks(std::string_view& s) {
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    s.remove_prefix(i);
}

// Nothing but blanks and an optional "#" comment left.
bool OnlyCommentLeft(std::string_view s) {
    SkipBlanks(s);
    return s.empty() || s.front() == '#';
}

// Reads decimal digits; false when there are none or the number exceeds max.
bool ReadNumber(std::string_view& s, long long max, long long& value) {
    if (s.empty() || !IsDigit(s.front()))
        return false;
    value = 0;
    while (!s.empty() && IsDigit(s.front())) {
        value = value * 10 + (s.front() - '0');
        if (value > max)
            return false;
        s.remove_prefix(1);
    }
    return true;
}

// Reads a quoted text after its opening quote, resolving the four escapes
// (backslash followed by a quote, a backslash, n or t). On success s is left
// after the closing quote.
bool ReadQuoted(std::string_view& s, std::string& bytes, std::string& fault) {
    bytes.clear();
    while (!s.empty()) {
        const char c = s.front();
        s.remove_prefix(1);
        if (c == '"')
            return true;
        if (c != '\\') {
            bytes.push_back(c);
            continue;
        }
        if (s.empty())
            break;
        const char escaped = s.front();
        s.remove_prefix(1);
        switch (escaped) {
        case '"':
        case '\\':
            bytes.push_back(escaped);
            break;
        case 'n':
            bytes.push_back('\n');
            break;
        case 't':
            bytes.push_back('\t');
            break;
        default:
            fault = std::string("unknown escape \\") + escaped + " (use \\\", \\\\, \\n or \\t)";
            return false;
        }
    }
    fault = "the text has no closing quote";
    return false;
}

bool DecodeUTF8(const std::string& bytes, GS::UniString& text) {
    if (bytes.empty()) {
        text = GS::UniString();
        return true;
    }
    const long units = Platform::DecodeToUTF16(kUTF8, bytes.data(), bytes.size(), nullptr, 0);
    if (units < 0)
        return false;
    std::vector<char16_t> buffer(static_cast<std::size_t>(units));
    Platform::DecodeToUTF16(kUTF8, bytes.data(), bytes.size(), buffer.data(), buffer.size());
    text = GS::UniString(reinterpret_cast<const GS::UniChar*>(buffer.data()), buffer.size());
    return true;
}

class FileParser {
public:
    FileParser(const std::string& name, StringResources& into, std::string& error)
        : name_(name), into_(into), error_(error) {}

    bool ParseLine(std::string_view line, int lineNumber) {
        lineNumber_ = lineNumber;
        SkipBlanks(line);
        if (line.empty() || line.front() == '#')
            return true;
        if (line.substr(0, 4) == "list" && (line.size() == 4 || IsBlank(line[4])))
            return ParseListHeader(line.substr(4));
        if (IsDigit(line.front()))
            return ParseEntry(line);
        return Fail("expected \"list NUMBER\" or an entry NUMBER \"TEXT\"");
    }

private:
    bool ParseListHeader(std::string_view s) {
        SkipBlanks(s);
        long long number = 0;
        if (!ReadNumber(s, SHRT_MAX, number) || number == 0)
            return Fail("a list number runs from 1 to " + std::to_string(SHRT_MAX));
        if (!OnlyCommentLeft(s))
            return Fail("unexpected text after the list number");
        if (!into_.AddList(static_cast<short>(number)))
            return Fail("list " + std::to_string(number) + " is defined twice");
        list_ = static_cast<short>(number);
        return true;
    }

    bool ParseEntry(std::string_view s) {
        long long number = 0;
        if (!ReadNumber(s, INT_MAX, number) || number == 0)
            return Fail("an entry number runs from 1 to " + std::to_string(INT_MAX));
        if (s.empty() || !IsBlank(s.front()))
            return Fail("expected blanks and a quoted text after the entry number");
        SkipBlanks(s);
        if (s.empty() || s.front() != '"')
            return Fail("expected a quoted text after the entry number");
        s.remove_prefix(1);
        std::string bytes;
        std::string fault;
        if (!ReadQuoted(s, bytes, fault))
            return Fail(fault);
        if (!OnlyCommentLeft(s))
            return Fail("unexpected text after the closing quote");
        if (list_ == 0)
            return Fail("an entry before the first \"list NUMBER\" line");
        GS::UniString text;
        if (!DecodeUTF8(bytes, text))
            return Fail("the text is not valid UTF-8");
        if (text.GetLength() > API_ResourceStringMaxUnits)
            return Fail("the text has " + std::to_string(text.GetLength()) +
                        " UTF-16 units; an entry holds at most " +
                        std::to_string(API_ResourceStringMaxUnits));
        if (!into_.AddEntry(list_, static_cast<int>(number), std::move(text)))
            return Fail("entry " + std::to_string(number) + " appears twice in list " +
                        std::to_string(list_));
        return true;
    }

    bool Fail(const std::string& what) {
        error_ = name_ + ":" + std::to_string(lineNumber_) + ": " + what;
        return false;
    }

    const std::string& name_;
    StringResources& into_;
    std::string& error_;
    short list_ = 0; // the list being read; 0 before the first header
    int lineNumber_ = 0;
};

} // namespace

bool ReadStringFile(std::string_view text, const std::string& name, StringResources& into,
                    std::string& error) {
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    FileParser parser(name, into, error);
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!parser.ParseLine(line, ++lineNumber))
            return false;
    }
    return true;
}

bool LoadStringResources(const std::string& resourcesFolder, StringResources& into, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(resourcesFolder) / "strings";
    std::error_code ec;
    if (!fs::exists(folder, ec))
        return true;
    if (!fs::is_directory(folder, ec)) {
        error = folder.string() + ": not a folder";
        return false;
    }
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".txt" && it->is_regular_file(ec))
            files.push_back(it->path());
    }
    if (ec) {
        error = folder.string() + ": cannot list the folder (" + ec.message() + ")";
        return false;
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.is_open() || in.bad()) {
            error = file.string() + ": cannot be read";
            return false;
        }
        if (!ReadStringFile(bytes, "strings/" + file.filename().string(), into, error))
            return false;
    }
    return true;
}

} // namespace orva
