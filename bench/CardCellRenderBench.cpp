// One phone screen of card cells (rounded, bordered card pieces with an image and two lines of
// text each) drawn through the view tree, against cairo and Pango drawing the same shapes and
// texts directly. The ratio of the two per-screen times is the cost of the view layer.
#include "Classes/cards/VQUCardTableCell.h"
#include "Classes/cards/VQUTitleSubtitleLeftImageCardRow.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIShapeGenerator.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewRenderer.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kWidth = 320, kHeight = 568, kRow = 64;
constexpr int kRows = int(kHeight / kRow) + 1;

std::string title(int i) { return "Card row title number " + std::to_string(i); }
std::string subtitle(int i) { return "Artist name and album " + std::to_string(i); }

unsigned long positionOf(int i) {
    const int inCard = i % 3;
    return inCard == 0 ? VQUCardCellPositionTop : inCard == 1 ? VQUCardCellPositionMiddle : VQUCardCellPositionBottom;
}

std::shared_ptr<platform::View> screenOfCells() {
    auto descriptor = std::make_shared<VQUCardAppearanceDescriptor>();
    descriptor->setCornerRadius(6);
    auto screen = std::make_shared<platform::View>(platform::Rect(0, 0, kWidth, kHeight));
    screen->setBackgroundColor(platform::Color::lightGrayColor());
    for (int i = 0; i < kRows; ++i) {
        auto cell = VQUCardTableCell::initWithStyle(platform::TableViewCellStyle::Default, "cell");
        cell->setFrame({0, i * kRow, kWidth, kRow});
        auto row = VQUCardRow::create<VQUTitleSubtitleLeftImageCardRow>("row");
        row->titleLabel()->setText(title(i));
        row->subtitleLabel()->setText(subtitle(i));
        cell->setCardRow(row);
        cell->setCardAppearanceDescriptor(descriptor);
        cell->setCardCellPosition(positionOf(i));
        screen->addSubview(cell);
    }
    screen->layoutIfNeeded();
    return screen;
}

void perScreen(benchmark::State& state) {
    state.counters["per_screen"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CardCellsThroughViews(benchmark::State& state) {
    platform::TestEnvironment env;
    auto screen = screenOfCells();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kWidth * 2), int(kHeight * 2));
    for (auto _ : state) {
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, 2, 2);
        platform::ViewRenderer::draw(*screen, cr);
        cairo_destroy(cr);
    }
    cairo_surface_destroy(surface);
    perScreen(state);
}
BENCHMARK(BM_CardCellsThroughViews)->Unit(benchmark::kMillisecond);

void setColor(cairo_t* cr, double grey) { cairo_set_source_rgba(cr, grey, grey, grey, 1); }

void BM_CardCellsCairoPango(benchmark::State& state) {
    platform::TestEnvironment env;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kWidth * 2), int(kHeight * 2));
    PangoFontDescription* titleFont = pango_font_description_from_string("Helvetica Neue Bold 15");
    PangoFontDescription* subtitleFont = pango_font_description_from_string("Helvetica Neue 12");
    for (auto _ : state) {
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, 2, 2);
        setColor(cr, 0.66);
        cairo_paint(cr);
        PangoLayout* layout = pango_cairo_create_layout(cr);
        pango_layout_set_width(layout, 230 * PANGO_SCALE);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        for (int i = 0; i < kRows; ++i) {
            const double y = i * kRow;
            const unsigned long p = positionOf(i);
            const unsigned corners = p == VQUCardCellPositionTop      ? VQURectCornerTopLeft | VQURectCornerTopRight
                                     : p == VQUCardCellPositionBottom ? VQURectCornerBottomLeft | VQURectCornerBottomRight
                                                                      : 0;
            auto path = roundedRectPathWithCorners(corners, 5.5, y + 0.5, 309, kRow - 1, 6);
            cairo_new_path(cr);
            path.addToCairo(cr);
            setColor(cr, 1);
            cairo_fill_preserve(cr);
            setColor(cr, 0);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            setColor(cr, 0.8);
            cairo_rectangle(cr, 18, y + 10, 44, 44);
            cairo_fill(cr);
            setColor(cr, 0.2);
            for (int line = 0; line < 2; ++line) {
                const std::string text = line ? subtitle(i) : title(i);
                pango_layout_set_font_description(layout, line ? subtitleFont : titleFont);
                pango_layout_set_text(layout, text.c_str(), int(text.size()));
                cairo_move_to(cr, 71, y + 14 + line * 20);
                pango_cairo_show_layout(cr, layout);
            }
        }
        g_object_unref(layout);
        cairo_destroy(cr);
    }
    pango_font_description_free(titleFont);
    pango_font_description_free(subtitleFont);
    cairo_surface_destroy(surface);
    perScreen(state);
}
BENCHMARK(BM_CardCellsCairoPango)->Unit(benchmark::kMillisecond);

} // namespace
