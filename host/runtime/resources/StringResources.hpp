// The string lists of one resource module, as the host serves them: list
// number -> entry number -> text.
#pragma once

#include "GSRoot.hpp"

#include <map>
#include <vector>

namespace orva {

// The seven lists of a family are its base plus the language index; the
// kit's bases are multiples of ten. -1 for a list that belongs to none.
int FamilyOf(short list);
int LanguageOf(short list);

class StringResources {
public:
    using List = std::map<int, GS::UniString>; // entry number (from 1) -> text

    // The text of one entry, or nullptr when the list or the entry is absent.
    const GS::UniString* Find(short listNumber, int entry) const;
    // A whole list, or nullptr.
    const List* FindList(short listNumber) const;
    // Every list number, ascending.
    std::vector<short> ListNumbers() const;
    bool IsEmpty() const { return lists_.empty(); }

    // Adds an empty list; false (nothing changed) when it exists already.
    bool AddList(short listNumber);
    // Adds an entry to an existing list; false (nothing changed) when the
    // list is absent or already has the entry.
    bool AddEntry(short listNumber, int entry, GS::UniString text);

private:
    std::map<short, List> lists_;
};

} // namespace orva
