// orva-versions check: every line with what the update check makes of it,
// and warnings where that is likely not what was meant.
#include "Commands.hpp"
#include "LineWarnings.hpp"
#include "ToolText.hpp"
#include "VersionsInput.hpp"

#include "BW_Resource.hpp"

#include <cstdio>
#include <vector>

namespace {

// Seventeen blanks: the line number takes seven columns ("%5ld" and two blanks) and the padded
// kind word ten, so further details start right below the first one.
const char kIndent[] = "                 "; // under the details of a line

// What the reader reports about the lines, by zero-based line index. Both vectors need one element
// for each line before reading starts, because Note writes to them without a range check.
struct Reading {
    std::vector<BW_AddonUpdate_LineKind> kinds;
    std::vector<long> owner; // a text line's entry line, else -1
    long lastEntry = -1;

    static void Note(long index, BW_AddonUpdate_LineKind kind, void* userData) {
        Reading* r = static_cast<Reading*>(userData);
        r->kinds[static_cast<std::size_t>(index)] = kind;
        if (kind == BW_AddonUpdate_LineText)
            r->owner[static_cast<std::size_t>(index)] = r->lastEntry;
        else
            r->lastEntry = index;
    }
};

std::string YesNo(bool value) {
    return value ? "yes" : "no";
}

void PrintText(const BW_String& text) {
    if (text.length > 0)
        std::printf("%stext %s\n", kIndent, Quoted(text).c_str());
}

void PrintMessage(const BW_AddonUpdate_Message& m) {
    std::printf("message   first day %s, last day %s\n",
                m.dateFrom.length > 0 ? ToUTF8(m.dateFrom).c_str() : "(none)",
                m.dateTo.length > 0 ? ToUTF8(m.dateTo).c_str() : "(none)");
    std::printf("%stext %s\n", kIndent, Quoted(m.text).c_str());
    std::printf("%slink %s\n", kIndent, m.link.length > 0 ? Quoted(m.link).c_str() : "(none)");
}

void PrintLibrary(const BW_AddonUpdate_Library& l) {
    std::printf("library   %s\n", Quoted(l.name).c_str());
    std::printf("%sdate %s (written %s), in the suite: %s\n", kIndent, ToUTF8(l.date).c_str(),
                ToUTF8(l.dateText).c_str(), YesNo(l.inSuite).c_str());
    PrintText(l.text);
}

void PrintAddon(const BW_AddonUpdate_Addon& a) {
    std::printf("add-on    %s\n", Quoted(a.name).c_str());
    std::printf("%sversion %s (major %d, minor %d, release %d, build %d), host release %d\n", kIndent,
                ToUTF8(a.version).c_str(), a.major, a.minor, a.release, a.build, a.hostVersion);
    std::printf("%sdate %s (written %s)\n", kIndent, ToUTF8(a.date).c_str(), ToUTF8(a.dateText).c_str());
    std::string languages;
    for (long i = 0; i < a.languages.count; ++i) {
        const short index = a.languages[i];
        // An index outside the suffix table is printed as a number, so the table is not read past
        // its end and the odd value still shows. Each entry brings its own leading blank, which is
        // why the format below has none after "languages:".
        languages += " " + (index >= 0 && index < BW_LanguageCount ? ToUTF8(gBW_Languages_Suffixes[index])
                                                                   : std::to_string(index));
    }
    std::printf("%seducation edition: %s, in the start edition: %s, in the suite: %s, languages:%s\n",
                kIndent, YesNo(a.isEdu).c_str(), YesNo(a.inSE).c_str(), YesNo(a.inSuite).c_str(),
                languages.empty() ? " (none)" : languages.c_str());
    PrintText(a.text);
}

} // namespace

int RunCheck(const std::string& path) {
    BW_List<BW_String> lines;
    std::string error;
    if (!ReadVersionsInput(path, lines, error)) {
        std::fprintf(stderr, "orva-versions: %s\n", error.c_str());
        return kExitFileError;
    }
    Reading reading;
    // Lines start out as ignored and without an owner, so a line the callback is not called for is
    // listed as ignored.
    reading.kinds.assign(static_cast<std::size_t>(lines.count), BW_AddonUpdate_LineIgnored);
    reading.owner.assign(static_cast<std::size_t>(lines.count), -1);
    BW_List<BW_AddonUpdate_Message> messages;
    BW_List<BW_AddonUpdate_Addon> addons;
    BW_List<BW_AddonUpdate_Library> libraries;
    BW_AddonUpdate_ReadVersionsLines(lines, messages, addons, libraries, &Reading::Note, &reading);

    // The empty line after the file's last line break is no line of the
    // publisher's.
    long shown = lines.count;
    // Only one empty line is dropped: "a", "b", "" shows two lines, and "a", "", "" also shows
    // two, the second one empty.
    if (shown > 0 && lines[shown - 1].length == 0)
        --shown;
    // Indexed directly by kind, so a further kind in the enum needs a larger array as well as a
    // case below.
    long counts[6] = {0, 0, 0, 0, 0, 0};
    // The pairing of lines and entries rests on each list being in file order with one entry for
    // each line of its kind. A line reported as an entry but not added to its list would shift all
    // later entries of that kind.
    long nextMessage = 0, nextAddon = 0, nextLibrary = 0, warnings = 0;
    std::printf("%s: %ld line(s)\n\n", path.c_str(), shown);
    for (long i = 0; i < shown; ++i) {
        const BW_AddonUpdate_LineKind kind = reading.kinds[static_cast<std::size_t>(i)];
        ++counts[kind];
        std::printf("%5ld  ", i + 1);
        switch (kind) {
        case BW_AddonUpdate_LineComment:
            std::printf("comment\n");
            break;
        case BW_AddonUpdate_LineMessage:
            PrintMessage(messages[nextMessage++]);
            break;
        case BW_AddonUpdate_LineLibrary:
            PrintLibrary(libraries[nextLibrary++]);
            break;
        case BW_AddonUpdate_LineAddon:
            PrintAddon(addons[nextAddon++]);
            break;
        case BW_AddonUpdate_LineText:
            std::printf("text      of line %ld\n", reading.owner[static_cast<std::size_t>(i)] + 1);
            break;
        case BW_AddonUpdate_LineIgnored:
            std::printf("ignored   %s\n", lines[i].length > 0 ? Quoted(lines[i]).c_str() : "(empty)");
            break;
        }
        // The whole list is passed, not just this line, because the warnings for a message also
        // look at its text lines.
        for (const std::string& warning : LineWarnings(lines, i, kind)) {
            std::printf("%swarning: %s\n", kIndent, warning.c_str());
            ++warnings;
        }
    }
    // This warning belongs to no line but counts like the others, so a file of nothing but
    // comments still ends with kExitFindings.
    if (addons.count == 0 && libraries.count == 0) {
        std::printf(
            "\nwarning: the file has no add-on or library line; the update check finds nothing in it\n");
        ++warnings;
    }
    std::printf(
        "\n%ld comment(s), %ld message(s), %ld library line(s), %ld add-on line(s), %ld text line(s), "
        "%ld ignored; %ld warning(s)\n",
        counts[BW_AddonUpdate_LineComment], counts[BW_AddonUpdate_LineMessage],
        counts[BW_AddonUpdate_LineLibrary], counts[BW_AddonUpdate_LineAddon], counts[BW_AddonUpdate_LineText],
        counts[BW_AddonUpdate_LineIgnored], warnings);
    return warnings > 0 ? kExitFindings : kExitOk;
}
