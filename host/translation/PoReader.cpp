/*
 * Turns the bytes of a PO file into a TranslationFile and gathers faults as it goes. ReadPo
 * refuses bytes that are not UTF-8, then lets a Reader go through the lines: ReadLine fills a
 * pending entry, and Finish checks it and stores it, or hands it to ReadHeader when it is the
 * header. A blank line, a new keyword or flag line after a msgstr, or the end of the bytes closes
 * the pending entry. The language is settled last, since the header may declare it.
 */
#include "PoReader.hpp"

#include "resources/HostLanguage.hpp"
#include "resources/LineReader.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>

namespace orva::translation {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string Trimmed(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Changes ASCII letters only, so the bytes of multi-byte UTF-8 characters stay whole; ReadHeader
// uses it to compare field names and the charset without regard to case.
std::string Lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

int OctalDigit(char c) {
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One entry as it is read: each keyword's string and the line it began on.
struct Entry {
    // Set as soon as a flag line or keyword opens the entry; while it is false, Finish has nothing
    // to check, so repeated blank lines do no harm.
    bool any = false;
    bool fuzzy = false;
    bool plural = false;
    // Kept apart from the strings because an empty string has a meaning: msgid "" without a
    // context is the header, and msgstr "" is a text not translated, while a msgid or msgstr that
    // never came is a fault.
    bool hasContext = false, hasId = false, hasString = false;
    std::string context, id, string;
    // 0 until a keyword gives the number: ReadFlags opens the entry with 0, so that faults point
    // to the first keyword and not to the flags.
    int firstLine = 0;
    int stringLine = 0;
    // Where each line of the msgstr begins in it: (offset, line), for the header's fields.
    std::vector<std::pair<std::size_t, int>> stringLines;
};

// Holds references to the name, the result and the fault list, so all three must outlive it. It
// serves one file: the seen texts and the header's state are not reset by Read.
class Reader {
public:
    Reader(const std::string& name, TranslationFile& into, std::vector<std::string>& faults)
        : name_(name), into_(into), faults_(faults) {}

    void Read(const std::string& bytes) {
        std::size_t at = 0;
        int number = 0;
        while (at < bytes.size()) {
            const std::size_t end = bytes.find('\n', at);
            std::string line = bytes.substr(at, (end == std::string::npos ? bytes.size() : end) - at);
            at = end == std::string::npos ? bytes.size() : end + 1;
            ++number;
            // A file with CR LF line ends leaves the CR here, and Trimmed would not remove it, so
            // a closing quote would seem to be followed by text.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            ReadLine(Trimmed(line), number);
        }
        Finish(number);
        if (!sawHeader_)
            Fault(1, "the file has no header entry saying its charset (Content-Type: text/plain; "
                     "charset=UTF-8)");
    }

    const std::string& DeclaredLanguage() const { return language_; }

private:
    void Fault(int line, const std::string& what) {
        faults_.push_back(name_ + ":" + std::to_string(line) + ": " + what);
    }

    void ReadLine(const std::string& line, int number) {
        if (line.empty()) {
            Finish(number);
            return;
        }
        if (line[0] == '#') {
            if (line.compare(0, 2, "#~") == 0)
                return; // an obsolete entry: gone from the template
            if (line.compare(0, 2, "#,") == 0) {
                if (entry_.hasString)
                    Finish(number); // flags come before the entry they belong to
                ReadFlags(line.substr(2));
            }
            return;
        }
        if (line[0] == '"') {
            if (current_ == nullptr) {
                Fault(number, "a string that belongs to no keyword");
                return;
            }
            std::string more;
            if (ReadString(line, number, more)) {
                // The offset is taken before the append, so it marks where this line's piece
                // begins in the whole msgstr.
                if (current_ == &entry_.string)
                    entry_.stringLines.emplace_back(entry_.string.size(), number);
                *current_ += more;
            }
            return;
        }
        const std::size_t space = line.find_first_of(" \t");
        const std::string keyword = line.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : Trimmed(line.substr(space));
        std::string value;
        if (keyword == "msgctxt" || keyword == "msgid") {
            // Entries may follow each other without a blank line: a msgctxt or msgid after a
            // msgstr begins the next one.
            if (entry_.hasString)
                Finish(number);
            if ((keyword == "msgctxt" && (entry_.hasContext || entry_.hasId)) ||
                (keyword == "msgid" && entry_.hasId)) {
                Fault(number, keyword + " given twice for one entry");
                return;
            }
            StartEntry(number);
            if (!ReadString(rest, number, value))
                return;
            if (keyword == "msgctxt") {
                entry_.hasContext = true;
                entry_.context = value;
                current_ = &entry_.context;
            } else {
                entry_.hasId = true;
                entry_.id = value;
                current_ = &entry_.id;
            }
            return;
        }
        // Plural strings are parsed into scratch_, so their syntax is still checked, and the mark
        // makes Finish refuse the entry. A msgstr[0] counts as the entry's string, so Finish tells
        // of the plural and not of a missing msgstr.
        if (keyword == "msgid_plural" || keyword.compare(0, 7, "msgstr[") == 0) {
            StartEntry(number);
            entry_.plural = true;
            entry_.hasString = keyword != "msgid_plural" || entry_.hasString;
            current_ = &scratch_;
            ReadString(rest, number, scratch_);
            return;
        }
        if (keyword == "msgstr") {
            if (!entry_.hasId) {
                Fault(number, "msgstr without a msgid before it");
                // Continuation lines of the refused msgstr go to scratch_, so they neither change
                // the entry nor count as strings without a keyword.
                current_ = &scratch_;
                return;
            }
            if (entry_.hasString) {
                Fault(number, "msgstr given twice for one entry");
                current_ = &scratch_;
                return;
            }
            // Set before the string is read, so a malformed msgstr is not reported a second time
            // as missing.
            entry_.hasString = true;
            entry_.stringLine = number;
            if (!ReadString(rest, number, value))
                return;
            entry_.string = value;
            entry_.stringLines.emplace_back(0, number);
            current_ = &entry_.string;
            return;
        }
        Fault(number, "expected msgctxt, msgid, msgstr, a string or a comment, found “" + keyword + "”");
        current_ = &scratch_;
    }

    // Takes the text after "#," and splits it at commas: " fuzzy, c-format" gives "fuzzy" and
    // "c-format", of which only the first leaves a mark.
    void ReadFlags(const std::string& flags) {
        StartEntry(0);
        std::size_t at = 0;
        while (at <= flags.size()) {
            const std::size_t comma = flags.find(',', at);
            const std::string flag =
                Trimmed(flags.substr(at, (comma == std::string::npos ? flags.size() : comma) - at));
            if (flag == "fuzzy")
                entry_.fuzzy = true;
            if (comma == std::string::npos)
                break;
            at = comma + 1;
        }
    }

    void StartEntry(int number) {
        if (!entry_.any) {
            entry_.any = true;
            entry_.firstLine = number;
        } else if (entry_.firstLine == 0) {
            entry_.firstLine = number;
        }
    }

    // A quoted string with C's escapes, alone on the rest of its line.
    bool ReadString(const std::string& text, int number, std::string& value) {
        value.clear();
        if (text.size() < 2 || text.front() != '"') {
            Fault(number, "expected a string in double quotes, found “" + text + "”");
            return false;
        }
        std::size_t i = 1;
        for (;;) {
            if (i >= text.size()) {
                Fault(number, "expected a closing quote, found the end of the line");
                return false;
            }
            const char c = text[i++];
            if (c == '"')
                break;
            if (c != '\\') {
                value += c;
                continue;
            }
            if (i >= text.size()) {
                Fault(number, "expected a closing quote, found the end of the line");
                return false;
            }
            const char e = text[i++];
            switch (e) {
            case 'n':
                value += '\n';
                break;
            case 't':
                value += '\t';
                break;
            case 'r':
                value += '\r';
                break;
            case 'a':
                value += '\a';
                break;
            case 'b':
                value += '\b';
                break;
            case 'f':
                value += '\f';
                break;
            case 'v':
                value += '\v';
                break;
            case '\\':
            case '"':
            case '\'':
            case '?':
                value += e;
                break;
            // At most two digits are taken, so the value fits in one byte: \x414 is 0x41, the
            // letter A, followed by the character 4.
            case 'x': {
                int code = 0;
                int digits = 0;
                while (i < text.size() && HexDigit(text[i]) >= 0 && digits < 2) {
                    code = code * 16 + HexDigit(text[i++]);
                    ++digits;
                }
                if (digits == 0) {
                    Fault(number, "expected hexadecimal digits after \\x");
                    return false;
                }
                value += static_cast<char>(code);
                break;
            }
            default:
                // Takes one to three octal digits: \101 goes 1, 8, 65, the letter A. Three digits
                // can reach 511, so the mask keeps the low eight bits.
                if (OctalDigit(e) >= 0) {
                    int code = OctalDigit(e);
                    for (int digits = 1; digits < 3 && i < text.size() && OctalDigit(text[i]) >= 0; ++digits)
                        code = code * 8 + OctalDigit(text[i++]);
                    value += static_cast<char>(code & 0xFF);
                    break;
                }
                Fault(number, std::string("expected one of C's escapes, found \\") + e);
                return false;
            }
        }
        if (!Trimmed(text.substr(i)).empty()) {
            Fault(number,
                  "expected the end of the line after the string, found “" + Trimmed(text.substr(i)) + "”");
            return false;
        }
        return true;
    }

    void Finish(int number) {
        current_ = nullptr;
        if (!entry_.any) {
            entry_ = Entry{};
            return;
        }
        // The pending entry is emptied before the checks, so every return below leaves the reader
        // ready for the next one.
        Entry entry = entry_;
        entry_ = Entry{};
        if (!entry.hasId) {
            if (entry.hasString || entry.hasContext)
                Fault(entry.firstLine, "an entry without its msgid");
            return; // flags alone
        }
        if (!entry.hasString) {
            Fault(number, "the entry of line " + std::to_string(entry.firstLine) + " has no msgstr");
            return;
        }
        if (entry.plural) {
            Fault(entry.firstLine, "plural forms (msgid_plural): no text of the add-on has them");
            return;
        }
        if (!entry.hasContext && entry.id.empty()) {
            ReadHeader(entry);
            return;
        }
        // Context and msgid together identify a text, joined by the byte gettext itself puts
        // between them, so the same msgid may appear under several contexts.
        const std::string key = entry.context + '\x04' + entry.id;
        if (!seen_.insert(key).second) {
            Fault(entry.firstLine, "the text of context “" + entry.context + "” is given twice");
            return;
        }
        Translation translation;
        translation.context = entry.context;
        translation.source = entry.id;
        translation.text = entry.string;
        translation.fuzzy = entry.fuzzy;
        translation.line = entry.stringLine;
        into_.translations.push_back(std::move(translation));
    }

    void ReadHeader(const Entry& entry) {
        if (sawHeader_) {
            Fault(entry.firstLine, "a second header entry");
            return;
        }
        // Set even when the charset below turns out wrong, so Read does not add the fault of a
        // missing header.
        sawHeader_ = true;
        std::map<std::string, std::string> fields;
        std::map<std::string, int> lines;
        std::size_t at = 0;
        while (at < entry.string.size()) {
            const std::size_t start = at;
            const std::size_t end = entry.string.find('\n', at);
            const std::string line =
                entry.string.substr(at, (end == std::string::npos ? entry.string.size() : end) - at);
            at = end == std::string::npos ? entry.string.size() : end + 1;
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            const std::string field = Lowered(Trimmed(line.substr(0, colon)));
            fields[field] = Trimmed(line.substr(colon + 1));
            lines[field] = entry.stringLine;
            for (const auto& [offset, number] : entry.stringLines)
                if (offset <= start)
                    lines[field] = number;
        }
        // A missing field gives an empty string here, which lets LanguageOfFile turn to the file's
        // name.
        language_ = fields["language"];
        const std::string type = Lowered(fields["content-type"]);
        const std::size_t charset = type.find("charset=");
        // In "text/plain; charset=utf-8" the match is at 12, so the name starts at 20. Without a
        // ';' after it, the subtraction from npos leaves a huge count, which substr cuts to the
        // end of the text.
        const std::string name =
            charset == std::string::npos
                ? std::string()
                : Trimmed(type.substr(charset + 8, type.find(';', charset) - charset - 8));
        // Asks lines and not fields, because the lookup above has already created the field when
        // it was absent.
        if (name != "utf-8")
            Fault(lines.count("content-type") != 0 ? lines["content-type"] : entry.stringLine,
                  "the header's charset is “" + (name.empty() ? std::string("none") : name) +
                      "”, and the add-on's texts are UTF-8: save the file as UTF-8 "
                      "(msgconv --to-code=UTF-8)");
    }

    const std::string& name_;
    TranslationFile& into_;
    std::vector<std::string>& faults_;
    Entry entry_;
    // Points into entry_ or to scratch_; Finish sets it to null, so a string after a blank line is
    // told as belonging to no keyword.
    std::string* current_ = nullptr; // the string a continuation line adds to
    std::string scratch_;
    std::set<std::string> seen_;
    bool sawHeader_ = false;
    std::string language_;
};

} // namespace

// A declared language decides alone: when its tag is unknown, the file's name is not tried.
// Without one, "fra.po" gives the stem "fra", tried as a suffix before it is tried as a tag.
int LanguageOfFile(const std::string& declared, const std::string& name) {
    if (!declared.empty())
        return LanguageIndexOfTag(declared);
    const std::string stem = std::filesystem::path(name).stem().string();
    const int suffix = LanguageIndexOfSuffix(stem);
    return suffix >= 0 ? suffix : LanguageIndexOfTag(stem);
}

bool ReadPo(const std::string& bytes, const std::string& name, TranslationFile& into,
            std::vector<std::string>& faults) {
    into = TranslationFile{};
    into.name = name;
    const std::size_t before = faults.size();
    if (!IsValidUtf8(bytes)) {
        // UTF-8 never puts a line break inside a character: the faulty line is one that is no UTF-8 alone.
        int line = 1;
        for (std::size_t at = 0; at <= bytes.size(); ++line) {
            // On the last line find may give npos, which min turns into the size; at then passes
            // the size and the loop ends.
            const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
            if (!IsValidUtf8(std::string_view(bytes).substr(at, end - at)))
                break;
            at = end + 1;
        }
        faults.push_back(name + ":" + std::to_string(line) +
                         ": the file is not UTF-8 text; save it as UTF-8 (msgconv --to-code=UTF-8)");
        return false;
    }
    Reader reader(name, into, faults);
    // Some editors begin a UTF-8 file with a byte-order mark: no part of its first line.
    const std::string_view mark = "\xEF\xBB\xBF";
    reader.Read(bytes.compare(0, mark.size(), mark) == 0 ? bytes.substr(mark.size()) : bytes);
    into.language = LanguageOfFile(reader.DeclaredLanguage(), name);
    if (into.language < 0)
        faults.push_back(name + ":1: the header's Language field (“" + reader.DeclaredLanguage() +
                         "”) and the file's name tell none of the add-on's languages (it en fr de es ja ru)");
    // Faults already in the list when the call began do not count against this file. When this
    // gives false, into still holds the entries that passed.
    return faults.size() == before;
}

} // namespace orva::translation
