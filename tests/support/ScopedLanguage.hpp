// Sets the kit's current language for one test and restores it afterwards.
#pragma once

#include "BW_Resource.hpp"

class ScopedLanguage {
public:
    explicit ScopedLanguage(short language) : saved_(gBW_Language) { gBW_Language = language; }
    ~ScopedLanguage() { gBW_Language = saved_; }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;

private:
    short saved_;
};
