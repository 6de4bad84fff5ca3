// The stored form of a settings store. Each record is "$", the key, ": ",
// the value with a "#" after every line end inside it, and a line feed; the
// two 4-bit halves of every byte are then exchanged. Keys and values are
// one byte per character in the default 8-bit encoding.
#pragma once

#include "BW_List.hpp"
#include "BW_Setting.hpp"

// Replaces out with the stored bytes of the records (no data for none).
// False, with no data, for records whose stored form would pass 4 GiB,
// which no file could give back, or for which there is no memory.
bool BW_SettingsFormat_Encode(const BW_List<BW_Setting>& records, BW_CString& out);

// Parses stored bytes, appending the records in file order to out. Returns
// true when the whole buffer was understood. On damage it returns false,
// keeps the records read before it, and sets *damageOffset (when given) to
// the offset of the record where reading stopped. A last record whose value
// is not closed by a line end is not taken; that alone is no damage. A zero
// byte in a key or a value is damage: no string of the kit carries it back
// into the file, so the record would come back as another one.
bool BW_SettingsFormat_Decode(const char* bytes, unsigned long size, BW_List<BW_Setting>& out,
                              unsigned long* damageOffset);
// Reads stored bytes as Decode does, keeping no record: the same answer and
// *damageOffset, and *records (when given) the count of records Decode
// would take.
bool BW_SettingsFormat_Check(const char* bytes, unsigned long size, unsigned long* damageOffset,
                             long* records);

// Exchanges the two 4-bit halves of every byte; its own inverse.
void BW_SettingsFormat_SwapNibbles(char* bytes, unsigned long size);

// Whether a key comes back from the file as it went in: not empty, no ":",
// no line feed or carriage return, no zero unit, and every character in the
// default 8-bit encoding (a "?" put in its place would make it another key).
bool BW_SettingsFormat_CanHoldKey(const BW_String& key);
// Whether a value can be stored: no zero unit, which no stored byte stands
// for. A character outside the 8-bit encoding is stored as "?".
bool BW_SettingsFormat_CanHoldValue(const BW_String& value);
// Whether every character of text is in the default 8-bit encoding.
bool BW_SettingsFormat_FitsEncoding(const BW_String& text);
