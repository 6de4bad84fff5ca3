/*
 * Holds the rows as a grid in which each row has one cell per tab field: SetFieldCount resizes
 * both together and InsertRow builds new rows to the same width. Rows and fields count from 1, so
 * each vector access subtracts 1. selected_ is a row number too, 0 when nothing is selected, and
 * it follows its row through insertions and deletions.
 */
#include "dg/ListBox.hpp"

namespace orva::dg {

// One field from the start; SetFieldCount refuses less than 1, so the list keeps at least one.
ListBox::ListBox() : fields_(1) {}

bool ListBox::HasCell(short row, short field) const {
    return row >= 1 && row <= RowCount() && field >= 1 && field <= FieldCount();
}

const ListCell& ListBox::Cell(short row, short field) const {
    return rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(field - 1)];
}

bool ListBox::SetFieldCount(short count) {
    if (count < 1 || count > kMaxFields || count == FieldCount())
        return false;
    // Shrinking discards the cells of the removed fields. Growing adds unplaced fields and empty
    // cells.
    fields_.resize(static_cast<std::size_t>(count));
    for (auto& row : rows_)
        row.resize(static_cast<std::size_t>(count));
    return true;
}

bool ListBox::SetFieldData(short field, short begin, short end, short justification) {
    if (field < 1 || field > FieldCount() || begin < 0 || end <= begin || justification < DG_IS_LEFT ||
        justification > DG_IS_RIGHT)
        return false;
    fields_[static_cast<std::size_t>(field - 1)] = TabField{begin, end, justification, true};
    return true;
}

bool ListBox::SetRowHeight(short height) {
    if (height <= 0 || height == rowHeight_)
        return false;
    rowHeight_ = height;
    return true;
}

bool ListBox::SetDrawing(bool on) {
    if (drawing_ == on)
        return false;
    drawing_ = on;
    return true;
}

bool ListBox::InsertRow(short position) {
    // 32767 is the largest short, so RowCount and every row number still fit after the insertion.
    if (rows_.size() >= 32767)
        return false;
    if (position == DG_LIST_BOTTOM)
        position = static_cast<short>(RowCount() + 1);
    if (position < 1 || position > RowCount() + 1)
        return false;
    rows_.insert(rows_.begin() + (position - 1), std::vector<ListCell>(fields_.size()));
    // Keeps the same row selected: with row 3 selected, inserting at 2 or 3 makes it 4, while
    // inserting at 4 leaves it 3.
    if (selected_ >= position)
        ++selected_;
    return true;
}

bool ListBox::DeleteRow(short row) {
    if (row == DG_ALL_ITEMS) {
        if (rows_.empty())
            return false;
        rows_.clear();
        selected_ = 0;
        return true;
    }
    if (row < 1 || row > RowCount())
        return false;
    rows_.erase(rows_.begin() + (row - 1));
    // Deleting the selected row selects no other. With row 5 selected, deleting row 2 makes it 4.
    if (selected_ == row)
        selected_ = 0;
    else if (selected_ > row)
        --selected_;
    return true;
}

bool ListBox::Select(short row) {
    if (row < 1 || row > RowCount() || row == selected_)
        return false;
    selected_ = row;
    return true;
}

bool ListBox::Deselect(short row) {
    // Naming a row that is not the selected one changes nothing.
    if (selected_ == 0 || (row != DG_ALL_ITEMS && row != selected_))
        return false;
    selected_ = 0;
    return true;
}

bool ListBox::SetCellText(short row, short field, const GS::UniString& text) {
    if (!HasCell(row, field) || Cell(row, field).text == text)
        return false;
    rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(field - 1)].text = text;
    return true;
}

bool ListBox::SetCellIcon(short row, short field, const DG::Icon& icon) {
    if (!HasCell(row, field))
        return false;
    ListCell& cell = rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(field - 1)];
    // Two icons count as equal when both module and resource number match.
    if (cell.icon.GetResModule() == icon.GetResModule() && cell.icon.GetResourceId() == icon.GetResourceId())
        return false;
    cell.icon = icon;
    return true;
}

} // namespace orva::dg
