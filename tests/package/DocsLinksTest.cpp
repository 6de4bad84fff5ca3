// The README and every page of docs/ link only to what is there: each
// relative link names a file or folder of the tree, and each anchor a
// heading of the page it leads to, spelt as GitHub spells a heading's
// anchor. A page that moves, or a heading renamed, fails here rather than
// in a reader's browser.
#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The lines of a page outside its fenced code blocks, with their numbers.
std::vector<std::pair<int, std::string>> ProseLines(const std::string& text) {
    std::vector<std::pair<int, std::string>> lines;
    bool fenced = false;
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        ++number;
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent != std::string::npos && line.compare(indent, 3, "```") == 0)
            fenced = !fenced;
        else if (!fenced)
            lines.emplace_back(number, line);
        if (end == text.size())
            break;
        start = end + 1;
    }
    return lines;
}

// A line without its code spans (whose brackets are no links).
std::string WithoutCode(const std::string& line) {
    std::string out;
    bool code = false;
    for (char c : line) {
        if (c == '`')
            code = !code;
        else if (!code)
            out += c;
    }
    return out;
}

// GitHub's anchor of a heading's text: the text as shown (code spans'
// contents, links' texts), lower case, every space a hyphen, and nothing
// else but letters, digits, hyphens and underscores (typographic
// punctuation beyond ASCII goes too).
std::string Anchor(const std::string& heading) {
    std::string shown;
    for (std::size_t i = 0; i < heading.size(); ++i) {
        const char c = heading[i];
        if (c == '`' || c == '*')
            continue;
        if (c == ']' && i + 1 < heading.size() && heading[i + 1] == '(') {
            i = heading.find(')', i);
            if (i == std::string::npos)
                break;
            continue;
        }
        if (c == '[')
            continue;
        shown += c;
    }
    static const std::vector<std::string> kPunctuation = {"—", "–", "’", "‘", "“", "”", "…", "«", "»"};
    for (const std::string& mark : kPunctuation)
        for (std::size_t at; (at = shown.find(mark)) != std::string::npos;)
            shown.erase(at, mark.size());
    std::string anchor;
    for (unsigned char c : shown) {
        if (c >= 'A' && c <= 'Z')
            anchor += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c >= 0x80)
            anchor += static_cast<char>(c);
        else if (c == ' ')
            anchor += '-';
    }
    return anchor;
}

// The anchors of a page's headings; a heading met again gets "-1", "-2", ….
std::set<std::string> Anchors(const std::string& text) {
    std::set<std::string> anchors;
    std::map<std::string, int> seen;
    for (const auto& [number, line] : ProseLines(text)) {
        const std::size_t hashes = line.find_first_not_of('#');
        if (hashes == 0 || hashes == std::string::npos || hashes > 6 || line[hashes] != ' ')
            continue;
        std::string heading = line.substr(hashes + 1);
        heading.erase(heading.find_last_not_of(" #") + 1);
        const std::string anchor = Anchor(heading);
        const int count = seen[anchor]++;
        anchors.insert(count == 0 ? anchor : anchor + "-" + std::to_string(count));
    }
    return anchors;
}

struct Link {
    int line;
    std::string target;
};

// The targets of a page's links and pictures, `[text](target)`, outside code.
std::vector<Link> Links(const std::string& text) {
    std::vector<Link> links;
    for (const auto& [number, raw] : ProseLines(text)) {
        const std::string line = WithoutCode(raw);
        for (std::size_t at = line.find("]("); at != std::string::npos; at = line.find("](", at + 2)) {
            const std::size_t end = line.find(')', at + 2);
            if (end == std::string::npos)
                break;
            std::string target = line.substr(at + 2, end - at - 2);
            const std::size_t title = target.find(' ');
            if (title != std::string::npos)
                target.erase(title);
            links.push_back({number, target});
        }
    }
    return links;
}

// What reads the pages: a page's text ("" for none) and whether a path is there.
struct Tree {
    std::function<std::string(const std::string&)> page;
    std::function<bool(const std::string&)> exists;
};

// The links of `page` (a path from the tree's root) that lead nowhere, as
// "PAGE:LINE: TARGET".
std::vector<std::string> BrokenLinks(const std::string& page, const Tree& tree) {
    std::vector<std::string> broken;
    const std::string folder = fs::path(page).parent_path().string();
    for (const Link& link : Links(tree.page(page))) {
        if (link.target.find("://") != std::string::npos || link.target.rfind("mailto:", 0) == 0)
            continue;
        const std::size_t hash = link.target.find('#');
        const std::string file = link.target.substr(0, hash);
        std::string path = page;
        if (!file.empty())
            path = fs::path(folder.empty() ? file : folder + "/" + file).lexically_normal().string();
        while (!path.empty() && path.back() == '/')
            path.pop_back();
        const bool there = file.empty() || (path.rfind("../", 0) != 0 && tree.exists(path));
        const bool anchored =
            hash == std::string::npos || (path.size() > 3 && path.compare(path.size() - 3, 3, ".md") == 0 &&
                                          Anchors(tree.page(path)).count(link.target.substr(hash + 1)) == 1);
        if (!there || !anchored)
            broken.push_back(page + ":" + std::to_string(link.line) + ": " + link.target);
    }
    return broken;
}

// A tree held in memory: the pages with their texts, and other files.
Tree MemoryTree(const std::map<std::string, std::string>& pages, const std::set<std::string>& files) {
    return {
        [pages](const std::string& path) {
            const auto it = pages.find(path);
            return it == pages.end() ? std::string() : it->second;
        },
        [pages, files](const std::string& path) { return pages.count(path) == 1 || files.count(path) == 1; }};
}

struct Case {
    const char* what;
    std::string text;                // of docs/PAGE.md
    std::vector<std::string> broken; // its links that lead nowhere
};

TEST(DocsLinks, TheCheckFindsEveryLinkThatLeadsNowhere) {
    const std::map<std::string, std::string> others = {
        {"README.md", "# Title\n\n## Run it\n\n## The windows in a browser: `orva-host --web`\n"
                      "\n```sh\n# not a heading\n```\n"},
        {"docs/OTHER.md", "# Other\n\n## Settings and language\n\n### The *write* policy\n\n"
                          "## Twice\n\n## Twice\n\n## A — dash: it’s [linked](X.md)\n"}};
    const std::set<std::string> files = {"docs/images/a.png", "examples/hello-addon", "host/app/main.cpp"};
    const std::vector<Case> cases = {
        {"a page beside it", "[o](OTHER.md)\n", {}},
        {"a page beside it that is not there", "[m](MISSING.md)\n", {"docs/PAGE.md:1: MISSING.md"}},
        {"a page above it", "x\n[r](../README.md#run-it)\n", {}},
        {"an anchor the page lacks", "[r](../README.md#run)\n", {"docs/PAGE.md:1: ../README.md#run"}},
        {"code in a heading", "[w](../README.md#the-windows-in-a-browser-orva-host---web)\n", {}},
        {"a heading in a code block is none",
         "[n](../README.md#not-a-heading)\n",
         {"docs/PAGE.md:1: ../README.md#not-a-heading"}},
        {"emphasis, a repeated heading, a dash and a link in a heading",
         "[a](OTHER.md#the-write-policy) [b](OTHER.md#twice-1) [c](OTHER.md#a--dash-its-linked)\n",
         {}},
        {"a repeated heading's third", "[t](OTHER.md#twice-2)\n", {"docs/PAGE.md:1: OTHER.md#twice-2"}},
        {"an anchor of its own", "## Here it is\n[h](#here-it-is) [g](#gone)\n", {"docs/PAGE.md:2: #gone"}},
        {"a folder, a picture, a source file",
         "[e](../examples/hello-addon/) ![p](images/a.png) [m](../host/app/main.cpp)\n",
         {}},
        {"a picture that is not there", "![p](images/b.png \"title\")\n", {"docs/PAGE.md:1: images/b.png"}},
        {"out of the tree", "[x](../../etc/passwd)\n", {"docs/PAGE.md:1: ../../etc/passwd"}},
        {"an anchor into a file that is no page",
         "[m](../host/app/main.cpp#L3)\n",
         {"docs/PAGE.md:1: ../host/app/main.cpp#L3"}},
        {"addresses and code are no links",
         "[w](https://example.org/x#y) `[c](MISSING.md)`\n```cpp\nf[i](j);\n```\n",
         {}},
        {"each broken link with its line",
         "[a](A.md)\n\n[b](B.md) [c](C.md)\n",
         {"docs/PAGE.md:1: A.md", "docs/PAGE.md:3: B.md", "docs/PAGE.md:3: C.md"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, std::string> pages = others;
        pages["docs/PAGE.md"] = c.text;
        EXPECT_EQ(BrokenLinks("docs/PAGE.md", MemoryTree(pages, files)), c.broken);
    }
}

TEST(DocsLinks, EveryLinkOfTheReadmeAndTheDocsLeadsToWhatIsThere) {
    const fs::path root = ORVA_SOURCE_DIR;
    const Tree tree{[&root](const std::string& path) {
                        std::error_code error;
                        return fs::is_regular_file(root / path, error) ? ScratchFolder::ReadPath(root / path)
                                                                       : std::string();
                    },
                    [&root](const std::string& path) {
                        std::error_code error;
                        return fs::exists(root / path, error);
                    }};
    std::vector<std::string> pages = {"README.md"};
    for (const fs::directory_entry& entry : fs::directory_iterator(root / "docs"))
        if (entry.path().extension() == ".md")
            pages.push_back("docs/" + entry.path().filename().string());
    std::sort(pages.begin(), pages.end());
    ASSERT_GE(pages.size(), 5u);
    std::size_t links = 0;
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        links += Links(tree.page(page)).size();
        EXPECT_EQ(BrokenLinks(page, tree), std::vector<std::string>{});
    }
    EXPECT_GE(links, 50u);
}

} // namespace
