/*
 * Writes the book's pictures as one HTML table. WriteIndex first sorts them into cells by key and
 * language, keeping the keys in the order they first appear, then writes the heading with its
 * totals and a row for each key. Names, captions and findings pass through Escaped on their way
 * into the page, and EndTablePage finishes and closes it.
 */
#include "PictureIndex.hpp"

#include "FitReport.hpp"
#include "HtmlText.hpp"

#include <fstream>
#include <map>

namespace orva::pictures {

namespace {

// On one line: a caption or a cell.
std::string Escaped(std::string text) {
    // Line breaks become spaces before the escaping, so a title of two lines, "A" and "B", reads
    // "A B" in the caption and in the alt text alike.
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    return HtmlEscaped(text);
}

const char kStyle[] = R"(body { font-family: "DejaVu Sans", sans-serif; margin: 1.5em; color: #1e1e1e; }
table { border-collapse: collapse; }
th, td { border: 1px solid #c8c8c8; padding: 8px; vertical-align: top; text-align: left; }
thead th { position: sticky; top: 0; background: #f4f4f4; }
th.row { white-space: nowrap; }
figure { margin: 0; }
figcaption { font-size: 0.85em; margin-top: 4px; max-width: 40em; }
img { border: 1px solid #d0d0d0; }
.findings { color: #b00020; font-size: 0.85em; margin: 4px 0 0 0; padding-left: 1.2em; max-width: 40em; }
.missing { color: #9a9a9a; }
)";

} // namespace

bool WriteIndex(const PictureBook& book, const std::string& addonName,
                const std::vector<std::string>& languages, std::string& error) {
    // Rows in the order the tour first met each window.
    std::vector<std::string> keys;
    // The cells point into the book's own list, so the book must not gain pictures while the page
    // is written.
    std::map<std::string, std::map<std::string, const Picture*>> cells;
    std::size_t findings = 0;
    for (const Picture& picture : book.Pictures()) {
        // The test has to come before the cell is filled, as filling it creates the key's entry
        // and the key would then never be listed.
        if (cells.find(picture.key) == cells.end())
            keys.push_back(picture.key);
        // Should a key come twice in one language, the later picture takes the cell, while both
        // count in the totals.
        cells[picture.key][picture.language] = &picture;
        findings += picture.findings.size();
    }

    const std::string path = book.Folder() + "/index.html";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>"
        << Escaped(addonName) << ": every window in every language</title>\n<style>\n"
        << kStyle << "</style>\n</head>\n<body>\n<h1>" << Escaped(addonName)
        << ": every window in every language</h1>\n<p>" << book.Pictures().size() << " pictures of "
        << keys.size() << " windows in " << languages.size() << " languages; "
        << (findings == 0 ? std::string("every text fits its item.")
                          : std::to_string(findings) + " findings of the fit check, in red.")
        << "</p>\n";
    out << "<table>\n<thead><tr><th>Window</th>";
    for (const std::string& language : languages)
        out << "<th>" << Escaped(language) << "</th>";
    out << "</tr></thead>\n<tbody>\n";
    for (const std::string& key : keys) {
        out << "<tr><th class=\"row\" id=\"" << Escaped(key) << "\">" << Escaped(key) << "</th>";
        for (const std::string& language : languages) {
            // A language without this picture gets a dash, so that the cells after it stay under
            // their own headings.
            const auto found = cells[key].find(language);
            if (found == cells[key].end()) {
                out << "<td class=\"missing\">—</td>";
                continue;
            }
            const Picture& p = *found->second;
            // Shown at half its size by whole-number division: a picture 601 wide is set to 300,
            // while the caption gives the full 601. The link works as it stands because the index
            // lies in the book's folder, which the file's path is relative to.
            out << "<td><figure><a href=\"" << Escaped(p.file) << "\"><img src=\"" << Escaped(p.file)
                << "\" width=\"" << p.width / 2 << "\" height=\"" << p.height / 2 << "\" alt=\""
                << Escaped(DescribePicture(p)) << "\"></a><figcaption>" << Escaped(DescribePicture(p)) << ", "
                << p.width << " × " << p.height << "</figcaption>";
            if (!p.findings.empty()) {
                out << "<ul class=\"findings\">";
                // A finding with item 0 gets no "item" prefix.
                for (const Finding& f : p.findings)
                    out << "<li>" << (f.item != 0 ? "item " + std::to_string(f.item) + ": " : std::string())
                        << Escaped(DescribeFinding(f)) << "</li>";
                out << "</ul>";
            }
            out << "</figure></td>";
        }
        out << "</tr>\n";
    }
    // A stream that failed in an earlier write stays failed, so the one answer at the end covers
    // the whole page.
    return EndTablePage(out, path, error);
}

} // namespace orva::pictures
