// Dialog resources as an add-on's resource file defines them: the window's
// number, size and title, and its items with kind, geometry, fixed text and
// initial state.
#pragma once

#include "dg/LocalisedText.hpp"

#include <map>
#include <vector>

namespace orva::dg {

enum class ItemKind { Button, Text, List, Icon, Separator };

// Resource-file spelling of a kind ("button", "text", "list", "icon",
// "separator"); false for another word.
bool ItemKindFromWord(const std::string& word, ItemKind& kind);

struct Rect {
    short x = 0;
    short y = 0;
    short width = 0;
    short height = 0;
};

struct ItemResource {
    short number = 0;
    ItemKind kind = ItemKind::Text;
    Rect rect;
    LocalisedText text;
    bool hidden = false;
    bool disabled = false;
    short icon = 0; // icon resource of an icon item
};

struct DialogResource {
    short number = 0;
    short width = 0;
    short height = 0;
    LocalisedText title;
    std::vector<ItemResource> items; // in the order of the file

    const ItemResource* FindItem(short number) const;
};

using DialogResourceTable = std::map<short, DialogResource>;

} // namespace orva::dg
