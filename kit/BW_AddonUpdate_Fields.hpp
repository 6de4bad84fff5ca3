// The fields of one line of a versions file (or of a version string) read
// in place, as pieces of its units: the line's classification and the
// update rule without a string per field, so that a file of a hundred
// thousand lines costs no allocation per line. The list forms
// (BW_AddonUpdate_CheckVersionFormat, BW_AddonUpdate_IsSameProduct,
// BW_AddonUpdate_OffersUpdate) are these on a list's fields.
#pragma once

#include "BW_List.hpp"
#include "BW_String.hpp"

#include <vector>

// A run of units; no units is an empty field.
struct BW_AddonUpdate_Piece {
    const BW_Char* data;
    unsigned int length;
};

class BW_AddonUpdate_Fields {
public:
    // The fields SplitBySpaces gives of units[0..length), the units up to
    // the first zero one: runs of spaces and tabs separate them, a line that
    // begins (ends) with one gets an empty first (last) field.
    void Split(const BW_Char* units, unsigned int length);
    // The fields of a list (a field without data is empty).
    void Take(const BW_List<BW_String>& fields);
    // Only the first field, for a line whose other fields are not wanted:
    // the other fields are then missing.
    void SplitFirst(const BW_Char* units, unsigned int length);

    long Count() const { return static_cast<long>(pieces_.size()); }
    // Field i; empty when the line has no such field.
    BW_AddonUpdate_Piece operator[](long i) const {
        return i >= 0 && i < Count() ? pieces_[static_cast<std::size_t>(i)]
                                     : BW_AddonUpdate_Piece{nullptr, 0};
    }

private:
    std::vector<BW_AddonUpdate_Piece> pieces_;
};

// BW_String::Compare of two pieces, whole: units in order up to the first
// zero unit, a shorter text before a longer one that begins with it.
int BW_AddonUpdate_ComparePieces(BW_AddonUpdate_Piece a, BW_AddonUpdate_Piece b);

// BW_AddonUpdate_CheckVersionFormat's answer for the fields.
int BW_AddonUpdate_ClassifyFields(const BW_AddonUpdate_Fields& fields);
// BW_AddonUpdate_IsSameProduct and BW_AddonUpdate_OffersUpdate.
bool BW_AddonUpdate_SameProductFields(const BW_AddonUpdate_Fields& installed,
                                      const BW_AddonUpdate_Fields& line);
bool BW_AddonUpdate_OffersUpdateFields(const BW_AddonUpdate_Fields& installed,
                                       const BW_AddonUpdate_Fields& line);
