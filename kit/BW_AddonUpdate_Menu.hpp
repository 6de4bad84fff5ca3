// The menu item of the automatic update check: its check mark shows the
// switch kept in this add-on's settings, and picking the item turns both
// over. The item is looked for at the same index in seven menu string lists
// from the one given, one per language; only those the host has installed
// count.
#pragma once

// The key of the switch in this add-on's settings: "1" the automatic check
// is on, "0" it is off; missing or empty counts as on.
extern const char BW_AddonUpdate_AutoUpdateKey[];
// The switch's two values, stored as their decimal text.
enum { BW_AddonUpdate_AutoUpdateOff = 0, BW_AddonUpdate_AutoUpdateOn = 1 };

// Turns the check mark of each installed item over and stores the new state
// ("1" checked, "0" not) at once. Always true.
bool BW_AddonUpdate_SwitchAutoUpdateValue(short menuResID, short itemIndex);
// Sets the check mark of each installed item from the stored switch: 0
// clears it, 1 (or nothing stored) sets it, any other number leaves it as
// the menu had it. Always true.
bool BW_AddonUpdate_SetMenuUpdateCheck(short menuResID, short itemIndex);
