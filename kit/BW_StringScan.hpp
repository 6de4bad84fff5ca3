// The kit's scan for a unit in a run of UTF-16 units, shared by search,
// replacement and splitting. It reads the units once, front to back.
#pragma once

#include "BW_String.hpp"

// The first index in [from, end) whose unit is unit or zero (a zero unit
// ends the text for the operations that walk it); end when there is none.
unsigned int BW_StringScan_FindUnitOrZero(const BW_Char* units, unsigned int from, unsigned int end,
                                          BW_Char unit);
// The same for either of two units.
unsigned int BW_StringScan_FindEitherOrZero(const BW_Char* units, unsigned int from, unsigned int end,
                                            BW_Char a, BW_Char b);
