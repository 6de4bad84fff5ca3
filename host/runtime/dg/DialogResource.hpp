// Dialog resources as an add-on's resource file defines them: the window's
// number, size and title, and its items with kind, geometry, fixed text and
// initial state.
#pragma once

#include "dg/EditField.hpp"
#include "dg/LocalisedText.hpp"

#include <map>
#include <vector>

namespace orva::dg {

enum class ItemKind {
    Button,
    Text,
    List,
    Icon,
    Separator,
    Edit,     // a text field: one line or several, with a maximum length
    IntEdit,  // a whole number in a range
    RealEdit, // a real number in a range, with its decimals
    CheckBox,
    Radio, // a radio button of a group: choosing one clears the others
    PopUp, // a list of choices, exactly one chosen
    GroupBox,
};

// Every kind, in the order of the enumeration.
inline constexpr ItemKind kItemKinds[] = {
    ItemKind::Button,    ItemKind::Text,  ItemKind::List,    ItemKind::Icon,
    ItemKind::Separator, ItemKind::Edit,  ItemKind::IntEdit, ItemKind::RealEdit,
    ItemKind::CheckBox,  ItemKind::Radio, ItemKind::PopUp,   ItemKind::GroupBox,
};

// Resource-file spelling of a kind ("button", "text", "list", "icon",
// "separator", "edit", "intedit", "realedit", "checkbox", "radio", "popup",
// "groupbox"); false for another word.
bool ItemKindFromWord(const std::string& word, ItemKind& kind);
// And back: the word of a kind.
const char* ItemKindWord(ItemKind kind);

// The kinds whose content the user types.
inline bool IsEdit(ItemKind kind) {
    return kind == ItemKind::Edit || kind == ItemKind::IntEdit || kind == ItemKind::RealEdit;
}

struct Rect {
    short x = 0;
    short y = 0;
    short width = 0;
    short height = 0;

    bool Contains(const Rect& other) const {
        return other.x >= x && other.y >= y && other.x + other.width <= x + width &&
               other.y + other.height <= y + height;
    }
};

struct ItemResource {
    short number = 0;
    ItemKind kind = ItemKind::Text;
    Rect rect;
    LocalisedText text;
    bool hidden = false;
    bool disabled = false;
    short icon = 0;       // icon resource of an icon item
    EditLimits limits;    // of an edit item
    bool checked = false; // a check box's or radio button's first state
    short group = 0;      // a radio button's group, from 1
};

struct DialogResource {
    short number = 0;
    int line = 0; // of its "dialog" statement in the file
    short width = 0;
    short height = 0;
    LocalisedText title;
    std::vector<ItemResource> items; // in the order of the file

    const ItemResource* FindItem(short number) const;
};

using DialogResourceTable = std::map<short, DialogResource>;

} // namespace orva::dg
