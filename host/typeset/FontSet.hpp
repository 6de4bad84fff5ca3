// The fonts of Typeface.hpp loaded from the files fontconfig finds for them,
// in a font configuration of their own: text laid out with a FontSet uses
// those families and no other font of the machine, so that a character
// none of them has shows up as missing instead of coming from some other
// font.
#pragma once

#include "GObjectPtr.hpp"

#include <pango/pango.h>

#include <memory>
#include <string>
#include <vector>

typedef struct _FcConfig FcConfig;

namespace orva::typeset {

// A face's file, for a renderer that loads the fonts itself.
struct FontFile {
    std::string family; // as Typeface.hpp names it
    bool bold = false;
    std::string path;
};

class FontSet {
public:
    // nullptr, with a one-line reason, when a family is not installed.
    static std::unique_ptr<FontSet> Load(std::string& error);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // A context for text in a language of the suite ("ita", "int", ... "rus";
    // anything else is taken as English), sizes in pixels (or points: one
    // unit each).
    GObjectPtr<PangoContext> NewContext(const std::string& language) const;
    // The files of each family's upright face of normal width, regular and
    // (where the family has one) bold, as fontconfig finds them; empty, with
    // a one-line reason, when a family is not installed.
    static std::vector<FontFile> Files(std::string& error);
    // The language's tag ("it", "en", ... "ru") for a suffix of the suite
    // ("ita" ... "rus"; anything else is English).
    static const char* LanguageTag(const std::string& language);
    // The families as a Pango family list, "DejaVu Sans,VL Gothic".
    static std::string FamilyList();
    // The families for a message, "DejaVu Sans, VL Gothic".
    static std::string FamilyNames();

private:
    FontSet(FcConfig* config, PangoFontMap* map) : config_(config), map_(map) {}

    FcConfig* config_;
    GObjectPtr<PangoFontMap> map_;
};

} // namespace orva::typeset
