// One record of a settings store: a key and its value.
#pragma once

#include "BW_String.hpp"

class BW_Setting {
public:
    BW_String key;
    BW_String value;

    BW_Setting() : key(""), value("") {}
    BW_Setting(const BW_String& k, const BW_String& v) : key(k), value(v) {}
};
