/*
 * Builds an XLIFF document as a pugixml tree, one unit per catalogue entry, and prints it raw so
 * that no blank is added to a text. In each unit the source is built first in a scratch document,
 * since that collects the placeholders which the original data list and which the target refers
 * back to. The source is then copied into its segment after the original data. All indentation
 * comes from Child and CloseChildren, which must be called in pairs for the closing tags to line
 * up.
 */
#include "XliffWriter.hpp"

#include "Placeholders.hpp"
#include "TranslatorNotes.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <map>
#include <sstream>

namespace orva::translation {

namespace {

// Structural elements are indented by hand: pugixml's indentation would
// also go into a <source> or <target> that holds elements only, and there
// every blank is text.
pugi::xml_node Child(pugi::xml_node parent, const char* name, int depth) {
    // The line break and the indentation, two blanks per depth, are a text node of the parent put
    // before the new element.
    parent.append_child(pugi::node_pcdata)
        .set_value(("\n" + std::string(static_cast<std::size_t>(depth) * 2, ' ')).c_str());
    return parent.append_child(name);
}

// Puts the parent's closing tag on its own line. depth is that of the parent itself, one less than
// its children's.
void CloseChildren(pugi::xml_node parent, int depth) {
    parent.append_child(pugi::node_pcdata)
        .set_value(("\n" + std::string(static_cast<std::size_t>(depth) * 2, ' ')).c_str());
}

// Fills the digits from the right, four bits at a time: 0x1F gives "001F". Values above 0xFFFF
// would lose their upper digits; AppendText passes single bytes.
std::string Hex4(unsigned int value) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out(4, '0');
    for (int i = 3; i >= 0; --i, value >>= 4)
        out[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    return out;
}

// Text as XML holds it: characters XML 1.0 forbids, and a carriage return
// (which a reader would take for a line end), as <cp>.
void AppendText(pugi::xml_node parent, const std::string& text) {
    std::string run;
    // Ordinary characters gather in run and become one text node; flushing before each <cp> keeps
    // the order, so "a", a carriage return and "b" give "a", <cp hex="000D"/>, "b".
    auto flush = [&] {
        if (!run.empty())
            parent.append_child(pugi::node_pcdata).set_value(run.c_str());
        run.clear();
    };
    for (const char c : text) {
        // Where char is signed, the bytes of a UTF-8 sequence are negative and would pass for
        // control characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7F) {
            flush();
            parent.append_child("cp").append_attribute("hex") = Hex4(byte).c_str();
        } else {
            run += c;
        }
    }
    flush();
}

// One per occurrence in the source, not per distinct text: repeated placeholders have ids of their
// own but share a dataRef.
struct SourcePlaceholder {
    std::string id;
    std::string dataRef;
    std::string text;
};

// The text with its placeholders as <ph>; those of the source are named
// once for the unit, and the target's take the ids of the source's with
// the same text, in order.
void AppendWithPlaceholders(pugi::xml_node parent, const std::string& text,
                            std::vector<SourcePlaceholder>& known, bool isSource, int& nextId) {
    std::size_t at = 0;
    std::map<std::string, std::size_t> used; // target: how many of a text were placed
    for (const PlaceholderAt& placeholder : FindPlaceholders(text)) {
        AppendText(parent, text.substr(at, placeholder.begin - at));
        const std::string original = text.substr(placeholder.begin, placeholder.end - placeholder.begin);
        std::string id;
        std::string dataRef;
        if (isSource) {
            // "%d of %d, ADDONNAME" gets the ids ph1, ph2 and ph3 with the dataRefs d1, d1 and d3:
            // the number comes from the count of occurrences, so it may skip, but it stays unique
            // per text.
            dataRef = "d" + std::to_string(known.size() + 1);
            for (const SourcePlaceholder& earlier : known)
                if (earlier.text == original)
                    dataRef = earlier.dataRef;
            id = "ph" + std::to_string(nextId++);
            known.push_back({id, dataRef, original});
        } else {
            std::size_t seen = 0;
            // seen advances only on an equal text, so the nth "%d" of the target finds the nth
            // "%d" of the source. With two in the source, a third in the target finds none and
            // leaves dataRef empty.
            for (const SourcePlaceholder& source : known)
                if (source.text == original && seen++ == used[original]) {
                    id = source.id;
                    dataRef = source.dataRef;
                }
            ++used[original];
            if (dataRef.empty()) {
                // Not in the source: the text as it is, which the import then refuses or keeps.
                AppendText(parent, original);
                at = placeholder.end;
                continue;
            }
            if (id.empty())
                id = "ph" + std::to_string(nextId++);
        }
        pugi::xml_node ph = parent.append_child("ph");
        ph.append_attribute("id") = id.c_str();
        ph.append_attribute("dataRef") = dataRef.c_str();
        ph.append_attribute("equiv") = original.c_str();
        ph.append_attribute("disp") = original.c_str();
        at = placeholder.end;
    }
    AppendText(parent, text.substr(at));
}

} // namespace

std::string WriteXliff(const Catalogue& catalogue, int language, const ExportSettings& settings) {
    pugi::xml_document document;
    pugi::xml_node comment = document.append_child(pugi::node_comment);
    std::string said = " " + std::string(LanguageSuffix(language)) + " texts of " + settings.domain +
                       ", written by " + settings.generator + " on " + settings.date +
                       ": translate each target and bring the file back with orva-strings import ";
    // "--" ends a comment in XML.
    for (std::size_t at = said.find("--"); at != std::string::npos; at = said.find("--", at))
        said.replace(at, 2, "- -");
    comment.set_value(said.c_str());
    pugi::xml_node xliff = document.append_child("xliff");
    xliff.append_attribute("xmlns") = kXliffNamespace;
    xliff.append_attribute("version") = "2.0";
    xliff.append_attribute("srcLang") = LanguageTag(kInternationalLanguage);
    xliff.append_attribute("trgLang") = LanguageTag(language);
    pugi::xml_node file = Child(xliff, "file", 1);
    file.append_attribute("id") = "f1";
    file.append_attribute("original") = settings.domain.c_str();
    for (const CatalogueEntry& entry : catalogue.entries) {
        const TranslatorNotes notes = NotesFor(entry, language, settings);
        pugi::xml_node unit = Child(file, "unit", 2);
        unit.append_attribute("id") = entry.context.c_str();
        // Not left empty: NotesFor gives at least the entry's own place.
        pugi::xml_node notesNode = Child(unit, "notes", 3);
        auto note = [&](const char* category, const std::string& text) {
            pugi::xml_node n = Child(notesNode, "note", 4);
            n.append_attribute("category") = category;
            AppendText(n, text);
        };
        for (const std::string& where : notes.where)
            note("location", where);
        if (!notes.placeholders.empty())
            note("placeholders", notes.placeholders);
        for (const std::string& picture : notes.pictures)
            note("picture", picture);
        CloseChildren(notesNode, 3);

        std::vector<SourcePlaceholder> placeholders;
        int nextId = 1;
        pugi::xml_document scratch; // the source is built first: the original data come before it
        pugi::xml_node source = scratch.append_child("source");
        source.append_attribute("xml:space") = "preserve";
        AppendWithPlaceholders(source, entry.international, placeholders, true, nextId);
        if (!placeholders.empty()) {
            pugi::xml_node data = Child(unit, "originalData", 3);
            std::vector<std::string> written;
            for (const SourcePlaceholder& placeholder : placeholders) {
                // Occurrences that share a dataRef are written as one <data>, since its id must be
                // unique in the unit.
                if (std::find(written.begin(), written.end(), placeholder.dataRef) != written.end())
                    continue;
                written.push_back(placeholder.dataRef);
                pugi::xml_node d = Child(data, "data", 4);
                d.append_attribute("id") = placeholder.dataRef.c_str();
                d.append_attribute("xml:space") = "preserve";
                AppendText(d, placeholder.text);
            }
            CloseChildren(data, 3);
        }
        const std::optional<std::string>& own = entry.own[static_cast<std::size_t>(language)];
        pugi::xml_node segment = Child(unit, "segment", 3);
        segment.append_attribute("state") = own ? "translated" : "initial";
        // The indentation of depth 4 by hand, because the source is copied in and not made by
        // Child.
        segment.append_child(pugi::node_pcdata).set_value("\n        ");
        segment.append_copy(source);
        if (own) {
            pugi::xml_node target = Child(segment, "target", 4);
            target.append_attribute("xml:space") = "preserve";
            // Must follow the building of the source: placeholders is now complete, and the target
            // takes its ids from there.
            AppendWithPlaceholders(target, *own, placeholders, false, nextId);
        }
        CloseChildren(segment, 3);
        CloseChildren(unit, 2);
    }
    CloseChildren(file, 1);
    CloseChildren(xliff, 0);
    // The declaration and the comment on lines of their own: a raw document has none.
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    comment.print(out, "", pugi::format_raw);
    out << "\n";
    xliff.print(out, "", pugi::format_raw);
    return out.str() + "\n";
}

} // namespace orva::translation
