// Card rows' backgrounds: a small card image stretched over each row of a screen, as image
// views draw it (scaled whole, and in nine pieces by its caps), against bare cairo filling the
// same rectangles from the same surface. Compare the per-screen times; the ratio is ours over cairo's.
#include "ViewDrawBench.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageDrawing.h"
#include "platform/ui/ImageView.h"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace stretchedimagebench {

constexpr double kWidth = 375, kHeight = 667, kScale = 2, kRowHeight = 78, kSide = 6;
constexpr int kRows = int(kHeight / kRowHeight);

// A 5 x 5 point card: opaque dark grey with a lighter 2-point rim, at two pixels a point.
std::shared_ptr<const platform::Image> cardImage() {
    const int side = 10;
    std::vector<std::uint8_t> rgba(std::size_t(side * side * 4));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool rim = x < 4 || y < 4 || x >= side - 4 || y >= side - 4;
            std::uint8_t* p = &rgba[std::size_t((y * side + x) * 4)];
            p[0] = p[1] = p[2] = rim ? 64 : 34;
            p[3] = 255;
        }
    return std::make_shared<const platform::Image>(side, side, 2.0, std::move(rgba));
}

// A screen of rows, each a card image view inset at both sides.
std::shared_ptr<platform::View> rowsScreen(platform::EdgeInsets caps) {
    auto root = std::make_shared<platform::View>(platform::Rect{0, 0, kWidth, kHeight});
    for (int row = 0; row < kRows; ++row) {
        auto view =
            std::make_shared<platform::ImageView>(platform::Rect{kSide, row * kRowHeight, kWidth - 2 * kSide, kRowHeight});
        view->setImage(cardImage());
        view->setCapInsets(caps);
        view->setContentMode(platform::ContentMode::ScaleToFill);
        root->addSubview(view);
    }
    return root;
}

void BM_ImageViewsScaledCardRows(benchmark::State& state) {
    auto root = rowsScreen({});
    viewdrawbench::drawEveryIteration(state, *root, kWidth, kHeight, kScale);
}
BENCHMARK(BM_ImageViewsScaledCardRows)->Unit(benchmark::kMicrosecond);

void BM_ImageViewsNinePieceCardRows(benchmark::State& state) {
    auto root = rowsScreen({2, 2, 2, 2});
    viewdrawbench::drawEveryIteration(state, *root, kWidth, kHeight, kScale);
}
BENCHMARK(BM_ImageViewsNinePieceCardRows)->Unit(benchmark::kMicrosecond);

void BM_CairoScaledCardRows(benchmark::State& state) {
    auto image = cardImage();
    cairo_surface_t* source = platform::createImageSurface(*image);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kWidth * kScale), int(kHeight * kScale));
    const double w = image->pixelWidth(), h = image->pixelHeight();
    for (auto _ : state) {
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, kScale, kScale);
        for (int row = 0; row < kRows; ++row) {
            cairo_save(cr);
            cairo_translate(cr, kSide, row * kRowHeight);
            cairo_scale(cr, (kWidth - 2 * kSide) / w, kRowHeight / h);
            cairo_set_source_surface(cr, source, 0, 0);
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_rectangle(cr, 0, 0, w, h);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        cairo_destroy(cr);
    }
    cairo_surface_destroy(surface);
    cairo_surface_destroy(source);
    viewdrawbench::perScreen(state);
}
BENCHMARK(BM_CairoScaledCardRows)->Unit(benchmark::kMicrosecond);

} // namespace stretchedimagebench
