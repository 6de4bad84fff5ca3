// What the greeting is made of, kept in the add-on's own settings file
// (HelloAddon_220.cfg) between runs: the name to greet, the greeting's word,
// whether the count is shown and how often, and the sign-off.
#pragma once

#include "BW_String.hpp"

struct GreetingSettings {
    static constexpr long kWordCount = 3;    // the radio group's buttons
    static constexpr long kSignOffCount = 3; // the pop-up's rows
    static constexpr long kLongestName = 40; // the name field's maximum length
    static constexpr long kMostCountEvery = 10;

    BW_String name;        // "" greets nobody by name
    long word = 1;         // 1 to kWordCount: own entries 6 to 8
    bool showCount = true; // the count of greetings in the alert
    long countEvery = 1;   // shown every countEvery-th greeting, 1 to kMostCountEvery
    long signOff = 1;      // 1 to kSignOffCount: own entries 10 to 12 (1: none)
};

// The stored values; a value that is missing, or that no window could have
// stored (one set with orva-settings, say), reads as the default.
GreetingSettings GreetingSettings_Read();
// Stores and saves them; false when they could not be saved (the caller
// tells the user).
bool GreetingSettings_Store(const GreetingSettings& settings);
