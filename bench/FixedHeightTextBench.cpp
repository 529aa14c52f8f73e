// A card row of fixed height with a title and a long subtitle: laid out and drawn through the
// segmented label, which keeps the lines that fit, against Pango laying out and drawing the
// same two texts with the subtitle cut to the height left. Compare the per-row times; the ratio
// is ours over Pango's.
#include "Classes/ui/VQUSegmentedLabel.h"
#include "ViewDrawBench.h"
#include "platform/ui/FontRegistry.h"
#include "platform/ui/Label.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>

namespace fixedheighttextbench {

constexpr double kWidth = 351, kHeight = 40, kScale = 2, kGap = 2;
const std::string kTitle = "Forty points";
const std::string kSubtitle = "This card is forty points high whatever it says, however long the text that the server "
                              "sends for it happens to be, and it goes on for several lines at this width.";

void BM_SegmentedLabelFixedHeightRow(benchmark::State& state) {
    auto attributes = std::make_shared<VQUSegmentedLabel::Attributes>(VQUSegmentedLabel::Attributes{
        std::make_shared<VQUSegmentedLabelAttributes>(platform::Font::fontWithName("HelveticaNeue-Light", 16), 1, false, 0),
        std::make_shared<VQUSegmentedLabelAttributes>(platform::Font::fontWithName("HelveticaNeue-Light", 12), 0, false, kGap)});
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kWidth * kScale), int(kHeight * kScale));
    long i = 0;
    for (auto _ : state) {
        // A new row each time, as a cell shows new content: layout and drawing, nothing kept.
        auto row = VQUSegmentedLabel::create({0, 0, kWidth, kHeight}, attributes, 1);
        row->labelAtIndex(0)->setText(kTitle + " " + std::to_string(i));
        row->labelAtIndex(1)->setText(kSubtitle + " " + std::to_string(i++));
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, kScale, kScale);
        platform::ViewRenderer::draw(*row, cr);
        cairo_destroy(cr);
    }
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_SegmentedLabelFixedHeightRow)->Unit(benchmark::kMicrosecond);

void BM_PangoFixedHeightRow(benchmark::State& state) {
    platform::FontPtr titleFont = platform::Font::fontWithName("HelveticaNeue-Light", 16);
    platform::FontPtr subtitleFont = platform::Font::fontWithName("HelveticaNeue-Light", 12);
    platform::FontRegistry& registry = platform::FontRegistry::shared();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kWidth * kScale), int(kHeight * kScale));
    long i = 0;
    for (auto _ : state) {
        const std::string title = kTitle + " " + std::to_string(i), subtitle = kSubtitle + " " + std::to_string(i++);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, kScale, kScale);
        auto lock = registry.lock();
        PangoLayout* layout = pango_layout_new(registry.context());
        pango_layout_set_width(layout, int(kWidth * PANGO_SCALE));
        pango_layout_set_font_description(layout, titleFont->pangoDescription());
        pango_layout_set_text(layout, title.data(), int(title.size()));
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        const double titleHeight = double(logical.height) / PANGO_SCALE;
        pango_cairo_update_layout(cr, layout);
        pango_cairo_show_layout(cr, layout);
        // The subtitle in the height left, ellipsized on its last whole line.
        pango_layout_set_font_description(layout, subtitleFont->pangoDescription());
        pango_layout_set_text(layout, subtitle.data(), int(subtitle.size()));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_height(layout, int((kHeight - titleHeight - kGap) * PANGO_SCALE));
        cairo_move_to(cr, 0, titleHeight + kGap);
        pango_cairo_update_layout(cr, layout);
        pango_cairo_show_layout(cr, layout);
        g_object_unref(layout);
        cairo_destroy(cr);
    }
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_PangoFixedHeightRow)->Unit(benchmark::kMicrosecond);

} // namespace fixedheighttextbench
