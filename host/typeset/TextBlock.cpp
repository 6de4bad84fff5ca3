/*
 * Lays out a UTF-8 text once, in the constructor, and answers from that one Pango layout: the size
 * is measured there and kept, while line boxes, missing characters and drawing walk or show the
 * same layout later. Pango counts in units of 1/PANGO_SCALE, so lengths are multiplied on the way
 * in and divided on the way out. DescribeCharacter stands apart and turns a code point, such as
 * one from MissingCharacters, into text for a message.
 */
#include "TextBlock.hpp"

#include "FontSet.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>

namespace orva::typeset {

// The font, alignment and width go in before the extents are read, because width_ and height_ are
// taken once here. A change made later through Layout() would not reach them.
TextBlock::TextBlock(PangoContext* context, const std::string& utf8, const TextStyle& style, double wrapWidth)
    : layout_(pango_layout_new(context)) {
    PangoFontDescription* font = pango_font_description_from_string(FontSet::FamilyList().c_str());
    // An absolute size is in device units, so no screen resolution scales it: 13.0 becomes 13 *
    // 1024 = 13312 Pango units.
    pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout_.get(), font);
    // The layout keeps its own copy of the description, so this one is freed here.
    pango_font_description_free(font);
    pango_layout_set_alignment(layout_.get(), style.alignment);
    // Without a width Pango breaks only at the text's own line ends.
    if (wrapWidth > 0.0) {
        pango_layout_set_width(layout_.get(), static_cast<int>(wrapWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout_.get(), PANGO_WRAP_WORD);
    }
    pango_layout_set_text(layout_.get(), utf8.data(), static_cast<int>(utf8.size()));
    PangoRectangle logical;
    pango_layout_get_extents(layout_.get(), nullptr, &logical);
    // The widest line, wherever the alignment puts it.
    width_ = static_cast<double>(logical.width) / PANGO_SCALE;
    height_ = static_cast<double>(logical.height) / PANGO_SCALE;
}

int TextBlock::Lines() const {
    return pango_layout_get_line_count(layout_.get());
}

// Walks the layout line by line; an empty text still gives one box, since a Pango layout has at
// least one line.
std::vector<LineBox> TextBlock::LineBoxes() const {
    std::vector<LineBox> boxes;
    const char* text = pango_layout_get_text(layout_.get());
    PangoLayoutIter* iter = pango_layout_get_iter(layout_.get());
    do {
        const PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        LineBox box;
        // start_index and length count bytes, not characters, so they cut the UTF-8 text directly.
        box.text.assign(text + line->start_index, static_cast<std::size_t>(line->length));
        while (!box.text.empty() && (box.text.back() == '\n' || box.text.back() == '\r'))
            box.text.pop_back();
        box.x = static_cast<double>(logical.x) / PANGO_SCALE;
        box.y = static_cast<double>(logical.y) / PANGO_SCALE;
        box.width = static_cast<double>(logical.width) / PANGO_SCALE;
        box.height = static_cast<double>(logical.height) / PANGO_SCALE;
        // The iterator gives the baseline from the layout's top; taking off the line's y makes it
        // relative to the box. With y 20 and a baseline at 32, the box gets 12.
        box.baseline = static_cast<double>(pango_layout_iter_get_baseline(iter) - logical.y) / PANGO_SCALE;
        boxes.push_back(std::move(box));
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return boxes;
}

double TextBlock::LineHeight(PangoContext* context, const TextStyle& style) {
    return TextBlock(context, "Ág", style).Height();
}

// Where no font has a glyph, Pango stores the code point itself with PANGO_GLYPH_UNKNOWN_FLAG set,
// so masking the flag off gives the character back.
std::vector<char32_t> TextBlock::MissingCharacters() const {
    std::vector<char32_t> missing;
    PangoLayoutIter* iter = pango_layout_get_iter(layout_.get());
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        // Pango reports a null run at the end of each line. The continue still evaluates the
        // loop's condition, so the iterator moves on.
        if (run == nullptr)
            continue;
        for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
            const PangoGlyph glyph = run->glyphs->glyphs[i].glyph;
            if (!(glyph & PANGO_GLYPH_UNKNOWN_FLAG))
                continue;
            const char32_t c = glyph & ~PANGO_GLYPH_UNKNOWN_FLAG;
            // Line ends and other controls have no glyph in any font.
            if (c < 0x20 || (c >= 0x7F && c < 0xA0))
                continue;
            if (std::find(missing.begin(), missing.end(), c) == missing.end())
                missing.push_back(c);
        }
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    return missing;
}

void TextBlock::Draw(cairo_t* cr, double x, double y) const {
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout_.get());
}

// The UTF-8 bytes are built by hand from the code point's range: U+0416 is below 0x800, so it
// gives 0xC0 | 0x10 = 0xD0, then 0x80 | 0x16 = 0x96.
std::string DescribeCharacter(char32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    std::string utf8;
    if (c < 0x80) {
        utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (c >> 12));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        utf8 += static_cast<char>(0xF0 | (c >> 18));
        utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
    return std::string(code) + " “" + utf8 + "”";
}

} // namespace orva::typeset
