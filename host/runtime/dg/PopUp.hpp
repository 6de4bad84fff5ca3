// The rows of a pop-up item: texts numbered from 1, exactly one of them
// chosen while there are any. The first row inserted is chosen; when the
// chosen row is deleted the one before it is (the first, when it was the
// first).
#pragma once

#include "GSRoot.hpp"

#include <vector>

namespace orva::dg {

class PopUp {
public:
    short RowCount() const { return static_cast<short>(rows_.size()); }
    bool HasRow(short row) const { return row >= 1 && row <= RowCount(); }
    // row from 1; callers check it with HasRow.
    const GS::UniString& Row(short row) const { return rows_[static_cast<std::size_t>(row - 1)]; }
    // 0 only while there are no rows.
    short Chosen() const { return chosen_; }

    // Each answers whether the pop-up changed; bad arguments change nothing.
    bool InsertRow(short position); // DG_POPUP_BOTTOM: after the last
    bool DeleteRow(short row);      // DG_ALL_ITEMS: every row
    bool SetRowText(short row, const GS::UniString& text);
    bool Choose(short row);

private:
    std::vector<GS::UniString> rows_;
    short chosen_ = 0;
};

} // namespace orva::dg
