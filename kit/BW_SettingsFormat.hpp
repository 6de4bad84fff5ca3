// The stored form of a settings store. Each record is "$", the key, ": ",
// the value with a "#" after every line end inside it, and a line feed; the
// two 4-bit halves of every byte are then exchanged. Keys and values are
// one byte per character in the default 8-bit encoding.
#pragma once

#include "BW_List.hpp"
#include "BW_Setting.hpp"

// Replaces out with the stored bytes of the records (no data for none).
void BW_SettingsFormat_Encode(const BW_List<BW_Setting>& records, BW_CString& out);

// Parses stored bytes, appending the records in file order to out. Returns
// true when the whole buffer was understood. On damage it returns false,
// keeps the records read before it, and sets *damageOffset (when given) to
// the offset of the record where reading stopped. A last record whose value
// is not closed by a line end is not taken; that alone is no damage.
bool BW_SettingsFormat_Decode(const char* bytes, unsigned long size, BW_List<BW_Setting>& out,
                              unsigned long* damageOffset);

// Exchanges the two 4-bit halves of every byte; its own inverse.
void BW_SettingsFormat_SwapNibbles(char* bytes, unsigned long size);
