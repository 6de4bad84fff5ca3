/*
 * Keeps chosen_ pointing at a valid row through every insertion and deletion, without the caller
 * having to choose again.
 */
#include "dg/PopUp.hpp"

#include "DG.hpp"

namespace orva::dg {

bool PopUp::InsertRow(short position) {
    if (rows_.size() >= 32767)
        return false;
    if (position == DG_POPUP_BOTTOM)
        position = static_cast<short>(RowCount() + 1);
    if (position < 1 || position > RowCount() + 1)
        return false;
    rows_.insert(rows_.begin() + (position - 1), GS::UniString());
    // From 0 the first row becomes chosen as 1. With row 2 chosen, inserting at 1 makes it 3.
    if (chosen_ == 0 || chosen_ >= position)
        ++chosen_;
    return true;
}

bool PopUp::DeleteRow(short row) {
    if (row == DG_ALL_ITEMS) {
        if (rows_.empty())
            return false;
        rows_.clear();
        chosen_ = 0;
        return true;
    }
    if (!HasRow(row))
        return false;
    rows_.erase(rows_.begin() + (row - 1));
    // With row 3 chosen, deleting it chooses 2. Deleting a chosen row 1 keeps 1, now the following
    // row.
    if (chosen_ > row || (chosen_ == row && row > 1))
        --chosen_;
    if (rows_.empty())
        chosen_ = 0;
    return true;
}

bool PopUp::SetRowText(short row, const GS::UniString& text) {
    if (!HasRow(row) || Row(row) == text)
        return false;
    rows_[static_cast<std::size_t>(row - 1)] = text;
    return true;
}

bool PopUp::Choose(short row) {
    if (!HasRow(row) || row == chosen_)
        return false;
    chosen_ = row;
    return true;
}

} // namespace orva::dg
