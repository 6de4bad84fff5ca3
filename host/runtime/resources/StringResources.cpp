/*
 * Stores texts in nested ordered maps; lookups go through FindList, and an entry is taken only
 * once its list has been added.
 */
#include "resources/StringResources.hpp"

#include "resources/HostLanguage.hpp"

#include <utility>

namespace orva {

int FamilyOf(short list) {
    // List 123 gives 120, while a last digit of kLanguageCount or more gives -1. The sign is
    // tested first because the remainder of a negative number is zero or negative and would pass
    // the digit test.
    return list > 0 && list % 10 < kLanguageCount ? list - list % 10 : -1;
}

int LanguageOf(short list) {
    return FamilyOf(list) < 0 ? -1 : list % 10;
}

const GS::UniString* StringResources::Find(short listNumber, int entry) const {
    const List* list = FindList(listNumber);
    if (list == nullptr)
        return nullptr;
    const auto found = list->find(entry);
    return found == list->end() ? nullptr : &found->second;
}

const StringResources::List* StringResources::FindList(short listNumber) const {
    const auto found = lists_.find(listNumber);
    return found == lists_.end() ? nullptr : &found->second;
}

std::vector<short> StringResources::ListNumbers() const {
    std::vector<short> numbers;
    numbers.reserve(lists_.size());
    // The map is ordered by key, which is what makes the numbers ascend.
    for (const auto& list : lists_)
        numbers.push_back(list.first);
    return numbers;
}

bool StringResources::AddList(short listNumber) {
    return lists_.emplace(listNumber, List{}).second;
}

bool StringResources::AddEntry(short listNumber, int entry, GS::UniString text) {
    const auto list = lists_.find(listNumber);
    if (list == lists_.end())
        return false;
    return list->second.emplace(entry, std::move(text)).second;
}

} // namespace orva
