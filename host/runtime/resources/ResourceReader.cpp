/*
 * Reads string files into StringResources: a list header opens a list, and the numbered quoted
 * texts after it become its entries. ReadTextLines supplies the tokens, and FileParser applies the
 * statements in file order, remembering the current list. Reading for a layout takes the same
 * path, but also records where texts lie and tolerates overlong ones. The first fault ends the
 * reading, and whatever was added before it stays in the result. LoadStringResources feeds the
 * folder's files one after another into the same resources.
 */
#include "resources/ResourceReader.hpp"

#include "ACAPI.hpp"
#include "resources/HostTexts.hpp"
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
    // The parser keeps references and copies nothing, so the arguments must outlive it. A null
    // layout means plain reading.
    FileParser(const std::string& name, StringResources& into, std::string& error, StringFileFault& fault,
               StringFileLayout* layout)
        : name_(name), into_(into), error_(error), fault_(fault), layout_(layout) {}

    bool ParseLine(const TextLine& line) {
        // Set before any statement is read, because Fail takes the line number from here and
        // SpanOf the line. The pointer is good only while the caller's line lives.
        lineNumber_ = line.number;
        line_ = &line;
        const TextToken& first = line.tokens[0];
        if (!first.quoted && first.text == "list")
            return ParseListHeader(line.tokens);
        // An unquoted token has at least one character, so text[0] exists. The first digit only
        // chooses the statement: 12x comes here too and is then refused as a number.
        if (!first.quoted && IsDigit(first.text[0]))
            return ParseEntry(line.tokens);
        return Fail(Text(HostText::StringFileUnknownStatement));
    }

private:
    bool ParseListHeader(const std::vector<TextToken>& t) {
        long number = 0;
        // The upper bound makes the casts to short below lossless, and the lower one leaves 0 free
        // to mean that no list is open.
        if (t.size() < 2 || !ParseTextInteger(t[1], 1, SHRT_MAX, number))
            return Fail(Format(HostText::StringFileListNumber, {std::to_string(SHRT_MAX)}));
        if (t.size() > 2)
            return Fail(Text(HostText::StringFileAfterListNumber));
        if (!into_.AddList(static_cast<short>(number)))
            return Fail(Format(HostText::StringFileListTwice, {std::to_string(number)}));
        // The current list changes only once AddList accepted the number. The layout gets its list
        // in the same step, so its last list is the one being read.
        list_ = static_cast<short>(number);
        if (layout_ != nullptr)
            layout_->lists.push_back({list_, SpanOf(*line_, t[1]), {}});
        return true;
    }

    bool ParseEntry(const std::vector<TextToken>& t) {
        long number = 0;
        // The entry's own form is checked before whether a list is open, so a malformed entry
        // ahead of the first header is reported for its form.
        if (!ParseTextInteger(t[0], 1, INT_MAX, number))
            return Fail(Format(HostText::StringFileEntryNumber, {std::to_string(INT_MAX)}));
        if (t.size() < 2)
            return Fail(Text(HostText::StringFileNoText));
        if (!t[1].quoted)
            return Fail(Text(HostText::StringFileUnquotedText));
        if (t.size() > 2)
            return Fail(Text(HostText::StringFileAfterText));
        if (list_ == 0)
            return Fail(Text(HostText::StringFileEntryBeforeList));
        // The line reader let only well-formed UTF-8 without NUL bytes through.
        GS::UniString text(t[1].text.c_str(), GS::CC_UTF8);
        // The length is that of the converted string, not of the UTF-8 bytes, and is taken before
        // the text is moved away below.
        const bool tooLong = text.GetLength() > API_ResourceStringMaxUnits;
        // With a layout the overlong text is kept and noted in tooLong, so the reading goes on;
        // without one it is a fault of its own kind.
        if (tooLong && layout_ == nullptr)
            return Fail(Format(HostText::StringFileTextTooLong, {std::to_string(text.GetLength()),
                                                                 std::to_string(API_ResourceStringMaxUnits)}),
                        StringFileFault::TextTooLong);
        if (!into_.AddEntry(list_, static_cast<int>(number), std::move(text)))
            return Fail(
                Format(HostText::StringFileEntryTwice, {std::to_string(number), std::to_string(list_)}));
        if (layout_ != nullptr) {
            // back() is safe because list_ is not 0 here, so a header has already put a list into
            // the layout.
            layout_->lists.back().entries[static_cast<int>(number)] = SpanOf(*line_, t[1]);
            if (tooLong)
                layout_->tooLong.emplace_back(list_, static_cast<int>(number));
        }
        return true;
    }

    // Returns false so that a caller can report and leave in one statement.
    bool Fail(const std::string& what, StringFileFault kind = StringFileFault::Statement) {
        error_ = Format(HostText::ResourceAt, {name_, std::to_string(lineNumber_), what});
        fault_ = kind;
        return false;
    }

    const std::string& name_;
    StringResources& into_;
    std::string& error_;
    StringFileFault& fault_;
    StringFileLayout* layout_;
    const TextLine* line_ = nullptr;
    short list_ = 0; // the list being read; 0 before the first header
    int lineNumber_ = 0;
};

} // namespace

bool ReadStringFile(std::string_view text, const std::string& name, StringResources& into,
                    std::string& error) {
    StringFileFault kind;
    return ReadStringFile(text, name, into, error, kind);
}

namespace {

bool ParseStringFile(std::string_view text, const std::string& name, StringResources& into,
                     std::string& error, StringFileFault& kind, StringFileLayout* layout) {
    kind = StringFileFault::None;
    std::vector<TextLine> lines;
    LineFault fault;
    const bool readable = ReadTextLines(text, lines, fault);
    FileParser parser(name, into, error, kind, layout);
    // The lines before a lexical fault may hold a statement fault of their own,
    // which comes first in the file.
    for (const TextLine& line : lines)
        if (!parser.ParseLine(line))
            return false;
    if (!readable) {
        error = DescribeLineFault(name, fault);
        kind = StringFileFault::Line;
        return false;
    }
    return true;
}

} // namespace

bool ReadStringFile(std::string_view text, const std::string& name, StringResources& into, std::string& error,
                    StringFileFault& kind) {
    return ParseStringFile(text, name, into, error, kind, nullptr);
}

bool ReadStringFileLayout(std::string_view text, const std::string& name, StringResources& into,
                          StringFileLayout& layout, std::string& error) {
    // The layout starts empty for each file, while into is not cleared and keeps what it held.
    layout = StringFileLayout{};
    StringFileFault kind;
    return ParseStringFile(text, name, into, error, kind, &layout);
}

// The pointer leads into lists and holds only until that vector changes; null means the file has
// no such list.
const StringFileLayout::List* StringFileLayout::FindList(short number) const {
    for (const List& list : lists)
        if (list.number == number)
            return &list;
    return nullptr;
}

bool LoadStringResources(const std::string& resourcesFolder, StringResources& into, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(resourcesFolder) / "strings";
    std::error_code ec;
    // The strings folder is optional: without it the call succeeds and adds nothing.
    if (!fs::exists(folder, ec))
        return true;
    if (!fs::is_directory(folder, ec)) {
        error = Format(HostText::StringFileNotAFolder, {folder.string()});
        return false;
    }
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".txt" && it->is_regular_file(ec))
            files.push_back(it->path());
    }
    if (ec) {
        error = Format(HostText::StringFileCannotList, {folder.string(), ec.message()});
        return false;
    }
    // Directory order is unspecified; sorting makes the order of loading, and so the first fault
    // reported, the same from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A file that did not open reads as no bytes, which would pass for an empty string file,
        // so this is checked before parsing.
        if (!in.is_open() || in.bad()) {
            error = Format(HostText::ResourceCannotRead, {file.string()});
            return false;
        }
        if (!ReadStringFile(bytes, "strings/" + file.filename().string(), into, error))
            return false;
    }
    return true;
}

} // namespace orva
