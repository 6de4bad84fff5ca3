// Case mapping of BW_String units. The C library's wide-character mapping
// runs in a locale object of its own, so that non-ASCII letters map whatever
// locale the user runs in, and the process's locale (LC_NUMERIC above all:
// numbers are written with ".") is never touched.
#include "BW_String.hpp"

#include <clocale>
#include <cwctype>
#include <initializer_list>
#include <locale.h>
#include <wctype.h>

namespace {

// Freed with the module's static objects: an add-on module is unloaded when
// its host is done with it, and nothing it made may outlive it.
struct OwnedLocale {
    locale_t loc;
    ~OwnedLocale() {
        if (loc != static_cast<locale_t>(nullptr))
            freelocale(loc);
    }
};

locale_t CaseLocale() {
    static const OwnedLocale sLocale{[] {
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
            const locale_t loc = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr));
            if (loc != static_cast<locale_t>(nullptr))
                return loc;
        }
        return static_cast<locale_t>(nullptr);
    }()};
    return sLocale.loc;
}

BW_Char Lower(BW_Char unit, locale_t loc) {
    const wint_t mapped = loc != static_cast<locale_t>(nullptr) ? towlower_l(unit, loc) : towlower(unit);
    return static_cast<BW_Char>(mapped & 0xFFFF);
}

BW_Char Upper(BW_Char unit, locale_t loc) {
    const wint_t mapped = loc != static_cast<locale_t>(nullptr) ? towupper_l(unit, loc) : towupper(unit);
    return static_cast<BW_Char>(mapped & 0xFFFF);
}

template <BW_Char (*Map)(BW_Char, locale_t)> BW_String Mapped(const BW_String& s) {
    BW_String result;
    if (s.data == nullptr)
        return result;
    result.THIS_Alloc(s.length + 1, false);
    const locale_t loc = CaseLocale();
    // Every unit is mapped; a zero unit maps to itself and keeps its place.
    for (unsigned int i = 0; i < s.length; ++i)
        result.data[i] = Map(s.data[i], loc);
    result.data[s.length] = 0;
    result.length = s.length;
    return result;
}

} // namespace

BW_Char BW_String::BW_CharToLowerCase(BW_Char unit) {
    return Lower(unit, CaseLocale());
}

BW_Char BW_String::BW_CharToUpperCase(BW_Char unit) {
    return Upper(unit, CaseLocale());
}

BW_String BW_String::ToLowerCase() const {
    return Mapped<Lower>(*this);
}

BW_String BW_String::ToUpperCase() const {
    return Mapped<Upper>(*this);
}
