/*
 * Gives Pango a closed set of fonts, the files of the families in kFontFamilies, so that other
 * installed fonts do not take part in layout. Load fills an empty fontconfig configuration with
 * those files, ties a FreeType font map to it and hands both to the FontSet, whose NewContext then
 * makes contexts with fixed rendering options. Files works without a FontSet and asks the
 * machine's own configuration which file holds each family's regular and bold face.
 */
#include "FontSet.hpp"

#include "FontLeakSuppressions.hpp"
#include "Typeface.hpp"
#include "resources/HostLanguage.hpp"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

namespace orva::typeset {

namespace {

// The files fontconfig's own configuration of this machine has for the
// family, added to config; how many.
int AddFamilyFiles(FcConfig* config, const char* family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    // The null configuration is fontconfig's current one, which knows the machine's fonts; config
    // only receives them. Since FC_FILE alone is asked for, each file is listed once.
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    int added = 0;
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        // The string belongs to the font set, so the set is destroyed only after the loop.
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch &&
            FcConfigAppFontAddFile(config, file))
            ++added;
    }
    if (fonts != nullptr)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return added;
}

// An unknown suffix, for which LanguageTag gives null, falls back to English.
const char* PangoLanguageOf(const std::string& suffix) {
    const char* tag = LanguageTag(LanguageIndexOfSuffix(suffix));
    return tag != nullptr ? tag : "en";
}

} // namespace

std::unique_ptr<FontSet> FontSet::Load(std::string& error) {
    if (!FcInit()) {
        error = "fontconfig cannot be started";
        return nullptr;
    }
    // A new configuration has no fonts at all: it holds just what the loop below adds. One family
    // without a file makes the whole load fail.
    FcConfig* config = FcConfigCreate();
    for (const FontFamily& family : kFontFamilies)
        if (AddFamilyFiles(config, family.name) == 0) {
            error = std::string("the font family “") + family.name + "” is not installed (Debian package " +
                    family.package + "; scripts/install-deps installs it)";
            FcConfigDestroy(config);
            return nullptr;
        }
    // The FreeType kind is asked for by name, since only a fontconfig-based map can take the
    // configuration set below.
    PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (map == nullptr) {
        error = "Pango has no FreeType font map";
        FcConfigDestroy(config);
        return nullptr;
    }
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
    // librsvg sets an icon's own text with the default map: the same fonts.
    pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(map));
    return std::unique_ptr<FontSet>(new FontSet(config, map));
}

FontSet::~FontSet() {
    // Pango holds a reference to its default map, so that one is given up first, then our own, and
    // the configuration the map reads from goes last.
    pango_cairo_font_map_set_default(nullptr);
    map_.reset();
    FcConfigDestroy(config_);
}

GObjectPtr<PangoContext> FontSet::NewContext(const std::string& language) const {
    GObjectPtr<PangoContext> context(pango_font_map_create_context(map_.get()));
    // Unhinted metrics: a text measures the same in a picture, in a guide
    // and in the fit check.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // Pango keeps its own copy of the options, so ours can be destroyed right away.
    pango_cairo_context_set_font_options(context.get(), options);
    cairo_font_options_destroy(options);
    // At 72 dots per inch a point is one unit of the drawing: a 12 point font is 12 units high.
    pango_cairo_context_set_resolution(context.get(), 72.0);
    pango_context_set_language(context.get(), pango_language_from_string(PangoLanguageOf(language)));
    return context;
}

// Expects error to come in empty, since text in it ends the loop after the first face. A missing
// regular face empties the list, so a failure gives no partial result; a missing bold face is just
// left out.
std::vector<FontFile> FontSet::Files(std::string& error) {
    std::vector<FontFile> files;
    if (!FcInit()) {
        error = "fontconfig cannot be started";
        return files;
    }
    for (const FontFamily& family : kFontFamilies) {
        for (const bool bold : {false, true}) {
            FcPattern* pattern = FcPatternCreate();
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.name));
            FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
            FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
            FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
            // FcFontMatch needs both substitutions made on the pattern beforehand to choose
            // properly.
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            FcPattern* match = FcFontMatch(nullptr, pattern, &result);
            FcChar8* file = nullptr;
            FcChar8* matched = nullptr;
            int weight = 0;
            // fontconfig answers with some other font when the family has no
            // such face: only the family's own files count, and a bold face
            // only when it is one (a renderer makes the others bold itself).
            if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch &&
                std::string(reinterpret_cast<const char*>(matched)) == family.name &&
                FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                (bold ? weight >= FC_WEIGHT_BOLD : weight < FC_WEIGHT_BOLD))
                files.push_back({family.name, bold, reinterpret_cast<const char*>(file)});
            else if (!bold) {
                error = std::string("the font family “") + family.name +
                        "” is not installed (Debian package " + family.package +
                        "; scripts/install-deps installs it)";
                files.clear();
            }
            if (match != nullptr)
                FcPatternDestroy(match);
            FcPatternDestroy(pattern);
            if (!error.empty())
                return files;
        }
    }
    return files;
}

const char* FontSet::LanguageTag(const std::string& language) {
    return PangoLanguageOf(language);
}

// Joined without blanks, in the order of kFontFamilies, as a Pango font description takes a list
// of families; FamilyNames gives the same list with a blank after each comma.
std::string FontSet::FamilyList() {
    std::string list;
    for (const FontFamily& family : kFontFamilies)
        list += (list.empty() ? "" : ",") + std::string(family.name);
    return list;
}

std::string FontSet::FamilyNames() {
    std::string names;
    for (const FontFamily& family : kFontFamilies)
        names += (names.empty() ? "" : ", ") + std::string(family.name);
    return names;
}

} // namespace orva::typeset
