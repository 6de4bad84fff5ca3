// The string, dialog and icon resource readers on any file text: a refused
// file gives one line that names it and its line and leaves nothing half
// read; an accepted one holds only well-formed UTF-8 texts, and the resources
// it holds are found under their numbers.
#include "FuzzCheck.hpp"
#include "FuzzTargets.hpp"
#include "dg/DialogResourceReader.hpp"
#include "dg/IconResourceReader.hpp"
#include "resources/LineReader.hpp"
#include "resources/ResourceReader.hpp"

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

int FuzzStringResources(const std::uint8_t* data, std::size_t size) {
    orva::StringResources lists;
    std::string error;
    if (!orva::ReadStringFile(Text(data, size), "int.txt", lists, error)) {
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
