// The fonts every picture of a window and every guide is set in, named here
// and nowhere else: a family for Latin, Greek and Cyrillic text, then one for
// Japanese (kana and the ideographs), in the order text falls back from one
// to the next. Each comes from a Debian font package (scripts/install-deps
// installs both); nothing else on the machine is used, so that a picture or
// a guide comes out the same wherever it is made.
#pragma once

namespace orva::typeset {

struct FontFamily {
    const char* name;    // as fontconfig knows it
    const char* package; // the Debian package that installs it
};

inline constexpr FontFamily kFontFamilies[] = {
    {"DejaVu Sans", "fonts-dejavu-core"},
    {"VL Gothic", "fonts-vlgothic"},
};

} // namespace orva::typeset
