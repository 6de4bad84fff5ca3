#include "resources/ResourceReader.hpp"

#include "ACAPI.hpp"
#include "resources/LineReader.hpp"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace orva {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The statements of a string file, on the lines the line reader gives.
class FileParser {
public:
    FileParser(const std::string& name, StringResources& into, std::string& error)
        : name_(name), into_(into), error_(error) {}

    bool ParseLine(const TextLine& line) {
        lineNumber_ = line.number;
        const TextToken& first = line.tokens[0];
        if (!first.quoted && first.text == "list")
            return ParseListHeader(line.tokens);
        if (!first.quoted && IsDigit(first.text[0]))
            return ParseEntry(line.tokens);
        return Fail("expected \"list NUMBER\" or an entry NUMBER \"TEXT\"");
    }

private:
    bool ParseListHeader(const std::vector<TextToken>& t) {
        long number = 0;
        if (t.size() < 2 || !ParseTextInteger(t[1], 1, SHRT_MAX, number))
            return Fail("a list number runs from 1 to " + std::to_string(SHRT_MAX));
        if (t.size() > 2)
            return Fail("unexpected text after the list number");
        if (!into_.AddList(static_cast<short>(number)))
            return Fail("list " + std::to_string(number) + " is defined twice");
        list_ = static_cast<short>(number);
        return true;
    }

    bool ParseEntry(const std::vector<TextToken>& t) {
        long number = 0;
        if (!ParseTextInteger(t[0], 1, INT_MAX, number))
            return Fail("an entry number runs from 1 to " + std::to_string(INT_MAX));
        if (t.size() < 2)
            return Fail("expected blanks and a quoted text after the entry number");
        if (!t[1].quoted)
            return Fail("expected a quoted text after the entry number");
        if (t.size() > 2)
            return Fail("unexpected text after the closing quote");
        if (list_ == 0)
            return Fail("an entry before the first \"list NUMBER\" line");
        // The line reader let only well-formed UTF-8 without NUL bytes through.
        GS::UniString text(t[1].text.c_str(), GS::CC_UTF8);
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
    std::vector<TextLine> lines;
    LineFault fault;
    const bool readable = ReadTextLines(text, lines, fault);
    FileParser parser(name, into, error);
    // The lines before a lexical fault may hold a statement fault of their own,
    // which comes first in the file.
    for (const TextLine& line : lines)
        if (!parser.ParseLine(line))
            return false;
    if (!readable) {
        error = DescribeLineFault(name, fault);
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
