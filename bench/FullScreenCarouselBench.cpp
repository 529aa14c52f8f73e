// The full-screen player's artwork carousel: one frame's scroll step over 20 items (cells
// reused, filled with artwork and halo, laid out with their round masks, and the carousel
// drawn) against cairo drawing the same halos and round artworks straight onto the surface.
// Counter: "per_step" is the time of one step, drawing included; the goal is within twice
// the raw drawing.
#include "Classes/cards/VQUPartialItemsCollectionView.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/playerscreens/controls/VQUPartialItemsCollectionViewCell.h"
#include "ViewDrawBench.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageDrawing.h"
#include "platform/ui/Screen.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>

namespace fullscreencarouselbench {

constexpr long kItems = 20;
constexpr long kPlaying = 7;
constexpr double kStep = 24;
constexpr double kScale = 2;
constexpr double kWidth = 320;
constexpr double kHeight = 174.8;

std::shared_ptr<const platform::Image> artwork() {
    static const auto image = platform::Image::filled({118.8, 118.8}, kScale, 200, 80, 40);
    return image;
}

// Twenty entries, the playing one with its halo, as the full-screen player fills them.
class Artworks : public platform::CollectionViewDataSource {
public:
    long numberOfItemsInSection(platform::CollectionView&, long) override { return kItems; }
    platform::CollectionViewCellPtr cellForItemAtIndexPath(platform::CollectionView& view,
                                                           const platform::IndexPath& indexPath) override {
        auto cell = std::static_pointer_cast<VQUPartialItemsCollectionViewCell>(
            view.dequeueReusableCellWithReuseIdentifier(VQUPartialItemsCollectionViewCell::kReuseIdentifier, indexPath));
        cell->artworkImgView()->setImage(artwork());
        cell->haloView()->setAlpha(indexPath.row == kPlaying ? 1 : 0);
        return cell;
    }
};

// The time of one step, and the phone's screen given back.
void finish(benchmark::State& state) {
    state.counters["per_step"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    platform::Screen::setBoundsForTesting(std::nullopt);
}

// Back and forth across the carousel, a step at a time.
struct Steps {
    double end;
    double x = 0, direction = 1;
    double next() {
        if (x + direction * kStep > end || x + direction * kStep < 0) direction = -direction;
        x += direction * kStep;
        return direction * kStep;
    }
};

struct Carousel {
    std::shared_ptr<Artworks> artworks = std::make_shared<Artworks>();
    std::shared_ptr<VQUPartialItemsCollectionView> view = VQUPartialItemsCollectionView::create({0, 0, kWidth, kHeight});
    Carousel() {
        view->registerCellFactory(VQUPartialItemsCollectionViewCell::kReuseIdentifier, [](platform::Rect frame) {
            return std::make_shared<VQUPartialItemsCollectionViewCell>(frame);
        });
        const double side = VQUPartialItemsCollectionViewCell::carouselItemWidth();
        const double inset = (kWidth - side) / 2;
        view->collectionViewLayout()->setSectionInset({(kHeight - side) / 2, inset, 0, inset});
        view->setDataSource(artworks);
        view->layoutIfNeeded();
    }
};

void BM_FullScreenCarouselStepThroughViews(benchmark::State& state) {
    platform::TestEnvironment env;
    platform::Screen::setBoundsForTesting(platform::Rect{0, 0, kWidth, 568});
    Carousel carousel;
    auto& view = *carousel.view;
    Steps steps{view.maximumContentOffset().x};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kWidth * kScale), int(kHeight * kScale));
    for (auto _ : state) {
        view.scrollBy({steps.next(), 0});
        for (const auto& cell : view.visibleCells()) cell->layoutIfNeeded();
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, kScale, kScale);
        platform::ViewRenderer::draw(view, cr);
        cairo_destroy(cr);
    }
    cairo_surface_destroy(surface);
    finish(state);
}
BENCHMARK(BM_FullScreenCarouselStepThroughViews)->Unit(benchmark::kMicrosecond);

// The same step drawn directly: for each item in sight at the offset, the translucent halo
// circle and the artwork clipped to its circle, at the places the cells take.
void BM_FullScreenCarouselStepCairo(benchmark::State& state) {
    platform::TestEnvironment env;
    platform::Screen::setBoundsForTesting(platform::Rect{0, 0, kWidth, 568});
    Carousel carousel;
    auto& view = *carousel.view;
    Steps steps{view.maximumContentOffset().x};
    const double side = VQUPartialItemsCollectionViewCell::carouselItemWidth();
    const double inset = VQUPartialItemsCollectionViewCell::carouselHaloInset(kWidth);
    std::vector<platform::Rect> frames;
    for (long row = 0; row < kItems; ++row) frames.push_back(view.layoutAttributesForItemAtIndexPath({0, row})->frame);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kWidth * kScale), int(kHeight * kScale));
    cairo_surface_t* image = platform::createImageSurface(*artwork());
    for (auto _ : state) {
        steps.next();
        const double x = steps.x;
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, kScale, kScale);
        cairo_translate(cr, -x, 0);
        for (long row = 0; row < kItems; ++row) {
            const auto& frame = frames[static_cast<std::size_t>(row)];
            if (frame.maxX() < x || frame.minX() > x + kWidth) continue;
            const double cx = frame.midX(), cy = frame.midY();
            if (row == kPlaying) {
                cairo_set_source_rgba(cr, 1, 1, 1, 0.15);
                cairo_arc(cr, cx, cy, side / 2, 0, 2 * M_PI);
                cairo_fill(cr);
            }
            cairo_save(cr);
            cairo_arc(cr, cx, cy, side / 2 - inset, 0, 2 * M_PI);
            cairo_clip(cr);
            cairo_translate(cr, frame.minX() + inset, frame.minY() + inset);
            cairo_scale(cr, 1 / kScale, 1 / kScale);
            cairo_set_source_surface(cr, image, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_destroy(cr);
    }
    cairo_surface_destroy(image);
    cairo_surface_destroy(surface);
    finish(state);
}
BENCHMARK(BM_FullScreenCarouselStepCairo)->Unit(benchmark::kMicrosecond);

} // namespace fullscreencarouselbench
