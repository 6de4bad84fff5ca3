/*
 * Builds a PO file in one string: first the header entry, then each catalogue entry with its
 * notes, context, international text and translation. A negative language gives the template,
 * whose texts all have an empty msgstr. Strings go through Escaped, mostly by way of PoString, in
 * the escapes that ReadPo decodes; comment lines go through OneLine instead.
 */
#include "PoWriter.hpp"

#include "GettextLanguages.hpp"
#include "TranslatorNotes.hpp"

namespace orva::translation {

namespace {

std::string Escaped(const std::string& text) {
    static const char kOctal[] = "01234567";
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            // The byte is compared as unsigned, since a signed char would make UTF-8 bytes
            // negative and escape them too. Three octal digits are written, so a digit that
            // follows is not taken into the escape: byte 0x1F before "2" gives \0372.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                const auto byte = static_cast<unsigned char>(c);
                out += {'\\', kOctal[byte >> 6], kOctal[(byte >> 3) & 7], kOctal[byte & 7]};
            } else {
                out += c;
            }
        }
    }
    return out;
}

// A comment's text on one line.
std::string OneLine(std::string text) {
    // A line break left in would end the comment, and the rest would be read as PO syntax.
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

void WriteHeader(std::string& out, int language, const ExportSettings& settings) {
    const bool isTemplate = language < 0;
    const GettextLanguage& gettext = GettextLanguageOf(language);
    if (isTemplate) {
        out += "# The texts of " + OneLine(settings.domain) + " to translate, in international English.\n";
    } else {
        out += "# " + std::string(gettext.name) + " texts of " + OneLine(settings.domain) + ".\n";
    }
    out += "# Written by orva-strings export from the add-on's resources: translate each msgstr\n"
           "# and bring the file back with orva-strings import. An empty msgstr is a text the\n"
           "# language lacks; the add-on shows the international one in its place. A string\n"
           "# entry holds at most 255 UTF-16 units.\n";
    out += "msgid \"\"\nmsgstr \"\"\n";
    // Each field gets a quoted line of its own that ends in an escaped line break, where
    // ReadHeader splits them; OneLine keeps a value from starting another field.
    auto field = [&out](const std::string& name, const std::string& value) {
        out += "\"" + Escaped(name + ": " + OneLine(value) + "\n") + "\"\n";
    };
    field("Project-Id-Version", settings.domain);
    field("POT-Creation-Date", settings.date);
    field("PO-Revision-Date", settings.date);
    field("Last-Translator", "");
    field("Language-Team", isTemplate ? "" : gettext.name);
    field("Language", isTemplate ? "" : LanguageTag(language));
    field("MIME-Version", "1.0");
    field("Content-Type", "text/plain; charset=UTF-8");
    field("Content-Transfer-Encoding", "8bit");
    if (!isTemplate)
        field("Plural-Forms", gettext.pluralForms);
    field("X-Generator", settings.generator);
}

} // namespace

std::string PoString(const std::string& text) {
    const std::size_t firstBreak = text.find('\n');
    // With a break only at the end the text stays on one line: in "a\n" the break is at 1, and 1 +
    // 1 is the size. "a\nb" gives "" and then the lines "a\n" and "b".
    if (firstBreak == std::string::npos || firstBreak + 1 == text.size())
        return "\"" + Escaped(text) + "\"";
    std::string out = "\"\"";
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        out += "\n\"" + Escaped(text.substr(at, next - at)) + "\"";
        at = next;
    }
    return out;
}

std::string WritePo(const Catalogue& catalogue, int language, const ExportSettings& settings) {
    std::string out;
    WriteHeader(out, language, settings);
    // The template has no language of its own, so its notes are made with the international one.
    const int picturesLanguage = language < 0 ? kInternationalLanguage : language;
    for (const CatalogueEntry& entry : catalogue.entries) {
        const TranslatorNotes notes = NotesFor(entry, picturesLanguage, settings);
        out += "\n";
        for (const std::string& where : notes.where)
            out += "#. " + OneLine(where) + "\n";
        if (!notes.placeholders.empty())
            out += "#. " + OneLine(notes.placeholders) + "\n";
        for (const std::string& picture : notes.pictures)
            out += "#: " + OneLine(picture) + "\n";
        out += "msgctxt " + PoString(entry.context) + "\n";
        out += "msgid " + PoString(entry.international) + "\n";
        // The template is handled before own is indexed, so a negative language never becomes a
        // huge index.
        const std::optional<std::string>& own =
            language < 0 ? std::optional<std::string>() : entry.own[static_cast<std::size_t>(language)];
        out += "msgstr " + PoString(own ? *own : std::string()) + "\n";
    }
    return out;
}

} // namespace orva::translation
