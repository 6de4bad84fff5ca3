/*
 * Writes one HTML table page with a row for every catalogue entry. WriteTranslatorPage goes over
 * the entries twice: first it gathers each entry's appearances and marks into a Row and counts
 * them, because the summary printed above the table needs the totals, then it writes the rows from
 * what it gathered. WritePicture adds a figure for an appearance, shrinking the picture and its
 * outline by the same ratio so that they stay aligned. Texts, names and captions pass through
 * HtmlEscaped on their way out; only the style sheet and the fixed markup are written raw.
 */
#include "TranslatorPage.hpp"

#include "Appearances.hpp"
#include "GettextLanguages.hpp"
#include "HtmlText.hpp"
#include "Placeholders.hpp"

#include <algorithm>
#include <fstream>

namespace orva::pictures {

namespace {

using translation::Appearance;
using translation::CatalogueEntry;

// The pictures on the page: no wider than this, in CSS pixels.
constexpr int kShownWidth = 480;

// The class names must match those written below. The relative position of .frame makes an
// outline's left and top count from the picture's corner, and pointer-events: none lets a click on
// the outline reach the link under it. pre-wrap keeps the line breaks of a text visible.
const char kStyle[] = R"(body { font-family: "DejaVu Sans", sans-serif; margin: 1.5em; color: #1e1e1e; }
table { border-collapse: collapse; }
th, td { border: 1px solid #c8c8c8; padding: 8px; vertical-align: top; text-align: left; }
thead th { position: sticky; top: 0; background: #f4f4f4; }
.context { white-space: nowrap; font-family: "DejaVu Sans Mono", monospace; font-size: 0.85em; }
.text { white-space: pre-wrap; max-width: 28em; }
.marks { margin: 6px 0 0 0; padding-left: 1.2em; color: #b00020; font-size: 0.85em; }
tr.missing .text.own { color: #9a9a9a; font-style: italic; }
.where { font-size: 0.85em; margin: 0 0 6px 0; }
figure { margin: 0 0 10px 0; }
figcaption { font-size: 0.85em; margin-top: 4px; max-width: 40em; }
.frame { position: relative; display: inline-block; border: 1px solid #d0d0d0; }
.frame img { display: block; }
.outline { position: absolute; border: 2px solid #e8005a; box-sizing: border-box; pointer-events: none; }
.outline.cut { border-style: dashed; }
)";

// Only a count of exactly 1 takes the singular, so 0 gives "0 texts".
std::string Counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The width is the picture's full width even when the value is a height or a top, so both
// directions shrink by one ratio. In a picture 960 wide, 100 becomes 100 * 480 / 960 = 50; in one
// of 480 or less it stays 100. Multiplying before dividing keeps the integer ratio from falling to
// 0.
int Scaled(int value, int width) {
    return width > kShownWidth ? value * kShownWidth / width : value;
}

// Both pointers of the appearance are followed unchecked, so they must be set and the picture set
// must still be alive.
void WritePicture(std::ofstream& out, const Appearance& appearance) {
    const translation::PictureRecord& picture = *appearance.picture;
    const translation::PictureText& text = *appearance.text;
    const int width = Scaled(picture.width, picture.width);
    const int height = Scaled(picture.height, picture.width);
    const std::string caption = translation::DescribeAppearance(appearance);
    out << "<figure><div class=\"frame\"><a href=\"" << HtmlEscaped(picture.file) << "\"><img src=\""
        << HtmlEscaped(picture.file) << "\" width=\"" << width << "\" height=\"" << height << "\" alt=\""
        << HtmlEscaped(caption) << "\"></a>";
    // A text without a known place gets its picture but no outline. The minimum of 4 leaves room
    // for the outline's two borders of 2 pixels, which border-box counts inside the width: a text
    // 3 wide in a picture 960 wide would scale to 1 and is drawn as 4.
    if (text.placed)
        out << "<div class=\"outline" << (text.fits ? "" : " cut")
            << "\" style=\"left: " << Scaled(text.x, picture.width)
            << "px; top: " << Scaled(text.y, picture.width)
            << "px; width: " << std::max(4, Scaled(text.width, picture.width))
            << "px; height: " << std::max(4, Scaled(text.height, picture.width)) << "px\"></div>";
    out << "</div><figcaption>" << HtmlEscaped(caption)
        << (text.fits ? "" : " — the text does not fit its item") << "</figcaption></figure>";
}

} // namespace

std::string TranslatorPageName(int language) {
    return std::string("translate-") + LanguageSuffix(language) + ".html";
}

bool WriteTranslatorPage(const std::string& folder, const std::string& addonName,
                         const translation::Catalogue& catalogue, const translation::PictureSet& pictures,
                         int language, std::string& error) {
    const std::string path = folder + "/" + TranslatorPageName(language);
    // Binary mode keeps the "\n" line ends as written on every platform, and trunc replaces a page
    // left by an earlier run.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    const std::string languageName = translation::GettextLanguageOf(language).name;
    const std::string heading = addonName + ": the " + languageName + " texts beside their windows";

    // The marks first, for the summary at the top.
    struct Row {
        // Points into the catalogue's entries, which must stay unchanged until the table is
        // written.
        const CatalogueEntry* entry;
        std::vector<Appearance> appearances;
        std::vector<std::string> marks;
        bool missing;
    };
    std::vector<Row> rows;
    std::size_t missing = 0, marked = 0;
    for (const CatalogueEntry& entry : catalogue.entries) {
        Row row{&entry, translation::AppearancesOf(entry, language, pictures), {}, false};
        // The language is used directly as an index, so it must lie within the entry's own texts.
        const std::optional<std::string>& own = entry.own[static_cast<std::size_t>(language)];
        if (!own) {
            // A missing text has nothing to measure or compare, so the length and placeholder
            // checks are passed over; the fit check below still runs on its appearances.
            row.missing = true;
            row.marks.push_back("missing: the add-on shows the international text instead");
        } else if (language != kInternationalLanguage) {
            const std::string tooLong = translation::TooLongForEntry(entry, *own);
            if (!tooLong.empty())
                row.marks.push_back("too long for its entry: " + tooLong);
            // The placeholders are compared with those of the international text, which is why
            // that language itself skips this branch.
            if (translation::PlaceholdersOf(*own) != translation::PlaceholdersOf(entry.international))
                row.marks.push_back("its placeholders differ from the international text's: " +
                                    translation::Describe(translation::PlaceholdersOf(entry.international)) +
                                    " expected, " + translation::Describe(translation::PlaceholdersOf(*own)) +
                                    " found");
        }
        for (const Appearance& appearance : row.appearances)
            if (!appearance.text->fits) {
                // One such mark per text is enough: it names the first appearance that does not
                // fit, and the break keeps a text shown in many windows from filling its cell with
                // marks.
                row.marks.push_back("does not fit its item in " +
                                    translation::DescribeAppearance(appearance));
                break;
            }
        // A missing text also carries a mark, so it counts in both totals: two missing texts and
        // one too long give "2 missing, 3 marked". Both counts must be taken before the row is
        // moved away.
        missing += row.missing ? 1 : 0;
        marked += row.marks.empty() ? 0 : 1;
        rows.push_back(std::move(row));
    }

    out << "<!DOCTYPE html>\n<html lang=\"" << LanguageTag(language)
        << "\">\n<head>\n<meta charset=\"utf-8\">\n<title>" << HtmlEscaped(heading) << "</title>\n<style>\n"
        << kStyle << "</style>\n</head>\n<body>\n<h1>" << HtmlEscaped(heading) << "</h1>\n<p>"
        << Counted(rows.size(), "text", "texts") << ", " << Counted(missing, "missing", "missing") << ", "
        << Counted(marked, "marked", "marked")
        << " in red. Each picture outlines where the text appears (dashed: it does not fit).</p>\n";
    out << "<table>\n<thead><tr><th>Text</th><th>International English</th><th>" << HtmlEscaped(languageName)
        << "</th><th>Where it appears</th></tr></thead>\n<tbody>\n";
    for (const Row& row : rows) {
        const CatalogueEntry& entry = *row.entry;
        const std::optional<std::string>& own = entry.own[static_cast<std::size_t>(language)];
        // The context serves as the row's id, so a link ending in # and the context leads to it. A
        // missing text shows the international one in its place, greyed by the "missing" class.
        out << "<tr id=\"" << HtmlEscaped(entry.context) << "\"" << (row.missing ? " class=\"missing\"" : "")
            << "><td class=\"context\">" << HtmlEscaped(entry.context) << "</td><td class=\"text\">"
            << HtmlEscaped(entry.international) << "</td><td><div class=\"text own\">"
            << HtmlEscaped(own ? *own : entry.international) << "</div>";
        if (!row.marks.empty()) {
            out << "<ul class=\"marks\">";
            for (const std::string& mark : row.marks)
                out << "<li>" << HtmlEscaped(mark) << "</li>";
            out << "</ul>";
        }
        out << "</td><td><p class=\"where\">" << HtmlEscaped(translation::WhereItAppears(entry)) << "</p>";
        // One picture per window: a text every window shows ("OK") is seen in each.
        std::vector<std::string> shown;
        for (const Appearance& appearance : row.appearances) {
            // The line break keeps the file name and the item number from running together. The
            // same text on two items of one picture makes two keys and so two figures, while a
            // repeat of the same item in the same picture is dropped and the first appearance
            // stands.
            const std::string key = appearance.picture->file + "\n" + std::to_string(appearance.text->item);
            if (std::find(shown.begin(), shown.end(), key) != shown.end())
                continue;
            shown.push_back(key);
            WritePicture(out, appearance);
        }
        out << "</td></tr>\n";
    }
    // The table and the page are still open here, and the writes above were not checked one by
    // one, so the page's success is whatever EndTablePage returns.
    return EndTablePage(out, path, error);
}

} // namespace orva::pictures
