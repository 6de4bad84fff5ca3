// The string, dialog and icon resource readers on any file text: a refused
// file gives one line that names it and its line and leaves nothing half
// read; an accepted one holds only well-formed UTF-8 texts, and the resources
// it holds are found under their numbers; the windows it makes hold their
// input items' values within their limits. The string reader that tells
// where each text lies takes what the host takes, and each entry's bytes
// there read as its text.
#include "FuzzCheck.hpp"
#include "FuzzTargets.hpp"
#include "dg/Dialog.hpp"
#include "dg/DialogResourceReader.hpp"
#include "dg/IconResourceReader.hpp"
#include "resources/LineReader.hpp"
#include "resources/ResourceReader.hpp"

#include <map>
#include <string>

namespace OrvaFuzz {

namespace {

std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A message names the file and the line first. (A word of the file that it
// quotes is shown as it is, line breaks included.)
void CheckWhere(const std::string& message, const std::string& start) {
    ORVA_FUZZ_CHECK_SAYS(message.rfind(start, 0) == 0, message);
    ORVA_FUZZ_CHECK_SAYS(message.size() > start.size() && message[start.size()] >= '0' &&
                             message[start.size()] <= '9',
                         message);
}

// A localised text's every language reads as valid UTF-8.
void CheckTexts(const orva::dg::LocalisedText& text) {
    for (int language = -1; language < 7; ++language)
        ORVA_FUZZ_CHECK(orva::IsValidUtf8(text.For(language)));
}

} // namespace

// Where the layout reader says each entry's text lies, its bytes read as that text.
void CheckLayout(const std::string& text, bool hostTakesIt, orva::StringFileFault fault) {
    orva::StringResources lists;
    orva::StringFileLayout layout;
    std::string error;
    const bool read = orva::ReadStringFileLayout(text, "int.txt", lists, layout, error);
    // It takes what the host takes, and beyond that only texts too long.
    ORVA_FUZZ_CHECK(!hostTakesIt || (read && layout.tooLong.empty()));
    ORVA_FUZZ_CHECK(hostTakesIt || !read ||
                    (fault == orva::StringFileFault::TextTooLong && !layout.tooLong.empty()));
    if (!read)
        return;
    for (const orva::StringFileLayout::List& list : layout.lists)
        for (const auto& [entry, span] : list.entries) {
            std::vector<orva::TextLine> alone;
            orva::LineFault none;
            ORVA_FUZZ_CHECK(span.begin < span.end && span.end <= text.size());
            ORVA_FUZZ_CHECK(orva::ReadTextLines(text.substr(span.begin, span.end - span.begin), alone, none));
            ORVA_FUZZ_CHECK(alone.size() == 1 && alone[0].tokens.size() == 1 && alone[0].tokens[0].quoted);
            const GS::UniString* read = lists.Find(list.number, entry);
            ORVA_FUZZ_CHECK(read != nullptr && alone.size() == 1 && !alone[0].tokens.empty() &&
                            read->ToUTF8() == alone[0].tokens[0].text);
        }
}

int FuzzStringResources(const std::uint8_t* data, std::size_t size) {
    orva::StringResources lists;
    std::string error;
    orva::StringFileFault fault;
    const bool hostTakesIt = orva::ReadStringFile(Text(data, size), "int.txt", lists, error, fault);
    CheckLayout(Text(data, size), hostTakesIt, fault);
    if (!hostTakesIt) {
        CheckWhere(error, "int.txt:");
        return 0;
    }
    ORVA_FUZZ_CHECK(error.empty());
    for (short number : lists.ListNumbers()) {
        const orva::StringResources::List* list = lists.FindList(number);
        ORVA_FUZZ_CHECK(list != nullptr);
        if (list == nullptr)
            continue;
        for (const auto& [entry, text] : *list) {
            ORVA_FUZZ_CHECK(lists.Find(number, entry) == &text);
            ORVA_FUZZ_CHECK(orva::IsValidUtf8(text.ToUTF8()));
        }
    }
    return 0;
}

int FuzzDialogResources(const std::uint8_t* data, std::size_t size) {
    orva::dg::DialogResourceTable table;
    orva::dg::ResourceError error;
    if (!orva::dg::ParseDialogResources(Text(data, size), table, error)) {
        ORVA_FUZZ_CHECK(table.empty());
        ORVA_FUZZ_CHECK(static_cast<bool>(error) && error.line >= 0);
        error.file = "dialogs.txt";
        CheckWhere(orva::dg::DescribeResourceError(error), "dialogs.txt:");
        return 0;
    }
    for (const auto& [number, dialog] : table) {
        ORVA_FUZZ_CHECK(dialog.number == number);
        CheckTexts(dialog.title);
        for (const orva::dg::ItemResource& item : dialog.items) {
            ORVA_FUZZ_CHECK(dialog.FindItem(item.number) != nullptr);
            CheckTexts(item.text);
            ORVA_FUZZ_CHECK(item.limits.minimum <= item.limits.maximum);
            ORVA_FUZZ_CHECK(item.kind != orva::dg::ItemKind::Radio || item.group >= 1);
        }
        // Every window the resource makes: its number fields within their
        // ranges, its text fields within their lengths, at most one radio
        // button of a group chosen.
        for (int language = 0; language < 7; ++language) {
            orva::dg::Dialog::Opening opening;
            opening.language = language;
            const orva::dg::Dialog window(opening, dialog);
            std::map<short, int> chosen;
            for (const orva::dg::DialogItem& item : window.Items()) {
                const orva::dg::EditLimits& limits = item.field.Limits();
                if (orva::dg::IsEdit(item.kind) && limits.IsNumber())
                    ORVA_FUZZ_CHECK(item.field.Value() >= limits.minimum &&
                                    item.field.Value() <= limits.maximum);
                if (item.kind == orva::dg::ItemKind::Edit)
                    ORVA_FUZZ_CHECK(orva::dg::CharacterCount(item.text) <=
                                    static_cast<std::size_t>(limits.maxLength));
                if (item.kind == orva::dg::ItemKind::Radio && item.checked)
                    ORVA_FUZZ_CHECK(++chosen[item.group] == 1);
            }
        }
    }
    return 0;
}

int FuzzIconResources(const std::uint8_t* data, std::size_t size) {
    orva::dg::IconResourceTable table;
    orva::dg::ResourceError error;
    if (!orva::dg::ParseIconResources(Text(data, size), table, error)) {
        ORVA_FUZZ_CHECK(table.empty());
        ORVA_FUZZ_CHECK(static_cast<bool>(error));
        error.file = "icons.txt";
        CheckWhere(orva::dg::DescribeResourceError(error), "icons.txt:");
        return 0;
    }
    for (const auto& [number, icon] : table) {
        ORVA_FUZZ_CHECK(icon.number == number);
        ORVA_FUZZ_CHECK(orva::IsValidUtf8(icon.file));
        CheckTexts(icon.description);
    }
    return 0;
}

} // namespace OrvaFuzz
