/*
 * Turns a parsed guide into a PDF in two passes. TypesetGuide first lays out every text block and
 * loads every picture, which finds the guide's mistakes before any output exists and lets the
 * second pass look one block ahead. The second pass walks the laid blocks in order and moves one
 * vertical position, held by Pages, down the sheet; DrawText and the picture branch ask it for
 * room before they draw and advance it afterwards. Pages and the drawing share one Cairo context,
 * so a page break applies to whatever is drawn next. The result goes to a partial file that is
 * renamed at the end.
 */
#include "GuideTypesetter.hpp"

#include "PictureText.hpp"
#include "TextBlock.hpp"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace orva::guides {

namespace {

// A4 in points.
constexpr double kPageWidth = 595.0;
constexpr double kPageHeight = 842.0;
constexpr double kMargin = 64.0;
constexpr double kTextWidth = kPageWidth - 2 * kMargin;
// The y at which Need breaks the page: 842 - 64 = 778, which leaves 714 points of usable height.
constexpr double kBottom = kPageHeight - kMargin;

constexpr double kBodySize = 10.5;
constexpr double kHeadingSize = 14.0;
constexpr double kTitleSize = 20.0;
constexpr double kParagraphGap = 7.0;
constexpr double kHeadingGapBefore = 14.0;
constexpr double kHeadingGapAfter = 5.0;
constexpr double kBulletIndent = 16.0;
// A picture is printed so that its texts read at this size, a little under
// the guide's own, unless that makes it wider than the text: then it fills
// the text's width.
constexpr double kPictureTextPoints = 9.0;
constexpr double kPictureGap = 10.0;

// Points per pixel: the smaller of the scale for the reading size and the one that fills the 467
// points of text width, so a picture 1000 pixels wide is scaled by 0.467 at most. Reserving room
// and drawing must both use this scale, or the space kept would not match the picture.
double PictureScale(cairo_surface_t* picture) {
    const double width = cairo_image_surface_get_width(picture);
    return std::min(kPictureTextPoints / typeset::kPictureTextPixels, kTextWidth / width);
}

// One block ready to draw, with either text or picture set. block points into the guide given to
// TypesetGuide and picture is borrowed from its pictures vector, so both must outlive this.
struct Laid {
    const GuideBlock* block;
    std::unique_ptr<typeset::TextBlock> text; // text blocks
    cairo_surface_t* picture = nullptr;       // picture blocks
    // Moves the text right and narrows its layout by as much, so the right edge stays where it is.
    double indent = 0.0;
    // Left out at the top of a page, unlike gapAfter, which is added wherever the block ends.
    double gapBefore = 0.0;
    double gapAfter = 0.0;
};

struct SurfaceCloser {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

std::string Where(const TypesetRequest& request, const GuideBlock& block) {
    return request.sourceName + ":" + std::to_string(block.line) + ": ";
}

// The write position on the current page. It only keeps count: callers draw at Y() themselves and
// then Advance by what they used.
class Pages {
public:
    Pages(cairo_t* cr) : cr_(cr) {}

    double Y() const { return y_; }
    bool IsTop() const { return y_ <= kMargin; }
    void Gap(double gap) {
        if (!IsTop())
            y_ += gap;
    }
    // A new page unless height still fits on this one.
    void Need(double height) {
        // At the top another page gains nothing, so something taller than a page is drawn where it
        // is instead of leaving an empty page behind.
        if (!IsTop() && y_ + height > kBottom)
            Next();
    }
    void Next() {
        cairo_show_page(cr_);
        y_ = kMargin;
    }
    void Advance(double height) { y_ += height; }

private:
    cairo_t* cr_;
    double y_ = kMargin;
};

// The text's lines, each on the page where it fits.
void DrawText(cairo_t* cr, Pages& pages, const Laid& laid) {
    PangoLayout* layout = laid.text->Layout();
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    double lineTop = 0.0; // of the current line, in the layout
    bool first = true;
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        const double top = static_cast<double>(logical.y) / PANGO_SCALE;
        const double height = static_cast<double>(logical.height) / PANGO_SCALE;
        const double baseline = static_cast<double>(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE;
        // Moves by the distance between line tops, which keeps the layout's own spacing. As the
        // step is relative to the line before, it stays right after a page break: with tops 0, 14,
        // 28, 42 and a break before the third line, that line lands at 64 and the fourth at 78.
        if (!first)
            pages.Advance(top - lineTop);
        first = false;
        lineTop = top;
        pages.Need(height);
        // Only the first line has its top at 0, so wrapped lines get no mark. Drawn after Need,
        // the mark lands on the same page and baseline as that line, 16 points left of the text.
        if (laid.block->kind == GuideBlock::Kind::Bullet && top == 0.0) {
            cairo_move_to(cr, kMargin, pages.Y() + baseline - top);
            const typeset::TextBlock bullet(pango_layout_get_context(layout), "•",
                                            typeset::TextStyle{kBodySize, false, PANGO_ALIGN_LEFT});
            pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(bullet.Layout(), 0));
        }
        // Pango shows a line from its baseline while Y() is the line's top, hence baseline - top.
        cairo_move_to(cr, kMargin + laid.indent + static_cast<double>(logical.x) / PANGO_SCALE,
                      pages.Y() + baseline - top);
        pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(iter));
        if (!pango_layout_iter_next_line(iter)) {
            // There is no next top to measure to, so the last line counts with its own height and
            // Y() ends below the text.
            pages.Advance(height);
            break;
        }
    } while (true);
    pango_layout_iter_free(iter);
}

} // namespace

TypesetResult TypesetGuide(const GuideSource& guide, const typeset::FontSet& fonts,
                           const TypesetRequest& request, std::string& error) {
    const typeset::GObjectPtr<PangoContext> context = fonts.NewContext(guide.language);
    std::vector<Laid> laid;
    // Owns the surfaces that Laid borrows and frees them on every return.
    std::vector<std::unique_ptr<cairo_surface_t, SurfaceCloser>> pictures;
    bool titled = false;
    for (const GuideBlock& block : guide.blocks) {
        Laid l{&block, nullptr, nullptr, 0.0, 0.0, kParagraphGap};
        if (block.kind == GuideBlock::Kind::Picture) {
            if (request.picturesFolder.empty()) {
                error = Where(request, block) + "the guide shows pictures: give their folder with --pictures";
                return TypesetResult::GuideMistake;
            }
            const std::string file =
                request.picturesFolder + "/" + guide.language + "/" + block.text + ".png";
            cairo_surface_t* picture = cairo_image_surface_create_from_png(file.c_str());
            // Stored before the status check: Cairo hands back a surface object even on failure,
            // and this way it is released in both cases.
            pictures.emplace_back(picture);
            if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
                error = Where(request, block) + "cannot read the picture " + file + ": " +
                        cairo_status_to_string(cairo_surface_status(picture));
                return TypesetResult::GuideMistake;
            }
            l.picture = picture;
            // A paragraph before the picture has already added 7 points, so 3 more make up the 10
            // of kPictureGap.
            l.gapBefore = kPictureGap - kParagraphGap;
            l.gapAfter = kPictureGap;
            laid.push_back(std::move(l));
            continue;
        }
        typeset::TextStyle style{kBodySize, false, PANGO_ALIGN_LEFT};
        if (block.kind == GuideBlock::Kind::Heading) {
            style = typeset::TextStyle{titled ? kHeadingSize : kTitleSize, true, PANGO_ALIGN_LEFT};
            l.gapBefore = titled ? kHeadingGapBefore : 0.0;
            l.gapAfter = titled ? kHeadingGapAfter : 2 * kParagraphGap;
            // Set last, as the size and both gaps above depend on whether this heading is the
            // title.
            titled = true;
        }
        if (block.kind == GuideBlock::Kind::Bullet)
            l.indent = kBulletIndent;
        l.text =
            std::make_unique<typeset::TextBlock>(context.get(), block.text, style, kTextWidth - l.indent);
        const std::vector<char32_t> missing = l.text->MissingCharacters();
        if (!missing.empty()) {
            error = Where(request, block) + typeset::DescribeCharacter(missing.front()) +
                    " is in none of the guides' fonts (" + typeset::FontSet::FamilyNames() + ")";
            return TypesetResult::GuideMistake;
        }
        laid.push_back(std::move(l));
    }

    // Written beside the output, which is replaced only when all is done.
    const std::string partial = request.output + ".partial";
    // Cairo keeps a write error on the surface, so drawing goes on unchecked until the status is
    // read at the end.
    cairo_surface_t* surface = cairo_pdf_surface_create(partial.c_str(), kPageWidth, kPageHeight);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, guide.title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "orva-mkpdf");
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    Pages pages(cr);
    for (std::size_t i = 0; i < laid.size(); ++i) {
        const Laid& l = laid[i];
        pages.Gap(l.gapBefore);
        if (l.picture != nullptr) {
            const double h = cairo_image_surface_get_height(l.picture);
            const double scale = PictureScale(l.picture);
            pages.Need(h * scale);
            // Save and restore undo the scale and the picture source; without them the text after
            // a picture would lose its size and colour.
            cairo_save(cr);
            cairo_translate(cr, kMargin, pages.Y());
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, l.picture, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            pages.Advance(h * scale);
        } else {
            // A heading stays with the first lines of what follows it.
            if (l.block->kind == GuideBlock::Kind::Heading && i + 1 < laid.size() && laid[i + 1].text)
                pages.Need(l.text->Height() + l.gapAfter +
                           3 * laid[i + 1].text->Height() / std::max(1, laid[i + 1].text->Lines()));
            // A picture stays with the text that leads to it, so that no page
            // holds a picture alone; unless the two are more than a page.
            if (i + 1 < laid.size() && laid[i + 1].picture != nullptr) {
                // For example, 40 points of text, 7 after it, 3 before the picture and 300 of
                // picture make 350: the pair starts a new page when Y() is past 428.
                const double together =
                    l.text->Height() + l.gapAfter + laid[i + 1].gapBefore +
                    cairo_image_surface_get_height(laid[i + 1].picture) * PictureScale(laid[i + 1].picture);
                if (together <= kBottom - kMargin)
                    pages.Need(together);
            }
            DrawText(cr, pages, l);
        }
        pages.Advance(l.gapAfter);
    }
    cairo_destroy(cr);
    // Finishing writes out the last page, which no Next() has closed, and the end of the document,
    // so the status is read after it and before the surface is destroyed.
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::remove(partial.c_str());
        error = "cannot write " + request.output + ": " + cairo_status_to_string(status);
        return TypesetResult::CannotWrite;
    }
    // The partial file lies in the output's own folder, so the rename swaps the document in
    // without copying; if it fails, the partial file is removed.
    if (std::rename(partial.c_str(), request.output.c_str()) != 0) {
        std::remove(partial.c_str());
        error = "cannot write " + request.output;
        return TypesetResult::CannotWrite;
    }
    return TypesetResult::Done;
}

} // namespace orva::guides
