/*
 * Gives the header of a PO file the English name and plural rule of a language, looked up by its
 * index.
 */
#include "GettextLanguages.hpp"

#include "resources/HostLanguage.hpp"

namespace orva::translation {

const GettextLanguage& GettextLanguageOf(int index) {
    // The rows stand in the order of the language indices. The Russian rule gives 0 for 21, 1 for
    // 22, 2 for 11.
    static const GettextLanguage kLanguages[kLanguageCount] = {
        {"Italian", "nplurals=2; plural=(n != 1);"},
        {"English", "nplurals=2; plural=(n != 1);"},
        {"French", "nplurals=2; plural=(n > 1);"},
        {"German", "nplurals=2; plural=(n != 1);"},
        {"Spanish", "nplurals=2; plural=(n != 1);"},
        {"Japanese", "nplurals=1; plural=0;"},
        {"Russian", "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
                    "n%100>=20) ? 1 : 2);"},
    };
    return kLanguages[index >= 0 && index < kLanguageCount ? index : kInternationalLanguage];
}

} // namespace orva::translation
