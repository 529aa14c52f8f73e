// The item list's track rows: one 375 x 667 screen of them drawn through the view tree, against
// cairo and Pango drawing the same backgrounds, thumbnails and texts directly at the places and
// in the fonts the rows use (the ratio is the cost of the rows and the view layer); and one
// frame's scroll step of a 2,000-row list of them (reuse, filling, layout; nothing drawn).
// "steps_per_16.7ms_frame" of 1 or more keeps up with a 60 Hz screen.
#include "Classes/Model/PeravoTrack.h"
#include "Classes/pages/VQUTrackTableCell.h"
#include "ViewDrawBench.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/FontRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageDrawing.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewRenderer.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace trackrowsbench {

// Sizes are in points. At scale 2 the cairo surface is 750 x 1334 pixels.
constexpr double kWidth = 375, kHeight = 667, kScale = 2;

std::shared_ptr<PeravoTrack> benchTrack(long i) {
    return PeravoTrack::initWithTrackId("T" + std::to_string(i), "Track title number " + std::to_string(i),
                                        "Artist name " + std::to_string(i), std::nullopt, std::nullopt, std::nullopt,
                                        std::nullopt);
}

std::shared_ptr<const platform::Image> thumbnail() {
    // Built on the first call and shared by every row and by the cairo side, so making the image
    // stays out of both drawing loops.
    static const auto image = platform::Image::filled({65, 65}, kScale, 90, 90, 90);
    return image;
}

struct RowText {
    std::string text;
    platform::Rect rect;
    platform::FontPtr font;
};

// One screen in two forms: the view tree under root, and a flat copy of what the rows show. The
// rects are in root's coordinates, one row and one image per cell and two texts, title then
// artist, so direct drawing needs no view while it is timed.
struct RowsScreen {
    std::shared_ptr<platform::View> root;
    std::vector<platform::Rect> rows, images;
    std::vector<RowText> texts;
};

RowsScreen screenOfTrackRows() {
    RowsScreen screen;
    screen.root = std::make_shared<platform::View>(platform::Rect(0, 0, kWidth, kHeight));
    const double height = VQUFeaturedImageTableCell::featuredRowHeight();
    std::vector<std::shared_ptr<VQUTrackTableCell>> cells;
    // A row is added as long as its top lies above the bottom edge, so the last one may be cut
    // off: a height of 100 would give 7 rows, with tops from 0 to 600. The height must be positive
    // or the loop would not end.
    for (long i = 0; i * height < kHeight; ++i) {
        auto cell = VQUTrackTableCell::initWithItemListHost({});
        cell->setFrame({0, i * height, kWidth, height});
        cell->setItem(benchTrack(i));
        cell->mainImageView()->setImage(thumbnail());
        screen.root->addSubview(cell);
        cells.push_back(cell);
    }
    // The frames and label rects are read just below, so the layout has to be settled first.
    screen.root->layoutIfNeeded();
    const platform::View* root = screen.root.get();
    for (const auto& cell : cells) {
        screen.rows.push_back(cell->frame());
        const auto& image = cell->mainImageView();
        // Bounds are relative to the image view itself; the cairo side draws without nesting, so
        // it needs the place within root.
        screen.images.push_back(image->convertRectToView(image->bounds(), root));
        for (const auto& label : {cell->titleLabel(), cell->artistLabel()})
            screen.texts.push_back({label->text(), label->convertRectToView(label->bounds(), root), label->font()});
    }
    return screen;
}

using viewdrawbench::perScreen;

void BM_TrackRowsThroughViews(benchmark::State& state) {
    // Declared first so that it is destroyed last, after the views that were made under it.
    platform::TestEnvironment env;
    RowsScreen screen = screenOfTrackRows();
    viewdrawbench::drawEveryIteration(state, *screen.root, kWidth, kHeight, kScale);
}
BENCHMARK(BM_TrackRowsThroughViews)->Unit(benchmark::kMillisecond);

// The rows' dark backgrounds, thumbnails and texts straight onto the surface, laying the texts
// out on every draw as a program drawing them would.
void BM_TrackRowsCairoPango(benchmark::State& state) {
    platform::TestEnvironment env;
    // The same rows are built here only to take their places, texts and fonts; the tree itself is
    // not drawn.
    const RowsScreen screen = screenOfTrackRows();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kWidth * kScale), int(kHeight * kScale));
    cairo_surface_t* image = platform::createImageSurface(*thumbnail());
    auto& registry = platform::FontRegistry::shared();
    // Taken once the views are built and held through the loop, so no text pays for locking.
    auto lock = registry.lock(); // the fonts' context is shared with the views
    for (auto _ : state) {
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, kScale, kScale);
        for (const platform::Rect& row : screen.rows) {
            cairo_set_source_rgba(cr, 34 / 255.0, 34 / 255.0, 34 / 255.0, 1);
            cairo_rectangle(cr, row.x(), row.y(), row.width(), row.height());
            cairo_fill(cr);
        }
        for (const platform::Rect& at : screen.images) {
            // The surface scale is undone around the image so that its pixels land one to one: 2 x
            // 1/2 = 1, while an image at point (10, 20) still starts at pixel (20, 40). The
            // restore keeps this from shifting the next image.
            cairo_save(cr);
            cairo_translate(cr, at.x(), at.y());
            cairo_scale(cr, 1 / kScale, 1 / kScale);
            cairo_set_source_surface(cr, image, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        // The last restore brought back the dark row colour as the source, so without this the
        // texts would vanish into their backgrounds.
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        for (const RowText& text : screen.texts) {
            PangoLayout* layout = pango_layout_new(registry.context());
            pango_layout_set_font_description(layout, text.font->pangoDescription());
            // Pango counts 1024 units to the point, so a label 200 wide becomes 204,800.
            pango_layout_set_width(layout, int(text.rect.width() * PANGO_SCALE));
            // A negative height counts lines per paragraph instead of units; with ellipsizing on,
            // -1 keeps each text to one line.
            pango_layout_set_height(layout, -1);
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
            pango_layout_set_text(layout, text.text.c_str(), int(text.text.size()));
            // Pango places the layout's top left corner here, not its baseline, so the label's
            // origin can be used as it is.
            cairo_move_to(cr, text.rect.x(), text.rect.y());
            pango_cairo_show_layout(cr, layout);
            g_object_unref(layout);
        }
        cairo_destroy(cr);
    }
    cairo_surface_destroy(image);
    cairo_surface_destroy(surface);
    perScreen(state);
    long shown = 0;
    for (const RowText& text : screen.texts) shown += text.text.empty() ? 0 : 1;
    state.counters["texts"] = double(shown);
}
BENCHMARK(BM_TrackRowsCairoPango)->Unit(benchmark::kMillisecond);

// 2,000 tracks, each row dequeued for reuse and given its track.
class TrackRowsSource : public platform::TableViewDataSource {
public:
    // All tracks are made up front, so a scroll step pays for filling a cell but not for creating
    // its model.
    TrackRowsSource() {
        for (long i = 0; i < 2000; ++i) tracks_.push_back(benchTrack(i));
    }
    long numberOfRowsInSection(platform::TableView&, long) override { return long(tracks_.size()); }
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override {
        auto cell =
            std::dynamic_pointer_cast<VQUTrackTableCell>(table.dequeueReusableCellWithIdentifier(VQUTrackTableCell::kClassName));
        // The cast gives null for a missing cell as well as for one of another type; both end in a
        // new cell. A reused cell still holds its former track until setItem runs, so both paths
        // go through it.
        if (!cell) cell = VQUTrackTableCell::initWithItemListHost({});
        cell->setItem(tracks_[std::size_t(path.row)]);
        return cell;
    }

private:
    std::vector<std::shared_ptr<PeravoTrack>> tracks_;
};

void BM_TrackRowsScrollStep(benchmark::State& state) {
    constexpr double kFrame = 1.0 / 60, kStep = 24;
    platform::TestEnvironment env;
    auto source = std::make_shared<TrackRowsSource>();
    auto table = std::make_shared<platform::TableView>(platform::Rect(0, 0, kWidth, kHeight));
    table->setRowHeight(VQUFeaturedImageTableCell::featuredRowHeight());
    table->setDataSource(source);
    table->reloadData();
    table->layoutIfNeeded();
    const double end = table->maximumContentOffset().y;
    double y = 0, direction = 1;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Turns before a step would leave the content. With an end of 1,000, y climbs to 984;
        // 1,008 would be too far, so the next step goes back to 960. y is the loop's own tally and
        // is not read back from the table.
        if (y + direction * kStep > end || y + direction * kStep < 0) direction = -direction;
        y += direction * kStep;
        table->dragBy({0, direction * kStep}, {}, 1);
        // Nothing is drawn here, so pending cell layout is forced by hand to count in the step.
        for (const auto& cell : table->visibleCells()) cell->layoutIfNeeded();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.counters["time_per_scroll_step"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // For example, 1,000 steps in 0.5 s give 1/60 x 1,000 / 0.5, about 33 steps per frame.
    state.counters["steps_per_16.7ms_frame"] = kFrame * double(state.iterations()) / elapsed.count();
}
BENCHMARK(BM_TrackRowsScrollStep)->Unit(benchmark::kMicrosecond);

} // namespace trackrowsbench
