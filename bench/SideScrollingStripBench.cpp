// The side-scrolling strip of a card: one frame's scroll step over 60 tiles (cells reused,
// configured and laid out, nothing drawn), and one screen of tiles drawn through the view tree
// against cairo and Pango drawing the same backgrounds, images and titles directly.
// Counters: "steps_per_16.7ms_frame" is how many scroll steps fit in one 60 Hz frame (1 or more
// keeps up with the screen); "per_screen" is the time of one drawn screen.
#include "Classes/cardkinds/sidescrolling/VQUGenericSideScrollingCollectionViewCell.h"
#include "Classes/cardkinds/sidescrolling/VQUPeravoItemsSideScrollingCardRow.h"
#include "Classes/cardkinds/sidescrolling/VQUSideScrollingCollectionViewDefaultPresenter.h"
#include "Classes/net/VQUTransitionImageView.h"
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

#include <chrono>

namespace sidescrollingstripbench {

// The three benchmarks start from the same Strip, a card row of sixty tiles that is filled and
// laid out before any timing begins. The first moves the row's collection view back and forth and
// lays out the visible cells after each step. The second hands the whole row to the shared drawing
// helper. The third reads rectangles, texts and fonts out of the laid-out cells once, then draws
// from those copies without touching a view inside the loop. Each one creates its TestEnvironment
// before the Strip, so the strip is destroyed while the environment still exists.
constexpr double kFrame = 1.0 / 60;
// Points moved per step; at one step per 60 Hz frame that is 24 * 60 = 1440 points a second.
constexpr double kStep = 24;
constexpr double kScale = 2;

// Built on the first call and shared afterwards, so configuring a tile never includes the cost of
// making an image.
std::shared_ptr<const platform::Image> artwork() {
    static const auto image = platform::Image::filled({122, 122}, kScale, 40, 120, 200);
    return image;
}

// Sixty tiles with a picture and two lines of text each.
class BenchTiles : public VQUSideScrollingCollectionViewDefaultPresenter {
public:
    BenchTiles() : VQUSideScrollingCollectionViewDefaultPresenter(nullptr, nullptr, nullptr) {}
    std::string logEventBody() const override { return "body"; }
    std::string logEventTitle() const override { return "title"; }
    std::string logEventFooter() const override { return "footer"; }
    long numberOfItems() const override { return 60; }
    void registerCollectionViewCellClasses(platform::CollectionView& view) override {
        // The name must match what collectionViewCellReuseIdentifierForIndex returns, and the
        // class made here is what the cast in configureCollectionViewCell relies on.
        view.registerCellFactory(
            "tile", [](platform::Rect frame) { return std::make_shared<VQUGenericSideScrollingCollectionViewCell>(frame); });
    }
    std::string collectionViewCellReuseIdentifierForIndex(long) override { return "tile"; }
    void configureCollectionViewCell(long index, platform::CollectionViewCell& cell) override {
        auto& tile = static_cast<VQUGenericSideScrollingCollectionViewCell&>(cell);
        tile.itemImageView()->setImage(artwork());
        // The title changes with the index, so a cell reused for another tile gets a different
        // text to lay out, while the subtitle stays the same.
        tile.titleLabel()->setText("Album title number " + std::to_string(index));
        tile.subtitleLabel()->setText("The Lanterns");
    }
    void didShowCell(long) override {}
    void didTapCell(long) override {}
};

struct Strip {
    // Declared before the row, so it is ready when the constructor uses it and this reference is
    // released only after the row's.
    std::shared_ptr<BenchTiles> presenter = std::make_shared<BenchTiles>();
    std::shared_ptr<VQUPeravoItemsSideScrollingCardRow> row =
        VQUCardRow::create<VQUPeravoItemsSideScrollingCardRow>(VQUPeravoItemsSideScrollingCardRow::kClassName);
    Strip() {
        // The benchmarks read visibleCells() and maximumContentOffset() straight after
        // construction, so size, presenter, items and layout all have to be settled here.
        row->setFrame({0, 0, 320, 191});
        row->setPresenter(presenter);
        row->reloadItems();
        row->layoutIfNeeded();
    }
};

void BM_SideScrollingStripScrollStep(benchmark::State& state) {
    platform::TestEnvironment env;
    Strip strip;
    auto& view = *strip.row->collectionView();
    const double end = view.maximumContentOffset().x;
    double x = 0, direction = 1;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Turns round before a step would leave the range. With an end of 100, x climbs 0, 24, 48,
        // 72, 96, then goes back to 72 because 120 is too far. The reversed step is not checked
        // again, so the range must be at least one step long.
        if (x + direction * kStep > end || x + direction * kStep < 0) direction = -direction;
        x += direction * kStep;
        view.scrollBy({direction * kStep, 0});
        // Layout is forced inside the loop so that its cost counts towards the step that caused
        // it.
        for (const auto& cell : view.visibleCells()) cell->layoutIfNeeded();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // For example, 6000 steps in one second give 6000 / 60 = 100 steps per frame.
    state.counters["steps_per_16.7ms_frame"] = kFrame * double(state.iterations()) / elapsed.count();
}
BENCHMARK(BM_SideScrollingStripScrollStep)->Unit(benchmark::kMicrosecond);

using viewdrawbench::perScreen;

void BM_SideScrollingTilesThroughViews(benchmark::State& state) {
    platform::TestEnvironment env;
    Strip strip;
    // Width and height repeat the row's frame set in Strip, as does the surface size in the cairo
    // benchmark; change them together.
    viewdrawbench::drawEveryIteration(state, *strip.row, 320, 191, kScale);
}
BENCHMARK(BM_SideScrollingTilesThroughViews)->Unit(benchmark::kMillisecond);

// The same tiles straight onto the surface: each tile's card, picture, title and subtitle, at
// the places and in the fonts and widths the views use, laying the texts out on every draw.
void BM_SideScrollingTilesCairoPango(benchmark::State& state) {
    platform::TestEnvironment env;
    Strip strip;
    struct Text {
        std::string text;
        platform::Rect rect;
        platform::FontPtr font;
        int lines;
    };
    std::vector<platform::Rect> tiles, pictures;
    std::vector<Text> texts;
    for (const auto& cell : strip.row->collectionView()->visibleCells()) {
        auto& tile = static_cast<VQUGenericSideScrollingCollectionViewCell&>(*cell);
        // The rectangles are only meaningful after layout. They are converted to the row's
        // coordinates because the surface's origin stands for the row's top left corner.
        tile.layoutIfNeeded();
        tiles.push_back(tile.convertRectToView(tile.bounds(), strip.row.get()));
        pictures.push_back(tile.itemImageView()->convertRectToView(tile.itemImageView()->bounds(), strip.row.get()));
        for (const auto& label : {tile.titleLabel(), tile.subtitleLabel()})
            texts.push_back({label->text(), label->convertRectToView(label->bounds(), strip.row.get()), label->font(),
                             label->numberOfLines()});
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(320 * kScale), int(191 * kScale));
    cairo_surface_t* image = platform::createImageSurface(*artwork());
    // Held until the function returns, because every text drawn in the loop uses the registry's
    // shared Pango context.
    auto lock = platform::FontRegistry::shared().lock();
    for (auto _ : state) {
        // A new context for each screen starts with an identity matrix; on a kept one the scale
        // below would multiply with every iteration.
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, kScale, kScale);
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, 0.3);
            // For a tile 100 points high at y 0, this shade covers 1 to 101 and the white card 1
            // to 96, leaving 5 points of shade below it.
            cairo_rectangle(cr, tiles[i].x(), tiles[i].y() + 1, tiles[i].width(), tiles[i].height());
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_rectangle(cr, tiles[i].x() + 1, tiles[i].y() + 1, tiles[i].width() - 2, tiles[i].height() - 5);
            cairo_fill(cr);
            cairo_save(cr);
            cairo_translate(cr, pictures[i].x(), pictures[i].y());
            // Undoes the point scale, 2 * 1/2 = 1, so one image pixel lands on one surface pixel.
            cairo_scale(cr, 1 / kScale, 1 / kScale);
            cairo_set_source_surface(cr, image, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        for (const Text& text : texts) {
            PangoLayout* layout = pango_layout_new(platform::FontRegistry::shared().context());
            pango_layout_set_font_description(layout, text.font->pangoDescription());
            pango_layout_set_width(layout, int(text.rect.width() * PANGO_SCALE));
            // A negative height is a number of lines, not a length, and takes effect only with
            // ellipsizing on. A label with 0 lines is drawn with 1.
            pango_layout_set_height(layout, -std::max(1, text.lines));
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
            pango_layout_set_text(layout, text.text.c_str(), int(text.text.size()));
            // Pango places the layout's top left corner at this point, not the baseline, so the
            // label's origin can be used as it is.
            cairo_move_to(cr, text.rect.x(), text.rect.y());
            pango_cairo_show_layout(cr, layout);
            g_object_unref(layout);
        }
        cairo_destroy(cr);
    }
    cairo_surface_destroy(image);
    cairo_surface_destroy(surface);
    perScreen(state);
}
BENCHMARK(BM_SideScrollingTilesCairoPango)->Unit(benchmark::kMillisecond);

} // namespace sidescrollingstripbench
