// The state of a single-column list item: its tab fields, rows with their
// texts and icons, the selected row and whether drawing is on.
#pragma once

#include "DG.hpp"

#include <vector>

namespace orva::dg {

// A field's place in the row, from the list's left edge. A field the
// add-on never placed (DGListSetTabFieldData) has none: the list's only
// field then spans the list, as the host's lists show it.
struct TabField {
    short begin = 0;
    short end = 0;
    short justification = DG_IS_LEFT;
    bool placed = false;
};

struct ListCell {
    GS::UniString text;
    DG::Icon icon;
};

class ListBox {
public:
    static constexpr short kMaxFields = 32;

    ListBox();

    short FieldCount() const { return static_cast<short>(fields_.size()); }
    const TabField& Field(short field) const { return fields_[static_cast<std::size_t>(field - 1)]; }
    short RowCount() const { return static_cast<short>(rows_.size()); }
    // row and field from 1; callers check the range with HasCell.
    const ListCell& Cell(short row, short field) const;
    bool HasCell(short row, short field) const;
    short Selected() const { return selected_; }
    short RowHeight() const { return rowHeight_; }
    bool Drawing() const { return drawing_; }

    // Each returns whether the state changed; bad arguments change nothing.
    bool SetFieldCount(short count);
    bool SetFieldData(short field, short begin, short end, short justification);
    bool SetRowHeight(short height);
    bool SetDrawing(bool on);
    bool InsertRow(short position);
    bool DeleteRow(short row); // DG_ALL_ITEMS: every row
    bool Select(short row);
    bool Deselect(short row); // DG_ALL_ITEMS: whatever is selected
    bool SetCellText(short row, short field, const GS::UniString& text);
    bool SetCellIcon(short row, short field, const DG::Icon& icon);

private:
    std::vector<TabField> fields_;
    std::vector<std::vector<ListCell>> rows_;
    short selected_ = 0;
    short rowHeight_ = 0;
    bool drawing_ = true;
};

} // namespace orva::dg
