/*
 * Builds the table of dialogs in one pass over the lines that SplitResourceLines yields.
 * ParseDialogResources looks at the first word of a line and hands the line to the reader of that
 * statement, while two pointers remember the dialog and the item that later lines refer to. Each
 * reader checks its line from left to right, and at the first problem fills in the shared error
 * and returns false, which ends the parse and empties the table. Item kinds decide which options
 * and texts are accepted, and one table of words serves both directions of the kind spelling.
 */
#include "dg/DialogResourceReader.hpp"

#include "dg/ResourceSyntax.hpp"

#include <algorithm>

namespace orva::dg {

namespace {

// These forms go into a WrongArguments error as the expected syntax, so they have to follow the
// token positions that the readers below use.
const char kDialogUsage[] = "dialog NUMBER WIDTH HEIGHT";
const char kTitleUsage[] = "title [LANGUAGE] \"text\"";
const char kItemUsage[] =
    "item NUMBER KIND X Y WIDTH HEIGHT [hidden] [disabled] [icon N] [maxlength N] [multiline] [min N] "
    "[max N] [decimals N] [checked] [group N]";
const char kTextUsage[] = "text [LANGUAGE] \"text\"";

// True when no token stands in quotes, the statement's own word included.
bool AllWords(const TextLine& line) {
    return std::none_of(line.tokens.begin(), line.tokens.end(), [](const TextToken& t) { return t.quoted; });
}

// Sets current only on success; a failed line leaves the table and the pointer as they were.
bool ReadDialog(const TextLine& line, DialogResourceTable& table, DialogResource*& current,
                ResourceError& error) {
    // The count includes the word "dialog" itself, so the three numbers are tokens 1 to 3.
    if (line.tokens.size() != 4 || !AllWords(line)) {
        error = ResourceError{line.number, ResourceError::Kind::WrongArguments, kDialogUsage};
        return false;
    }
    DialogResource dialog;
    dialog.line = line.number;
    if (!ReadResourceNumber(line, 1, 1, 32767, dialog.number, error) ||
        !ReadResourceNumber(line, 2, 1, 32767, dialog.width, error) ||
        !ReadResourceNumber(line, 3, 1, 32767, dialog.height, error))
        return false;
    // Has to come before emplace, which would keep the existing entry and return it, so that the
    // new statement's items would land in the earlier dialog.
    if (table.count(dialog.number) != 0) {
        error = ResourceError{line.number, ResourceError::Kind::DuplicateResource, line.tokens[1].text};
        return false;
    }
    // A std::map does not move its nodes, so this pointer stays good while further dialogs are
    // added.
    current = &table.emplace(dialog.number, std::move(dialog)).first->second;
    return true;
}

// Which options a kind takes beyond hidden and disabled.
bool TakesOption(ItemKind kind, const std::string& option) {
    // An icon's number has always been read for any of the first kinds (and
    // used by icon items alone); files that give one elsewhere stay good.
    if (option == "icon")
        return kind == ItemKind::Button || kind == ItemKind::Text || kind == ItemKind::List ||
               kind == ItemKind::Icon || kind == ItemKind::Separator;
    if (option == "maxlength" || option == "multiline")
        return kind == ItemKind::Edit;
    if (option == "min" || option == "max")
        return kind == ItemKind::IntEdit || kind == ItemKind::RealEdit;
    if (option == "decimals")
        return kind == ItemKind::RealEdit;
    if (option == "checked")
        return kind == ItemKind::CheckBox || kind == ItemKind::Radio;
    if (option == "group")
        return kind == ItemKind::Radio;
    // Reached by hidden and disabled, but also by a word that is no option at all, which is why
    // ReadItem asks IsKnownOption first.
    return true;
}

// Kept apart from TakesOption so that a misspelt option and a real option on the wrong kind give
// different errors. A new option needs an entry here, a rule in TakesOption and a branch in
// ReadItem.
bool IsKnownOption(const std::string& word) {
    for (const char* option : {"hidden", "disabled", "icon", "maxlength", "multiline", "min", "max",
                               "decimals", "checked", "group"})
        if (word == option)
            return true;
    return false;
}

// A range's end: a whole number of 32 bits for an integer field, a decimal
// of at most the field's decimals and at most 10^15 for a real one.
bool ReadEnd(const TextLine& line, std::size_t index, const EditLimits& limits, double& value,
             ResourceError& error) {
    const TextToken& token = line.tokens[index];
    bool ok = false;
    if (limits.kind == EditLimits::Kind::Integer) {
        long whole = 0;
        ok = ParseTextInteger(token, -2147483648L, 2147483647L, whole);
        // Exact, since a double holds any 32-bit integer without rounding.
        value = static_cast<double>(whole);
    } else {
        // Surplus decimals are refused, not rounded: with decimals 2, "1.25" is read and "1.255"
        // is a BadNumber.
        ok = ReadResourceDecimal(token.text, limits.decimals, value) && value >= -EditLimits::kLargestReal &&
             value <= EditLimits::kLargestReal;
    }
    if (!ok)
        error = ResourceError{line.number, ResourceError::Kind::BadNumber, token.text};
    return ok;
}

// Fills a local item and appends it only after the last check, so a refused line adds nothing to
// the dialog.
bool ReadItem(const TextLine& line, DialogResource& dialog, ResourceError& error) {
    const auto& t = line.tokens;
    // Seven tokens are the word "item", the number, the kind and the four geometry values; options
    // start at token 7.
    if (t.size() < 7 || !AllWords(line)) {
        error = ResourceError{line.number, ResourceError::Kind::WrongArguments, kItemUsage};
        return false;
    }
    ItemResource item;
    if (!ReadResourceNumber(line, 1, 1, 32767, item.number, error))
        return false;
    // Numbers are unique within one dialog only; another dialog may use the same ones.
    if (dialog.FindItem(item.number) != nullptr) {
        error = ResourceError{line.number, ResourceError::Kind::DuplicateItem, t[1].text};
        return false;
    }
    if (!ItemKindFromWord(t[2].text, item.kind)) {
        error = ResourceError{line.number, ResourceError::Kind::UnknownKind, t[2].text};
        return false;
    }
    // Unlike the item's number, position and size may be 0.
    if (!ReadResourceNumber(line, 3, 0, 32767, item.rect.x, error) ||
        !ReadResourceNumber(line, 4, 0, 32767, item.rect.y, error) ||
        !ReadResourceNumber(line, 5, 0, 32767, item.rect.width, error) ||
        !ReadResourceNumber(line, 6, 0, 32767, item.rect.height, error))
        return false;
    // The kind's defaults go in before the options, so an option given on the line replaces its
    // default.
    item.limits = EditLimits::For(item.kind == ItemKind::IntEdit    ? EditLimits::Kind::Integer
                                  : item.kind == ItemKind::RealEdit ? EditLimits::Kind::Real
                                                                    : EditLimits::Kind::Text);
    // The ends of a range are read once the decimals are known, wherever
    // they stand.
    std::size_t minimumAt = 0;
    // Index 0 is the statement word, so 0 can stand for "not given".
    std::size_t maximumAt = 0;
    // At the top of each round i is on an option word; an option with a number steps i onto that
    // number, and the loop then moves past it. When an option is repeated, the last one wins.
    for (std::size_t i = 7; i < t.size(); ++i) {
        const std::string& option = t[i].text;
        if (!IsKnownOption(option)) {
            error = ResourceError{line.number, ResourceError::Kind::UnknownOption, option};
            return false;
        }
        if (!TakesOption(item.kind, option)) {
            error = ResourceError{line.number, ResourceError::Kind::OptionNotForKind, option};
            error.other = ItemKindWord(item.kind);
            return false;
        }
        short number = 0;
        const bool takesNumber = option == "icon" || option == "maxlength" || option == "decimals" ||
                                 option == "group" || option == "min" || option == "max";
        // Guards every ++i below: without it, a line ending in "min" would leave an index past the
        // last token. The error text is empty because there is no token to quote.
        if (takesNumber && i + 1 >= t.size()) {
            error = ResourceError{line.number, ResourceError::Kind::BadNumber, std::string()};
            return false;
        }
        if (option == "hidden") {
            item.hidden = true;
        } else if (option == "disabled") {
            item.disabled = true;
        } else if (option == "multiline") {
            item.limits.multiline = true;
        } else if (option == "checked") {
            item.checked = true;
        } else if (option == "min") {
            minimumAt = ++i;
        } else if (option == "max") {
            maximumAt = ++i;
        } else if (option == "icon") {
            if (!ReadResourceNumber(line, ++i, 1, 32767, item.icon, error))
                return false;
        } else if (option == "maxlength") {
            // Read through a short because the reader fills shorts while the limit is an int;
            // 32767, the largest length, still fits.
            if (!ReadResourceNumber(line, ++i, 1, EditLimits::kLongestMaxLength, number, error))
                return false;
            item.limits.maxLength = number;
        } else if (option == "decimals") {
            if (!ReadResourceNumber(line, ++i, 0, EditLimits::kMostDecimals, number, error))
                return false;
            item.limits.decimals = number;
        } else if (option == "group") {
            if (!ReadResourceNumber(line, ++i, 1, 32767, item.group, error))
                return false;
        }
    }
    // By now the decimals are final. In "realedit ... min 0.125 decimals 3" the end is accepted
    // although it stands first; read on the spot, against the default of 2 decimals, it would be
    // refused.
    if ((minimumAt != 0 && !ReadEnd(line, minimumAt, item.limits, item.limits.minimum, error)) ||
        (maximumAt != 0 && !ReadEnd(line, maximumAt, item.limits, item.limits.maximum, error)))
        return false;
    // Equal ends pass, and so do kinds without a range, whose ends are both 0. With "min 10 max 5"
    // the error carries "10" and, as the other value, "5".
    if (item.limits.minimum > item.limits.maximum) {
        error = ResourceError{line.number, ResourceError::Kind::BadRange,
                              minimumAt != 0 ? t[minimumAt].text : std::string()};
        error.other = maximumAt != 0 ? t[maximumAt].text : std::string();
        return false;
    }
    // The option accepts numbers from 1, so 0 means that no icon was given; the same holds for a
    // radio button's group below.
    if (item.kind == ItemKind::Icon && item.icon == 0) {
        error = ResourceError{line.number, ResourceError::Kind::MissingIcon, t[1].text};
        return false;
    }
    if (item.kind == ItemKind::Radio && item.group == 0) {
        error = ResourceError{line.number, ResourceError::Kind::MissingGroup, t[1].text};
        return false;
    }
    // Comparing with the earlier items is enough, as each later radio button makes the same check
    // when its own line is read. The error names the group and the button already checked.
    if (item.kind == ItemKind::Radio && item.checked)
        for (const ItemResource& other : dialog.items)
            if (other.kind == ItemKind::Radio && other.group == item.group && other.checked) {
                error =
                    ResourceError{line.number, ResourceError::Kind::TwoChosen, std::to_string(item.group)};
                error.other = std::to_string(other.number);
                return false;
            }
    // May reallocate the vector and so invalidate pointers to earlier items; ParseDialogResources
    // takes a fresh one after each item.
    dialog.items.push_back(std::move(item));
    return true;
}

// Kinds whose resource line takes no fixed text: a number field shows its
// number, a pop-up its rows.
bool TakesText(ItemKind kind) {
    return kind != ItemKind::IntEdit && kind != ItemKind::RealEdit && kind != ItemKind::PopUp;
}

// Searched by word and by kind, so each word and each kind may appear once. The words are
// literals, which keeps the pointers from ItemKindWord valid for the whole run.
const std::pair<const char*, ItemKind> kKindWords[] = {
    {"button", ItemKind::Button},   {"text", ItemKind::Text},           {"list", ItemKind::List},
    {"icon", ItemKind::Icon},       {"separator", ItemKind::Separator}, {"edit", ItemKind::Edit},
    {"intedit", ItemKind::IntEdit}, {"realedit", ItemKind::RealEdit},   {"checkbox", ItemKind::CheckBox},
    {"radio", ItemKind::Radio},     {"popup", ItemKind::PopUp},         {"groupbox", ItemKind::GroupBox},
};

} // namespace

// Leaves kind untouched when the word is unknown.
bool ItemKindFromWord(const std::string& word, ItemKind& kind) {
    for (const auto& [name, value] : kKindWords)
        if (word == name) {
            kind = value;
            return true;
        }
    return false;
}

// Falls through to "" only for a kind without a row in kKindWords; all present kinds have one.
const char* ItemKindWord(ItemKind kind) {
    for (const auto& [name, value] : kKindWords)
        if (kind == value)
            return name;
    return "";
}

// Searches in file order. The result points into items and holds only until that vector changes;
// nullptr means no such item.
const ItemResource* DialogResource::FindItem(short itemNumber) const {
    for (const auto& item : items)
        if (item.number == itemNumber)
            return &item;
    return nullptr;
}

// Works as a small state machine: dialog and item are null until a statement of that sort has been
// read, and a line that needs one before then is an error. Without any lines, the result is true
// with an empty table.
bool ParseDialogResources(const std::string& utf8, DialogResourceTable& table, ResourceError& error) {
    table.clear();
    error = ResourceError{};
    std::vector<TextLine> lines;
    if (!SplitResourceLines(utf8, lines, error))
        return false;
    DialogResource* dialog = nullptr;
    ItemResource* item = nullptr;
    for (const TextLine& line : lines) {
        const TextToken& word = line.tokens[0];
        bool ok = true;
        // A quoted first token is no statement, even if it spells "dialog".
        if (word.quoted) {
            error = ResourceError{line.number, ResourceError::Kind::UnknownStatement, word.text};
            ok = false;
        } else if (word.text == "dialog") {
            ok = ReadDialog(line, table, dialog, error);
            // Without this reset, a text line right after a new dialog would change the last item
            // of the dialog before it. A title line does not reset it, so in the order item,
            // title, text, the text still goes to that item.
            item = nullptr;
        } else if (word.text == "title" || word.text == "item") {
            if (dialog == nullptr) {
                error = ResourceError{line.number, ResourceError::Kind::OutsideResource, word.text};
                ok = false;
            } else if (word.text == "title") {
                ok = ReadLocalisedStatement(line, kTitleUsage, dialog->title, error);
            } else {
                ok = ReadItem(line, *dialog, error);
                // Taken anew each time because the append may have moved the items.
                item = ok ? &dialog->items.back() : nullptr;
            }
        } else if (word.text == "text") {
            if (item == nullptr) {
                error = ResourceError{line.number, ResourceError::Kind::OutsideItem, word.text};
                ok = false;
            } else if (!TakesText(item->kind)) {
                error = ResourceError{line.number, ResourceError::Kind::OptionNotForKind, word.text};
                error.other = ItemKindWord(item->kind);
                ok = false;
            } else {
                ok = ReadLocalisedStatement(line, kTextUsage, item->text, error);
            }
        } else {
            error = ResourceError{line.number, ResourceError::Kind::UnknownStatement, word.text};
            ok = false;
        }
        // The first error ends the parse; clearing the table also drops the dialogs that were read
        // completely, while error keeps its details.
        if (!ok) {
            table.clear();
            return false;
        }
    }
    return true;
}

} // namespace orva::dg
