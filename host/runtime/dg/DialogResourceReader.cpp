/*
 * Turns the text of a dialogs file into a table of dialogs in one pass over its lines. The parser
 * keeps two cursors, the dialog and the item read last, and picks a reader for each line by its
 * first word. Order therefore carries meaning: a title or an item needs a dialog above it, and a
 * text needs an item. The readers fill a local object and store it once its whole line has passed,
 * and the first failing statement ends the pass.
 */
#include "dg/DialogResourceReader.hpp"

#include "dg/ResourceSyntax.hpp"

#include <algorithm>

namespace orva::dg {

namespace {

// ReadDialog and ReadItem put their form into a WrongArguments error; the title and text forms are
// handed to ReadLocalisedStatement.
const char kDialogUsage[] = "dialog NUMBER WIDTH HEIGHT";
const char kTitleUsage[] = "title [LANGUAGE] \"text\"";
const char kItemUsage[] = "item NUMBER KIND X Y WIDTH HEIGHT [hidden] [disabled] [icon NUMBER]";
const char kTextUsage[] = "text [LANGUAGE] \"text\"";

// Numbers, kinds and options must be bare words, so a line such as dialog "5" 200 100 is refused
// even though its token count is right.
bool AllWords(const TextLine& line) {
    return std::none_of(line.tokens.begin(), line.tokens.end(), [](const TextToken& t) { return t.quoted; });
}

bool ReadDialog(const TextLine& line, DialogResourceTable& table, DialogResource*& current,
                ResourceError& error) {
    if (line.tokens.size() != 4 || !AllWords(line)) {
        error = ResourceError{line.number, ResourceError::Kind::WrongArguments, kDialogUsage};
        return false;
    }
    // Built locally so that a bad width or height leaves neither an entry in the table nor a moved
    // cursor.
    DialogResource dialog;
    if (!ReadResourceNumber(line, 1, 1, 32767, dialog.number, error) ||
        !ReadResourceNumber(line, 2, 1, 32767, dialog.width, error) ||
        !ReadResourceNumber(line, 3, 1, 32767, dialog.height, error))
        return false;
    // Must come before emplace, which would keep the earlier dialog and return it, so the lines
    // that follow would be added to that one.
    if (table.count(dialog.number) != 0) {
        error = ResourceError{line.number, ResourceError::Kind::DuplicateResource, line.tokens[1].text};
        return false;
    }
    // The cursor may point into the table because a std::map does not move its elements when later
    // dialogs are inserted.
    current = &table.emplace(dialog.number, std::move(dialog)).first->second;
    return true;
}

bool ReadItem(const TextLine& line, DialogResource& dialog, ResourceError& error) {
    const auto& t = line.tokens;
    // Seven tokens are the keyword and the six required values; anything from index 7 on is an
    // option.
    if (t.size() < 7 || !AllWords(line)) {
        error = ResourceError{line.number, ResourceError::Kind::WrongArguments, kItemUsage};
        return false;
    }
    ItemResource item;
    if (!ReadResourceNumber(line, 1, 1, 32767, item.number, error))
        return false;
    // Item numbers need to be unique within their own dialog, since FindItem identifies an item by
    // number alone; two dialogs may both have an item 1.
    if (dialog.FindItem(item.number) != nullptr) {
        error = ResourceError{line.number, ResourceError::Kind::DuplicateItem, t[1].text};
        return false;
    }
    if (!ItemKindFromWord(t[2].text, item.kind)) {
        error = ResourceError{line.number, ResourceError::Kind::UnknownKind, t[2].text};
        return false;
    }
    // Unlike a dialog's size, an item's position and size may be 0.
    if (!ReadResourceNumber(line, 3, 0, 32767, item.rect.x, error) ||
        !ReadResourceNumber(line, 4, 0, 32767, item.rect.y, error) ||
        !ReadResourceNumber(line, 5, 0, 32767, item.rect.width, error) ||
        !ReadResourceNumber(line, 6, 0, 32767, item.rect.height, error))
        return false;
    // Options come in any order. For "item 3 icon 10 10 32 32 hidden icon 128", index 7 sets
    // hidden, index 8 is the word icon, and the step to 9 reads 128, so the loop ends at 10.
    for (std::size_t i = 7; i < t.size(); ++i) {
        if (t[i].text == "hidden") {
            item.hidden = true;
        } else if (t[i].text == "disabled") {
            item.disabled = true;
        } else if (t[i].text == "icon") {
            if (!ReadResourceNumber(line, ++i, 1, 32767, item.icon, error))
                return false;
        } else {
            error = ResourceError{line.number, ResourceError::Kind::UnknownOption, t[i].text};
            return false;
        }
    }
    // Icon numbers start at 1, so 0 still means that no icon option was given. The test waits
    // until all options are read because the option may stand anywhere among them.
    if (item.kind == ItemKind::Icon && item.icon == 0) {
        error = ResourceError{line.number, ResourceError::Kind::MissingIcon, t[1].text};
        return false;
    }
    dialog.items.push_back(std::move(item));
    return true;
}

} // namespace

// The match is exact and case-sensitive, and kind keeps its old value when no word fits.
bool ItemKindFromWord(const std::string& word, ItemKind& kind) {
    static const std::pair<const char*, ItemKind> kinds[] = {{"button", ItemKind::Button},
                                                             {"text", ItemKind::Text},
                                                             {"list", ItemKind::List},
                                                             {"icon", ItemKind::Icon},
                                                             {"separator", ItemKind::Separator}};
    for (const auto& [name, value] : kinds)
        if (word == name) {
            kind = value;
            return true;
        }
    return false;
}

// A linear search in file order; the pointer is good until items is next changed.
const ItemResource* DialogResource::FindItem(short itemNumber) const {
    for (const auto& item : items)
        if (item.number == itemNumber)
            return &item;
    return nullptr;
}

bool ParseDialogResources(const std::string& utf8, DialogResourceTable& table, ResourceError& error) {
    table.clear();
    error = ResourceError{};
    std::vector<TextLine> lines;
    if (!SplitResourceLines(utf8, lines, error))
        return false;
    // Both cursors are null until their statement has been read, which is how a misplaced title,
    // item or text is recognised.
    DialogResource* dialog = nullptr;
    ItemResource* item = nullptr;
    for (const TextLine& line : lines) {
        // Relies on SplitResourceLines delivering lines with at least one token.
        const TextToken& word = line.tokens[0];
        bool ok = true;
        // A quoted first word is not a keyword, even when its text reads dialog or item.
        if (word.quoted) {
            error = ResourceError{line.number, ResourceError::Kind::UnknownStatement, word.text};
            ok = false;
        } else if (word.text == "dialog") {
            ok = ReadDialog(line, table, dialog, error);
            // A new dialog has no items yet; without this reset a text line right after it would
            // go to the last item of the dialog before.
            item = nullptr;
        } else if (word.text == "title" || word.text == "item") {
            if (dialog == nullptr) {
                error = ResourceError{line.number, ResourceError::Kind::OutsideResource, word.text};
                ok = false;
            } else if (word.text == "title") {
                ok = ReadLocalisedStatement(line, kTitleUsage, dialog->title, error);
            } else {
                ok = ReadItem(line, *dialog, error);
                // Taken afresh after each item because push_back may move the vector's elements
                // and leave the earlier pointer dangling.
                item = ok ? &dialog->items.back() : nullptr;
            }
        } else if (word.text == "text") {
            if (item == nullptr) {
                error = ResourceError{line.number, ResourceError::Kind::OutsideItem, word.text};
                ok = false;
            } else {
                ok = ReadLocalisedStatement(line, kTextUsage, item->text, error);
            }
        } else {
            error = ResourceError{line.number, ResourceError::Kind::UnknownStatement, word.text};
            ok = false;
        }
        if (!ok) {
            table.clear();
            return false;
        }
    }
    return true;
}

} // namespace orva::dg
