/*
 * Checks three things against each other: the API headers in a folder, the list that accounts for
 * their names, and the sources that use them. CheckHostApiNames drives it: it reads the list, has
 * ctags tell what each header declares, and gathers the names that sources may not use unless the
 * host extensions' switch is on. Each source then goes through UseScanner, a small C++ tokenizer
 * that tracks the preprocessor's conditionals and notes those names where the switch does not
 * cover them. Faults are collected as "path:line: message" texts and the check goes on after each,
 * so one run reports as many as it can.
 */
#include "HostApiNames.hpp"

#include "ProgramRun.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>

namespace OrvaTest {

namespace fs = std::filesystem;

namespace {

// The macro whose #if guards a use. UseScanner compares conditions with this spelling, and the
// reports quote it.
const char kGuard[] = "ORVA_HOST_EXTENSIONS";

// The cast to unsigned char matters here and below: the <cctype> functions are undefined for
// negative values, which a plain char holds for bytes above 127.
bool IsNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Lets conditions and header names be compared whatever their spacing: "! X" and "!X" come out the
// same.
std::string WithoutSpaces(const std::string& text) {
    std::string out;
    for (char c : text)
        if (std::isspace(static_cast<unsigned char>(c)) == 0)
            out += c;
    return out;
}

// Reads C++ text once, keeping the preprocessor's conditionals that the
// host extensions' switch decides, and notes the uses of the names.
class UseScanner {
public:
    // Keeps references to both arguments, so the text and the set must outlive the scanner.
    UseScanner(const std::string& text, const std::set<std::string>& names) : text_(text), names_(names) {}

    // A single pass from pos_ to the end, in which each branch has to move pos_ forward or the
    // loop would not end. The newline is tested before other white space because it also counts
    // the line. lineStart stays true across blanks and block comments, so a "#" after them still
    // opens a directive, while one after a token does not.
    std::vector<NameUse> Run() {
        bool lineStart = true;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
                lineStart = true;
            } else if (std::isspace(static_cast<unsigned char>(c)) != 0) {
                ++pos_;
            } else if (StartsWith("/*")) {
                SkipBlockComment();
            } else if (lineStart && c == '#') {
                Directive();
            } else {
                lineStart = false;
                Token();
            }
        }
        return uses_;
    }

private:
    enum class Guard { None, On, Off }; // not the switch, #if SWITCH, #if !SWITCH

    // One open conditional. outerGuarded keeps whether the code around it was already guarded when
    // it was opened, so the innermost entry alone answers for all the nesting.
    struct Branch {
        Guard guard;
        bool outerGuarded;
        bool inElse;
    };

    // Guarded means compiled only with the switch on: the first arm of #if SWITCH, a later arm of
    // #if !SWITCH, or anything nested in either. With #ifdef X inside #if SWITCH, outerGuarded is
    // true and both arms of the inner conditional count as guarded.
    bool Guarded() const {
        if (branches_.empty())
            return false;
        const Branch& b = branches_.back();
        return b.outerGuarded || (b.guard == Guard::On && !b.inElse) || (b.guard == Guard::Off && b.inElse);
    }

    // compare() clamps the length at the end of the text, so asking for two characters at the last
    // one is simply false. It needs pos_ to be no greater than the text's size.
    bool StartsWith(const char* what) const {
        return text_.compare(pos_, std::char_traits<char>::length(what), what) == 0;
    }

    void SkipBlockComment() {
        const std::size_t end = text_.find("*/", pos_ + 2);
        const std::size_t stop = end == std::string::npos ? text_.size() : end + 2;
        // The comment is jumped over in one step, past Run's own counting, so its newlines have to
        // be added here or later uses would be reported on too early a line.
        line_ += static_cast<int>(std::count(text_.begin() + static_cast<long>(pos_),
                                             text_.begin() + static_cast<long>(stop), '\n'));
        pos_ = stop;
    }

    void SkipLineComment() {
        // Stops before the newline and leaves it to Run, which counts the line and sets lineStart
        // again.
        const std::size_t end = text_.find('\n', pos_);
        pos_ = end == std::string::npos ? text_.size() : end;
    }

    // A string or character literal from its opening quote.
    void SkipQuoted(char quote) {
        ++pos_;
        // A literal left open ends at the newline, so a stray quote hides the rest of one line and
        // not the rest of the text. A backslash takes the next character with it, so \" does not
        // close the literal; an escaped newline continues it and is counted.
        while (pos_ < text_.size() && text_[pos_] != quote && text_[pos_] != '\n') {
            if (text_[pos_] == '\\' && pos_ + 1 < text_.size()) {
                if (text_[pos_ + 1] == '\n')
                    ++line_;
                ++pos_;
            }
            ++pos_;
        }
        if (pos_ < text_.size() && text_[pos_] == quote)
            ++pos_;
    }

    // R"delimiter( ... )delimiter", from its opening quote.
    void SkipRawString() {
        const std::size_t open = text_.find('(', pos_);
        if (open == std::string::npos) {
            pos_ = text_.size();
            return;
        }
        // The delimiter is what stands between the quote and the first parenthesis: for R"x(a)x"
        // it is x, and the literal ends at )x". Backslashes and plain quotes inside mean nothing,
        // which is why SkipQuoted cannot read these.
        const std::string close = ")" + text_.substr(pos_ + 1, open - pos_ - 1) + "\"";
        const std::size_t end = text_.find(close, open);
        const std::size_t stop = end == std::string::npos ? text_.size() : end + close.size();
        line_ += static_cast<int>(std::count(text_.begin() + static_cast<long>(pos_),
                                             text_.begin() + static_cast<long>(stop), '\n'));
        pos_ = stop;
    }

    // A number, its digit separators and exponent signs included.
    void SkipNumber() {
        // The separator in 1'000 must be taken here, or it would be read as the start of a
        // character literal. A sign belongs to the number only right after an exponent letter, as
        // in 1e-5; in 1+2 the number ends at the plus.
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (IsNameChar(c) || c == '.' || c == '\'') {
                ++pos_;
            } else if ((c == '+' || c == '-') && pos_ > 0 &&
                       std::string("eEpP").find(text_[pos_ - 1]) != std::string::npos) {
                ++pos_;
            } else {
                break;
            }
        }
    }

    std::string ReadName() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && IsNameChar(text_[pos_]))
            ++pos_;
        return text_.substr(start, pos_ - start);
    }

    // Reads one token and leaves its kind in last_, which QualifiedName uses to recognise a member
    // access. A line comment leaves last_ alone, so a name after "x." and a comment is still seen
    // as a member.
    void Token() {
        const char c = text_[pos_];
        if (StartsWith("//")) {
            SkipLineComment();
        } else if (c == '"' || c == '\'') {
            SkipQuoted(c);
            last_ = "literal";
        } else if (std::isdigit(static_cast<unsigned char>(c)) != 0 ||
                   (c == '.' && pos_ + 1 < text_.size() &&
                    std::isdigit(static_cast<unsigned char>(text_[pos_ + 1])))) {
            SkipNumber();
            last_ = "literal";
        } else if (IsNameStart(c)) {
            QualifiedName();
        } else if (StartsWith("->") || StartsWith("::")) {
            // Kept whole, since a lone "-" or ">" before a name is an operator and must not be
            // mistaken for "->".
            last_ = text_.substr(pos_, 2);
            pos_ += 2;
        } else {
            last_ = std::string(1, c);
            ++pos_;
        }
    }

    // Reads a name with its "::" parts and notes at most one use for it. Prefixes of literals look
    // like names at first, so they are sorted out before the parts are joined.
    void QualifiedName() {
        const std::string first = ReadName();
        if (pos_ < text_.size() && text_[pos_] == '"') {
            // An encoding prefix: u8"..", L'..', R"(..)".
            if (!first.empty() && first.back() == 'R')
                SkipRawString();
            else
                SkipQuoted('"');
            last_ = "literal";
            return;
        }
        // Unlike before a double quote, the prefix is checked here against the encoding prefixes
        // that exist for character literals.
        if (pos_ < text_.size() && text_[pos_] == '\'' &&
            (first == "u8" || first == "u" || first == "U" || first == "L")) {
            SkipQuoted('\'');
            last_ = "literal";
            return;
        }
        std::vector<std::string> parts{first};
        while (StartsWith("::") && pos_ + 2 < text_.size() && IsNameStart(text_[pos_ + 2])) {
            pos_ += 2;
            parts.push_back(ReadName());
        }
        // What follows "." or "->" is a member of some object and may share its spelling with an
        // API name by chance, so it is not looked up. The old last_ has to be read before it is
        // overwritten.
        const bool member = last_ == "." || last_ == "->";
        last_ = "name";
        if (member)
            return;
        // Tries the longest spelling first: for a::b::c it looks up a::b::c, then a::b, then a. So
        // a member of a listed class, or an enumerator written with its enum, is reported under
        // the listed name. The first match ends the search even when it is guarded.
        for (std::size_t count = parts.size(); count > 0; --count) {
            std::string name = parts[0];
            for (std::size_t i = 1; i < count; ++i)
                name += "::" + parts[i];
            if (names_.count(name) != 0) {
                if (!Guarded())
                    uses_.push_back({line_, name});
                return;
            }
        }
    }

    // A preprocessor line, its continuations included, from its "#".
    void Directive() {
        // Continuations and block comments move line_ on while the directive is read, so the line
        // of the "#" is kept for the reports.
        const int line = line_;
        std::string logical;
        ++pos_;
        while (pos_ < text_.size() && text_[pos_] != '\n') {
            // A backslash before the newline joins the next line on: the directive becomes one
            // logical line, while line_ still counts the physical ones.
            if (text_[pos_] == '\\' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') {
                pos_ += 2;
                ++line_;
                continue;
            }
            if (StartsWith("//")) {
                SkipLineComment();
                break;
            }
            if (StartsWith("/*")) {
                SkipBlockComment();
                // A comment separates tokens as a blank does; without this, the words on either
                // side of it would run together.
                logical += ' ';
                continue;
            }
            logical += text_[pos_++];
        }
        // White space may stand between the "#" and the word, as in "#  include".
        std::size_t at = 0;
        while (at < logical.size() && std::isspace(static_cast<unsigned char>(logical[at])) != 0)
            ++at;
        std::size_t end = at;
        while (end < logical.size() && IsNameChar(logical[end]))
            ++end;
        const std::string word = logical.substr(at, end - at);
        const std::string rest = logical.substr(end);

        if (word == "if") {
            // Only the bare switch or its plain negation counts. A condition that combines it with
            // something else, such as SWITCH && X, is Guard::None, and names under it are still
            // reported.
            const std::string condition = WithoutSpaces(rest);
            const Guard guard = condition == kGuard                      ? Guard::On
                                : condition == std::string("!") + kGuard ? Guard::Off
                                                                         : Guard::None;
            // Guarded() is evaluated before the new branch is pushed, so it tells about the code
            // around the conditional.
            branches_.push_back({guard, Guarded(), false});
        } else if (word == "ifdef" || word == "ifndef") {
            // Never a guard, even when it names the switch: the kit defines the switch as 0 or 1,
            // so it is defined either way.
            branches_.push_back({Guard::None, Guarded(), false});
        } else if (word == "elif" || word == "else") {
            // Both words leave the first arm, which turns the guard round: after #if SWITCH the
            // rest is unguarded, after #if !SWITCH it is guarded. An #else or #endif with no open
            // conditional is ignored.
            if (!branches_.empty())
                branches_.back().inElse = true;
        } else if (word == "endif") {
            if (!branches_.empty())
                branches_.pop_back();
        } else if (word == "include") {
            const std::string header = WithoutSpaces(rest);
            const std::string extensions = kHostExtensionsHeader;
            // True when the quoted or bracketed path ends in exactly the extensions' header. For a
            // name of 10 characters, "NAME" has 12 and the name follows the quote directly;
            // "a/NAME" has 14, the name starts at 14 - 10 - 1 = 3, and the character before it, at
            // 2, must be a slash. A longer file name with the same ending does not match.
            const bool names =
                header.size() > extensions.size() + 1 &&
                header.compare(header.size() - extensions.size() - 1, extensions.size(), extensions) == 0 &&
                (header.size() == extensions.size() + 2 ||
                 header[header.size() - extensions.size() - 2] == '/');
            if (names && names_.count(extensions) != 0 && !Guarded())
                uses_.push_back({line, extensions});
        } else if (word == "define") {
            // A macro's body is code wherever the macro is used.
            UseScanner body(rest, names_);
            // The nested scanner starts with the directive's line and a copy of the open branches,
            // so a macro defined under the switch may use the extensions. The joined text holds no
            // newline, so its uses are all reported on the line of the #define. The macro's own
            // name is scanned as well.
            body.line_ = line;
            body.branches_ = branches_;
            for (const NameUse& use : body.Run())
                uses_.push_back(use);
        }
    }

    const std::string& text_;
    const std::set<std::string>& names_;
    std::size_t pos_ = 0;
    int line_ = 1;
    std::string last_; // the kind of the token before: ".", "->", "::", "name", ...
    // The conditionals open at pos_, innermost last.
    std::vector<Branch> branches_;
    std::vector<NameUse> uses_;
};

// Returns false when the file cannot be opened, and text is then left as it was.
bool ReadFile(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// One header the list names.
struct ListedHeader {
    std::string file;
    int line = 0;
    // Marked "outside" in the list: such a header is accounted for, but it may have no names
    // listed under it, and its declarations are not compared with the list.
    bool outside = false;
    std::map<std::string, int> usable; // name: its line in the list
    // Names marked with "-": the header has to declare them, yet sources may not use them outside
    // the switch.
    std::map<std::string, int> unused;
};

// Reads the list; its faults go into problems.
std::vector<ListedHeader> ReadList(const fs::path& list, std::vector<std::string>& problems) {
    std::vector<ListedHeader> headers;
    std::string text;
    // Reports show this fixed path in place of the one that was opened.
    const std::string where = std::string("host/api/") + kHostApplicationApiList;
    if (!ReadFile(list, text)) {
        problems.push_back(where + ":1: cannot be read");
        return headers;
    }
    std::istringstream lines(text);
    std::string line;
    // Spans the whole list, so a name given under two different headers is a duplicate too.
    std::set<std::string> seen;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Counting "\r" as blank lets a list with CRLF line ends read the same.
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        const std::string entry = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        const std::string at = where + ":" + std::to_string(number) + ": ";
        if (entry.front() == '[') {
            // A heading: in "[A.hpp] outside" the bracket closes at 6, the file is the 5
            // characters from 1, and what follows may be nothing or the word outside.
            const std::size_t close = entry.find(']');
            const std::string after =
                close == std::string::npos ? "" : WithoutSpaces(entry.substr(close + 1));
            if (close == std::string::npos || (!after.empty() && after != "outside")) {
                problems.push_back(at + "expected [HEADER] or [HEADER] outside, found " + entry);
                continue;
            }
            ListedHeader header;
            header.file = entry.substr(1, close - 1);
            header.line = number;
            header.outside = after == "outside";
            if (header.file == kHostExtensionsHeader) {
                // Checked as the extensions, whatever the list says.
                problems.push_back(at + header.file +
                                   " is orva-host's extensions, not the host application's API");
                // Makes the later comparison skip this header, and any name listed under it is
                // reported as following no header of the API.
                header.outside = true;
            }
            for (const ListedHeader& other : headers)
                if (other.file == header.file)
                    problems.push_back(at + header.file + " is listed twice");
            headers.push_back(header);
            continue;
        }
        const bool unused = entry.front() == '-';
        const std::string name = unused ? entry.substr(1) : entry;
        if (headers.empty() || headers.back().outside) {
            problems.push_back(at + name + " follows no header of the host application's API");
            continue;
        }
        // The first entry of a name stands; a repeated one is reported and dropped, even if it
        // differs in its "-".
        if (!seen.insert(name).second) {
            problems.push_back(at + name + " is listed twice");
            continue;
        }
        (unused ? headers.back().unused : headers.back().usable)[name] = number;
    }
    return headers;
}

// The line of the header's first #include of the extensions' header, under
// any condition; 0 when there is none.
int IncludesExtensions(const std::string& text) {
    // The optional group takes a path up to its last slash, so the header is found with or without
    // a folder before it, but not as the tail of a longer file name. Being static, the expression
    // is compiled once.
    static const std::regex include(std::string(R"(^\s*#\s*include\s*[<"]([^<>"]*/)?)") +
                                    kHostExtensionsHeader + R"([>"])");
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
        if (std::regex_search(line, include))
            return number;
    return 0;
}

} // namespace

// Gives the uses in the order of the text, one for each occurrence. Matching goes by spelling:
// names must hold them as the sources write them, namespaces included, which is the form
// DeclaredNames produces.
std::vector<NameUse> UnguardedUses(const std::string& text, const std::set<std::string>& names) {
    return UseScanner(text, names).Run();
}

// Adds the names a header declares to names, without clearing it first. On failure it returns
// false with error set and names untouched, since nothing is inserted before all the output has
// been parsed.
bool DeclaredNames(const std::string& ctags, const fs::path& header, std::set<std::string>& names,
                   std::string& error) {
    // ctags leaves out function prototypes by default, and a header consists largely of them, so
    // +p asks for them. The tags come on standard output as one JSON object per line.
    const ProgramRun run = RunProgram(ctags, {"--output-format=json", "--language-force=C++",
                                              "--kinds-C++=+p", "--fields=+K", "-f", "-", header.string()});
    if (run.exitCode != 0) {
        error = ctags + " " + header.string() + " failed (" + std::to_string(run.exitCode) + "): " + run.err;
        return false;
    }
    std::vector<nlohmann::json> tags;
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        // With exceptions turned off, a line that is no JSON gives a discarded value, which the
        // next test turns into an error message.
        const nlohmann::json tag = nlohmann::json::parse(line, nullptr, false);
        if (tag.is_discarded() || !tag.contains("name") || !tag.contains("kind")) {
            error =
                ctags + " gave no tag of universal-ctags's JSON form for " + header.string() + ": " + line;
            return false;
        }
        tags.push_back(tag);
    }
    // What each scope is, so that enumerators are named without their enum,
    // and class members not at all.
    std::map<std::string, std::string> scopes;
    // A pass of its own, so that the next one can look up a scope wherever its tag stands in the
    // output. An enum B in namespace A is entered as "A::B" with the kind "enum".
    for (const nlohmann::json& tag : tags) {
        const std::string kind = tag["kind"];
        if (kind == "namespace" || kind == "class" || kind == "struct" || kind == "union" || kind == "enum")
            scopes[tag.value("scope", std::string()).empty()
                       ? tag["name"].get<std::string>()
                       : tag["scope"].get<std::string>() + "::" + tag["name"].get<std::string>()] = kind;
    }
    for (const nlohmann::json& tag : tags) {
        const std::string kind = tag["kind"];
        const std::string name = tag["name"];
        // Names starting with __anon are those ctags makes up for unnamed types; no source could
        // spell them.
        if (kind == "namespace" || kind == "member" || name.rfind("__anon", 0) == 0)
            continue;
        std::string spelled;
        std::string scope;
        bool member = false;
        std::istringstream parts(tag.value("scope", std::string()));
        std::string part;
        // Walks the scope from the outside in. An enumerator C with the scope A::B, where B is an
        // enum, becomes A::C, as only namespaces add to the spelling. A class, struct or union
        // anywhere on the way rules the name out. A scope with no tag of its own is taken for a
        // namespace.
        while (std::getline(parts, part, ':')) {
            if (part.empty())
                continue; // the second ":" of "::"
            scope += (scope.empty() ? "" : "::") + part;
            const auto found = scopes.find(scope);
            const std::string scopeKind = found == scopes.end() ? "namespace" : found->second;
            if (scopeKind == "class" || scopeKind == "struct" || scopeKind == "union")
                member = true;
            else if (scopeKind == "namespace")
                spelled += part + "::";
        }
        if (!member)
            names.insert(spelled + name);
    }
    return true;
}

// Returns the problems found, empty when headers, list and sources agree.
std::vector<std::string> CheckHostApiNames(const std::string& ctags, const fs::path& apiFolder,
                                           const std::vector<fs::path>& sourceFolders) {
    std::vector<std::string> problems;
    const std::vector<ListedHeader> listed = ReadList(apiFolder / kHostApplicationApiList, problems);
    const std::string api = "host/api/";

    // Every header of the folder is accounted for, and none of the host
    // application's headers includes the extensions.
    std::vector<std::string> present;
    std::vector<fs::path> headers;
    std::error_code ec;
    // present takes the headers directly in the folder, which the list has to name; headers also
    // takes those in subfolders, which are searched for includes of the extensions as well.
    for (fs::recursive_directory_iterator it(apiFolder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".hpp")
            continue;
        headers.push_back(it->path());
        if (it->path().parent_path() == apiFolder)
            present.push_back(it->path().filename().string());
    }
    // Directory order is unspecified; sorting keeps the reports in the same order from run to run.
    std::sort(present.begin(), present.end());
    std::sort(headers.begin(), headers.end());
    for (const std::string& file : present) {
        if (file == kHostExtensionsHeader)
            continue;
        const bool inList = std::any_of(listed.begin(), listed.end(),
                                        [&](const ListedHeader& header) { return header.file == file; });
        if (!inList)
            problems.push_back(api + file + ":1: a header that the list (" + kHostApplicationApiList +
                               ") does not name: list it and its names, or declare what it adds in " +
                               kHostExtensionsHeader);
    }
    for (const fs::path& header : headers) {
        std::string text;
        const int line = header.filename() == kHostExtensionsHeader || !ReadFile(header, text)
                             ? 0
                             : IncludesExtensions(text);
        if (line != 0)
            problems.push_back(api + fs::relative(header, apiFolder).string() + ":" + std::to_string(line) +
                               ": includes " + kHostExtensionsHeader +
                               ", on which no header of the host application's API may depend");
    }

    std::set<std::string> extensions;
    std::string error;
    // If ctags fails here, extensions stays empty and the checks go on, with the extensions'
    // header itself still refused to the sources.
    if (!DeclaredNames(ctags, apiFolder / kHostExtensionsHeader, extensions, error))
        problems.push_back(api + kHostExtensionsHeader + ":1: " + error);

    // The list and the headers name the same things. The names the sources
    // may not use outside the switch, and why.
    std::map<std::string, std::string> refused;
    for (const std::string& name : extensions)
        refused[name] = std::string("a host extension (") + kHostExtensionsHeader + ")";
    // The header's file name stands among the refused names so that UseScanner, which looks it up
    // there, reports an unguarded #include of it.
    refused[kHostExtensionsHeader] = "the host extensions' header";
    for (const ListedHeader& header : listed) {
        if (header.outside)
            continue;
        if (std::find(present.begin(), present.end(), header.file) == present.end()) {
            problems.push_back(api + kHostApplicationApiList + ":" + std::to_string(header.line) + ": " +
                               header.file + " is no header of host/api");
            continue;
        }
        std::set<std::string> declared;
        if (!DeclaredNames(ctags, apiFolder / header.file, declared, error)) {
            problems.push_back(api + header.file + ":1: " + error);
            continue;
        }
        // One direction: whatever the header declares must be listed, as usable or as unused. The
        // loop after it checks the other direction, that each listed name is still declared, and
        // reports it at its line in the list.
        for (const std::string& name : declared)
            if (header.usable.count(name) == 0 && header.unused.count(name) == 0)
                problems.push_back(api + header.file + ":1: declares " + name + ", which the list (" +
                                   kHostApplicationApiList +
                                   ") does not name: list it if the host application has it, or move it to " +
                                   kHostExtensionsHeader);
        for (const auto* names : {&header.usable, &header.unused})
            for (const auto& [name, line] : *names) {
                if (declared.count(name) == 0)
                    problems.push_back(api + kHostApplicationApiList + ":" + std::to_string(line) + ": " +
                                       header.file + " declares no " + name);
                // A name may be declared by both headers; the list then claims for the host
                // application what the extensions also declare.
                if (extensions.count(name) != 0)
                    problems.push_back(api + kHostApplicationApiList + ":" + std::to_string(line) + ": " +
                                       name + " is declared in " + kHostExtensionsHeader +
                                       ", which is not the host application's API");
            }
        // Usable names stay out of refused, so sources may name them anywhere. For a name that is
        // also an extension, this reason replaces the earlier one.
        for (const auto& [name, line] : header.unused)
            refused[name] =
                "marked in the list (" + std::string(kHostApplicationApiList) + ") as not for add-ons";
    }

    // The sources name nothing else outside the switch.
    std::set<std::string> names;
    for (const auto& [name, why] : refused)
        names.insert(name);
    for (const fs::path& folder : sourceFolders) {
        std::vector<fs::path> files;
        std::error_code walk;
        for (fs::recursive_directory_iterator it(folder, walk), end; !walk && it != end; it.increment(walk)) {
            const std::string extension = it->path().extension().string();
            if (it->is_regular_file() &&
                (extension == ".cpp" || extension == ".hpp" || extension == ".h" || extension == ".cc"))
                files.push_back(it->path());
        }
        // A folder that cannot be walked, or that holds no source, is a problem in itself;
        // otherwise a mistyped path would pass as having no faults.
        if (walk || files.empty())
            problems.push_back(folder.string() + ":1: holds no source to check");
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::string text;
            // The folder's last component and the path below it: for the folder x/src and the file
            // x/src/a/b.cpp this shows src/a/b.cpp.
            const std::string shown = (folder.filename() / fs::relative(file, folder)).string();
            if (!ReadFile(file, text)) {
                problems.push_back(shown + ":1: cannot be read");
                continue;
            }
            for (const NameUse& use : UnguardedUses(text, names)) {
                // Completed by the reason from refused: "uses NAME, a host extension (...)" for a
                // name, "includes the host extensions' header" for the #include.
                const std::string what =
                    use.name == kHostExtensionsHeader ? std::string("includes ") : "uses " + use.name + ", ";
                problems.push_back(shown + ":" + std::to_string(use.line) + ": " + what + refused[use.name] +
                                   ", outside #if " + kGuard +
                                   ": a build for the host application's API alone lacks it");
            }
        }
    }
    return problems;
}

} // namespace OrvaTest
