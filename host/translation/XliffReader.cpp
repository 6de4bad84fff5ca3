/*
 * Turns an XLIFF 2 document into a flat list of translations in document order. ReadXliff parses
 * the bytes, checks the root and the language, then lets a Reader descend through files and groups
 * to the units. Each unit's original data are collected first, because the placeholders in its
 * source and target are resolved against them. A faulty unit is reported and left out while
 * reading goes on, so one run can tell the faults of several units; the result is true only when
 * no fault was added.
 */
#include "XliffReader.hpp"

#include "PoReader.hpp"
#include "XliffWriter.hpp"

#include <pugixml.hpp>

#include <cstring>
#include <map>
#include <set>

namespace orva::translation {

namespace {

// The name without its namespace prefix.
const char* LocalName(pugi::xml_node node) {
    const char* name = node.name();
    const char* colon = std::strchr(name, ':');
    return colon != nullptr ? colon + 1 : name;
}

// Compares the local name only: "x:unit" and "unit" are the same here, and the namespace itself is
// not looked at.
bool Is(pugi::xml_node node, const char* local) {
    return node.type() == pugi::node_element && std::strcmp(LocalName(node), local) == 0;
}

// Writes one code point as one to four UTF-8 bytes. U+00E9 takes two: 0xC0 | 3 is C3, and 0x80 |
// 0x29 is A9. The caller has already refused surrogates and values above 0x10FFFF.
void AppendUtf8(std::string& out, unsigned long c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Holds references to the bytes, the name and the fault list, so all three must outlive it.
class Reader {
public:
    Reader(const std::string& bytes, const std::string& name, std::vector<std::string>& faults)
        : bytes_(bytes), name_(name), faults_(faults) {}

    int LineOf(pugi::xml_node node) const {
        const std::ptrdiff_t offset = node.offset_debug();
        int line = 1;
        for (std::ptrdiff_t i = 0; i < offset && static_cast<std::size_t>(i) < bytes_.size(); ++i)
            line += bytes_[static_cast<std::size_t>(i)] == '\n' ? 1 : 0;
        return line;
    }

    void Fault(pugi::xml_node node, const std::string& what) {
        faults_.push_back(name_ + ":" + std::to_string(LineOf(node)) + ": " + what);
    }

    // The text of a source or target: its characters, each <ph> as its
    // original data, each <cp> as its character.
    bool TextOf(pugi::xml_node node, const std::map<std::string, std::string>& data,
                const std::map<std::string, std::string>& sourceIds, std::string& text) {
        // Appends to text rather than replacing it, which lets the recursion into <mrk> and <pc>,
        // and a unit of several segments, build up one string. After a false return text may hold
        // a part only, and ReadUnit then drops the unit.
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                text += child.value();
            } else if (Is(child, "ph")) {
                const std::string ref = child.attribute("dataRef").value();
                const auto byRef = data.find(ref);
                const auto byId = sourceIds.find(child.attribute("id").value());
                // A dataRef decides when there is one; the id serves only a <ph> without it. With
                // d1 holding "%d" and <ph id="ph1" dataRef="d1"/> in the source, a bare <ph
                // id="ph1"/> in the target also becomes "%d". A dataRef that names no data is a
                // fault, even if the id is known.
                if (!ref.empty() && byRef != data.end()) {
                    text += byRef->second;
                } else if (ref.empty() && byId != sourceIds.end()) {
                    text += byId->second;
                } else {
                    Fault(child, "a placeholder (<ph id=\"" + std::string(child.attribute("id").value()) +
                                     "\">) whose original data the unit does not hold");
                    return false;
                }
            } else if (Is(child, "cp")) {
                const std::string hex = child.attribute("hex").value();
                char* end = nullptr;
                const unsigned long code = std::strtoul(hex.c_str(), &end, 16);
                // The whole of hex must be a number: "4G" stops at the G and is refused. A value
                // too big for strtoul comes back as its maximum and fails the range check.
                if (hex.empty() || *end != '\0' || code == 0 || code > 0x10FFFF ||
                    (code >= 0xD800 && code <= 0xDFFF)) {
                    Fault(child, "a <cp> whose hex “" + hex + "” is no character");
                    return false;
                }
                AppendUtf8(text, code);
            } else if (Is(child, "mrk") || Is(child, "pc")) {
                if (!TextOf(child, data, sourceIds, text))
                    return false;
            }
            // <sc>, <ec>, <sm>, <em> mark places and hold no text.
        }
        return true;
    }

    void ReadUnit(pugi::xml_node unit, TranslationFile& into, std::set<std::string>& seen) {
        const std::string id = unit.attribute("id").value();
        if (id.empty()) {
            Fault(unit, "a unit without its id");
            return;
        }
        // The id is noted before the rest is read, so a second unit of that id is a fault even
        // when the first one was dropped.
        if (!seen.insert(id).second) {
            Fault(unit, "the unit “" + id + "” is given twice");
            return;
        }
        std::map<std::string, std::string> data;
        for (pugi::xml_node child : unit.children())
            if (Is(child, "originalData"))
                for (pugi::xml_node d : child.children())
                    if (Is(d, "data")) {
                        std::string text;
                        // The empty maps mean that a <ph> inside <data> cannot be resolved and is
                        // a fault; a <cp> is still taken as its character.
                        if (!TextOf(d, {}, {}, text))
                            return;
                        data[d.attribute("id").value()] = text;
                    }
        Translation translation;
        translation.context = id;
        // The unit's line stands until a target is found; with several segments the line of the
        // last target remains.
        translation.line = LineOf(unit);
        bool segments = false;
        // The pieces of all segments are joined in order: "Save " and "now" give "Save now". The
        // state attribute is not read, and fuzzy keeps its default of false.
        for (pugi::xml_node segment : unit.children()) {
            if (!Is(segment, "segment") && !Is(segment, "ignorable"))
                continue;
            segments = true;
            pugi::xml_node source;
            pugi::xml_node target;
            for (pugi::xml_node child : segment.children()) {
                if (Is(child, "source"))
                    source = child;
                else if (Is(child, "target"))
                    target = child;
            }
            if (!source) {
                Fault(segment, "a segment without its source");
                return;
            }
            // Made anew for each segment, so a target's <ph> without a dataRef is looked up among
            // the placeholders of its own source. The count test keeps data[...] from adding an
            // empty text for an unknown reference.
            std::map<std::string, std::string> sourceIds;
            for (pugi::xml_node ph : source.children())
                if (Is(ph, "ph") && data.count(ph.attribute("dataRef").value()) != 0)
                    sourceIds[ph.attribute("id").value()] = data[ph.attribute("dataRef").value()];
            if (!TextOf(source, data, {}, translation.source))
                return;
            if (target) {
                translation.line = LineOf(target);
                if (!TextOf(target, data, sourceIds, translation.text))
                    return;
            }
        }
        if (!segments) {
            Fault(unit, "the unit “" + id + "” has no segment");
            return;
        }
        into.translations.push_back(std::move(translation));
    }

    // Groups may nest to any depth and leave no trace in the result. seen is shared by the whole
    // document, so an id must be unique across its files and groups too.
    void ReadGroup(pugi::xml_node parent, TranslationFile& into, std::set<std::string>& seen) {
        for (pugi::xml_node child : parent.children()) {
            if (Is(child, "unit"))
                ReadUnit(child, into, seen);
            else if (Is(child, "group"))
                ReadGroup(child, into, seen);
        }
    }

private:
    const std::string& bytes_;
    const std::string& name_;
    std::vector<std::string>& faults_;
};

} // namespace

bool ReadXliff(const std::string& bytes, const std::string& name, TranslationFile& into,
               std::vector<std::string>& faults) {
    into = TranslationFile{};
    into.name = name;
    // faults may hold entries from earlier calls: only growth beyond this count makes the result
    // false.
    const std::size_t before = faults.size();
    Reader reader(bytes, name, faults);
    pugi::xml_document document;
    // Blanks are text in a target: a translation may be a single space.
    const pugi::xml_parse_result parsed = document.load_buffer(
        bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_auto);
    // There is no node to ask for a line when parsing fails, so the line is counted from the
    // parser's own offset.
    if (!parsed) {
        int line = 1;
        for (std::ptrdiff_t i = 0; i < parsed.offset && static_cast<std::size_t>(i) < bytes.size(); ++i)
            line += bytes[static_cast<std::size_t>(i)] == '\n' ? 1 : 0;
        faults.push_back(name + ":" + std::to_string(line) +
                         ": not well-formed XML: " + parsed.description());
        return false;
    }
    const pugi::xml_node xliff = document.document_element();
    // rfind from position 0 tests the beginning only: "2.0" and "2.1" pass, "1.2" does not.
    if (!Is(xliff, "xliff") || std::string(xliff.attribute("version").value()).rfind("2.", 0) != 0) {
        reader.Fault(xliff, "not an XLIFF 2 document (the root element is <" + std::string(xliff.name()) +
                                "> of version “" + xliff.attribute("version").value() + "”)");
        return false;
    }
    const std::string target = xliff.attribute("trgLang").value();
    into.language = LanguageOfFile(target, name);
    // Not a reason to stop: the units are still read so that their faults are told as well.
    // into.language then stays negative and the function returns false.
    if (into.language < 0)
        reader.Fault(xliff,
                     "the target language (trgLang “" + target +
                         "”) and the file's name tell none of the add-on's languages (it en fr de es ja ru)");
    std::set<std::string> seen;
    for (pugi::xml_node file : xliff.children())
        if (Is(file, "file"))
            reader.ReadGroup(file, into, seen);
    return faults.size() == before;
}

} // namespace orva::translation
