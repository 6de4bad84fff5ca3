// What the header of a PO file says of each of the suite's languages.
#pragma once

namespace orva::translation {

struct GettextLanguage {
    const char* name;        // in English, for the Language-Team field
    const char* pluralForms; // gettext's rule for the language
};

// index 0..6; the international language's for any other.
const GettextLanguage& GettextLanguageOf(int index);

} // namespace orva::translation
