#pragma once

// Rows of card cells (rounded, bordered card pieces with an image and two lines of text each),
// and the same shapes, image and texts drawn with bare cairo and Pango at the places and widths
// the views gave them: what the card-drawing benchmarks compare.
#include "Classes/cardkinds/item/VQUTitleSubtitleLeftImageCardRow.h"
#include "Classes/cards/VQUCardTableCell.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUIShapeGenerator.h"
#include "platform/ui/FontRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageDrawing.h"
#include "platform/ui/Label.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <vector>

namespace cardcells {

constexpr double kRow = 64, kScale = 2;

inline std::string title(int i) { return "Card row title number " + std::to_string(i); }
inline std::string subtitle(int i) { return "Artist name and album " + std::to_string(i); }

inline unsigned long positionOf(int i) {
    const int inCard = i % 3;
    return inCard == 0 ? VQUCardCellPositionTop : inCard == 1 ? VQUCardCellPositionMiddle : VQUCardCellPositionBottom;
}

inline std::shared_ptr<const platform::Image> artwork() {
    static const auto image = platform::Image::filled({44, 44}, kScale, 200, 120, 40);
    return image;
}

// What the direct side draws for one text: where the view put it, in which font and width.
struct Text {
    std::string text;
    platform::Rect rect;
    platform::FontPtr font;
    int lines = 1;
};

struct Screen {
    std::shared_ptr<platform::View> root; // the rows, one under another, from the top
    std::vector<Text> texts;              // two a row
    std::vector<platform::Rect> images;   // one a row
    int rows = 0;
    double width = 0;
};

inline Screen screenOfCells(int rows, double width) {
    Screen screen;
    screen.rows = rows;
    screen.width = width;
    auto descriptor = std::make_shared<VQUCardAppearanceDescriptor>();
    descriptor->setCornerRadius(6);
    screen.root = std::make_shared<platform::View>(platform::Rect(0, 0, width, rows * kRow));
    screen.root->setBackgroundColor(platform::Color::lightGrayColor());
    std::vector<std::shared_ptr<VQUTitleSubtitleLeftImageCardRow>> made;
    for (int i = 0; i < rows; ++i) {
        auto cell = VQUCardTableCell::initWithStyle(platform::TableViewCellStyle::Default, "cell");
        cell->setFrame({0, i * kRow, width, kRow});
        auto row = VQUCardRow::create<VQUTitleSubtitleLeftImageCardRow>("row");
        row->titleLabel()->setText(title(i));
        row->subtitleLabel()->setText(subtitle(i));
        row->imageView()->setImage(artwork());
        cell->setCardRow(row);
        cell->setCardAppearanceDescriptor(descriptor);
        cell->setCardCellPosition(positionOf(i));
        screen.root->addSubview(cell);
        made.push_back(row);
    }
    screen.root->layoutIfNeeded();
    const platform::View* root = screen.root.get();
    for (const auto& row : made) {
        for (const auto& label : {row->titleLabel(), row->subtitleLabel()})
            screen.texts.push_back(
                {label->text(), label->convertRectToView(label->bounds(), root), label->font(), label->numberOfLines()});
        const auto& image = row->imageView();
        screen.images.push_back(image->convertRectToView(image->bounds(), root));
    }
    return screen;
}

inline void setGrey(cairo_t* cr, double grey) { cairo_set_source_rgba(cr, grey, grey, grey, 1); }

inline PangoLayout* newLayout(const Text& text) {
    PangoLayout* layout = pango_layout_new(platform::FontRegistry::shared().context());
    pango_layout_set_font_description(layout, text.font->pangoDescription());
    pango_layout_set_width(layout, int(text.rect.width() * PANGO_SCALE));
    pango_layout_set_height(layout, -text.lines);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    pango_layout_set_text(layout, text.text.c_str(), int(text.text.size()));
    return layout;
}

// The rows of the screen that meet [top, top + height) in the root's points, straight onto cr
// (already scaled to points), that band at the origin. The texts' layouts come from `kept` (one
// per text) when given, else are made on the spot, as a program drawing them would. Hold the
// font registry's lock.
inline void drawDirectly(cairo_t* cr, const Screen& screen, cairo_surface_t* image, double top, double height,
                         const std::vector<PangoLayout*>* kept = nullptr) {
    setGrey(cr, 0.66);
    cairo_paint(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, -top);
    const int first = std::max(0, int(top / kRow));
    const int last = std::min(screen.rows, int((top + height) / kRow) + 1);
    for (int i = first; i < last; ++i) {
        const double y = i * kRow;
        const unsigned long p = positionOf(i);
        const unsigned corners = p == VQUCardCellPositionTop      ? VQURectCornerTopLeft | VQURectCornerTopRight
                                 : p == VQUCardCellPositionBottom ? VQURectCornerBottomLeft | VQURectCornerBottomRight
                                                                  : 0;
        auto path = roundedRectPathWithCorners(corners, 5.5, y + 0.5, screen.width - 11, kRow - 1, 6);
        cairo_new_path(cr);
        path.addToCairo(cr);
        setGrey(cr, 1);
        cairo_fill_preserve(cr);
        setGrey(cr, 0);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        const platform::Rect& at = screen.images[std::size_t(i)];
        cairo_save(cr);
        cairo_translate(cr, at.x(), at.y());
        cairo_scale(cr, 1 / kScale, 1 / kScale);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    setGrey(cr, 0.2);
    for (std::size_t t = std::size_t(first) * 2; t < std::size_t(last) * 2; ++t) {
        PangoLayout* layout = kept ? (*kept)[t] : newLayout(screen.texts[t]);
        cairo_move_to(cr, screen.texts[t].rect.x(), screen.texts[t].rect.y());
        pango_cairo_show_layout(cr, layout);
        if (!kept) g_object_unref(layout);
    }
    cairo_restore(cr);
}

} // namespace cardcells
