// One phone screen of card cells (rounded, bordered card pieces with an image and two lines of
// text each) drawn through the view tree, against cairo and Pango drawing the same shapes, image
// and texts directly, with the same fonts, at the places and widths the views use. The ratio of
// the per-screen times is the cost of the view layer. The direct side lays its texts out on every
// draw, as a program drawing them would; the "kept layouts" form makes them once, its floor.
#include "Classes/cards/VQUCardTableCell.h"
#include "Classes/cards/VQUTitleSubtitleLeftImageCardRow.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUIShapeGenerator.h"
#include "ViewDrawBench.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/FontRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageDrawing.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewRenderer.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <vector>

namespace cardcellrenderbench {

constexpr double kWidth = 320, kHeight = 568, kRow = 64, kScale = 2;
constexpr int kRows = int(kHeight / kRow) + 1;

std::string title(int i) { return "Card row title number " + std::to_string(i); }
std::string subtitle(int i) { return "Artist name and album " + std::to_string(i); }

unsigned long positionOf(int i) {
    const int inCard = i % 3;
    return inCard == 0 ? VQUCardCellPositionTop : inCard == 1 ? VQUCardCellPositionMiddle : VQUCardCellPositionBottom;
}

std::shared_ptr<const platform::Image> artwork() {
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
    std::shared_ptr<platform::View> root;
    std::vector<Text> texts;
    std::vector<platform::Rect> images;
};

Screen screenOfCells() {
    Screen screen;
    auto descriptor = std::make_shared<VQUCardAppearanceDescriptor>();
    descriptor->setCornerRadius(6);
    screen.root = std::make_shared<platform::View>(platform::Rect(0, 0, kWidth, kHeight));
    screen.root->setBackgroundColor(platform::Color::lightGrayColor());
    std::vector<std::shared_ptr<VQUTitleSubtitleLeftImageCardRow>> rows;
    for (int i = 0; i < kRows; ++i) {
        auto cell = VQUCardTableCell::initWithStyle(platform::TableViewCellStyle::Default, "cell");
        cell->setFrame({0, i * kRow, kWidth, kRow});
        auto row = VQUCardRow::create<VQUTitleSubtitleLeftImageCardRow>("row");
        row->titleLabel()->setText(title(i));
        row->subtitleLabel()->setText(subtitle(i));
        row->imageView()->setImage(artwork());
        cell->setCardRow(row);
        cell->setCardAppearanceDescriptor(descriptor);
        cell->setCardCellPosition(positionOf(i));
        screen.root->addSubview(cell);
        rows.push_back(row);
    }
    screen.root->layoutIfNeeded();
    const platform::View* root = screen.root.get();
    for (const auto& row : rows) {
        for (const auto& label : {row->titleLabel(), row->subtitleLabel()})
            screen.texts.push_back(
                {label->text(), label->convertRectToView(label->bounds(), root), label->font(), label->numberOfLines()});
        const auto& image = row->imageView();
        screen.images.push_back(image->convertRectToView(image->bounds(), root));
    }
    return screen;
}

using viewdrawbench::perScreen;

void BM_CardCellsThroughViews(benchmark::State& state) {
    platform::TestEnvironment env;
    Screen screen = screenOfCells();
    viewdrawbench::drawEveryIteration(state, *screen.root, kWidth, kHeight, kScale);
}
BENCHMARK(BM_CardCellsThroughViews)->Unit(benchmark::kMillisecond);

void setGrey(cairo_t* cr, double grey) { cairo_set_source_rgba(cr, grey, grey, grey, 1); }

PangoLayout* newLayout(const Text& text) {
    PangoLayout* layout = pango_layout_new(platform::FontRegistry::shared().context());
    pango_layout_set_font_description(layout, text.font->pangoDescription());
    pango_layout_set_width(layout, int(text.rect.width() * PANGO_SCALE));
    pango_layout_set_height(layout, -text.lines);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    pango_layout_set_text(layout, text.text.c_str(), int(text.text.size()));
    return layout;
}

// The cards' outlines, the images and the texts, straight onto the surface. With keptLayouts the
// texts are laid out before the first draw; otherwise on every draw.
void drawDirectly(benchmark::State& state, bool keptLayouts) {
    platform::TestEnvironment env;
    const Screen screen = screenOfCells();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kWidth * kScale), int(kHeight * kScale));
    cairo_surface_t* image = platform::createImageSurface(*artwork());
    auto& registry = platform::FontRegistry::shared();
    auto lock = registry.lock(); // the fonts' context is shared with the views
    std::vector<PangoLayout*> kept;
    if (keptLayouts)
        for (const Text& text : screen.texts) kept.push_back(newLayout(text));
    for (auto _ : state) {
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, kScale, kScale);
        setGrey(cr, 0.66);
        cairo_paint(cr);
        for (int i = 0; i < kRows; ++i) {
            const double y = i * kRow;
            const unsigned long p = positionOf(i);
            const unsigned corners = p == VQUCardCellPositionTop      ? VQURectCornerTopLeft | VQURectCornerTopRight
                                     : p == VQUCardCellPositionBottom ? VQURectCornerBottomLeft | VQURectCornerBottomRight
                                                                      : 0;
            auto path = roundedRectPathWithCorners(corners, 5.5, y + 0.5, 309, kRow - 1, 6);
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
        for (std::size_t t = 0; t < screen.texts.size(); ++t) {
            PangoLayout* layout = keptLayouts ? kept[t] : newLayout(screen.texts[t]);
            cairo_move_to(cr, screen.texts[t].rect.x(), screen.texts[t].rect.y());
            pango_cairo_show_layout(cr, layout);
            if (!keptLayouts) g_object_unref(layout);
        }
        cairo_destroy(cr);
    }
    for (PangoLayout* layout : kept) g_object_unref(layout);
    cairo_surface_destroy(image);
    cairo_surface_destroy(surface);
    perScreen(state);
}

void BM_CardCellsCairoPango(benchmark::State& state) { drawDirectly(state, false); }
BENCHMARK(BM_CardCellsCairoPango)->Unit(benchmark::kMillisecond);

void BM_CardCellsCairoPangoKeptLayouts(benchmark::State& state) { drawDirectly(state, true); }
BENCHMARK(BM_CardCellsCairoPangoKeptLayouts)->Unit(benchmark::kMillisecond);

} // namespace cardcellrenderbench
