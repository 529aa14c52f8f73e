// A line change of time-synchronised lyrics on a 200-line song: the lyrics view hears a new time,
// reloads the rows of the line left and the line now sung (restyled, the new one on its
// highlight), scrolls the new line to the middle and the 320 x 480 view is drawn. Against that,
// Pango and cairo do the same directly in the same run: lay the two changed lines out again in
// their new styles (the other rows keep theirs, as reused cells would), fill the sung line's
// highlight strips and draw the rows on screen at the places, fonts and colours the view uses.
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/cardkinds/pages/VQULyricsView.h"
#include "Classes/cardkinds/pages/VQUVersefallTableViewCell.h"
#include "PlayerSDK/VQDPlayerLyricsAligner.h"
#include "ViewDrawBench.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/FontRegistry.h"
#include "support/LyricsFixtures.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lyricslinechangebench {

constexpr double kWidth = 320, kHeight = 480, kScale = 2;
constexpr int kLines = 200;
constexpr double kLineSeconds = 2;

// Lines of varied length; every seventh wraps onto a second line.
std::string lyricLine(int i) {
    std::string line = "Line " + std::to_string(i) + " of the evening song";
    if (i % 3 == 0) line += " on the harbour wall";
    if (i % 7 == 0) line += ", lanterns lit for one and all until the light is gone";
    return line;
}

// The seconds at which line i is sung: it is current from half a second before.
double timeOfLine(int i) { return i * kLineSeconds; }

// The lyrics view of a 200-line song timed by an aligner, laid out at 320 x 480.
struct Song {
    std::shared_ptr<VQULyricsView> view;
    std::shared_ptr<VQDPeravoLyricsAligner> aligner;

    Song() {
        std::vector<testsupport::TimedLine> lines;
        for (int i = 0; i < kLines; ++i) lines.push_back({lyricLine(i), timeOfLine(i)});
        auto track = testsupport::trackWithAlignedLyrics("1", lines);
        // A recognised song: the view takes the aligner it is given for it.
        VQULyricsView::setRecognitionAlignerMaker(
            [](const std::shared_ptr<VQDMediaContainer>& container, double, const std::optional<std::string>&) {
                return VQDPeravoLyricsAligner::create<VQDPlayerLyricsAligner>(container);
            });
        view = VQULyricsView::create({0, 0, kWidth, kHeight});
        view->setContainer(VQDMediaContainer::initWithTrack(track, 1, std::string("search")));
        view->layoutIfNeeded();
        aligner = view->lyricsAligner();
    }
    ~Song() {
        view->setContainer(nullptr);
        VQULyricsView::setRecognitionAlignerMaker(nullptr);
    }
    // The next line is sung (after the last, the first again).
    int advance(int line) {
        const int next = (line + 1) % kLines;
        view->lyricsAlignerAlignmentTimeDidChange(*aligner, timeOfLine(next));
        return next;
    }
};

void BM_LyricsLineChangeThroughView(benchmark::State& state) {
    platform::TestEnvironment env;
    Song song;
    if (!song.aligner || song.view->lines().size() != std::size_t(kLines) || song.advance(kLines - 1) != 0 ||
        song.view->currentVersefallLineIndex() != 0) {
        state.SkipWithError("the lyrics view does not follow the aligned song");
        return;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kWidth * kScale), int(kHeight * kScale));
    int line = 0;
    for (auto _ : state) {
        line = song.advance(line);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, kScale, kScale);
        platform::ViewRenderer::draw(*song.view, cr);
        cairo_destroy(cr);
    }
    cairo_surface_destroy(surface);
    viewdrawbench::perScreen(state);
}
BENCHMARK(BM_LyricsLineChangeThroughView)->Unit(benchmark::kMicrosecond);

// What the direct side needs of the view's layout: each row's place in the list, where a row's
// text begins inside it and how wide it may run.
struct Geometry {
    std::vector<platform::Rect> rows;
    platform::Point textOffset;
    double textWidth = 0;
};

Geometry geometryOf(Song& song) {
    Geometry geometry;
    auto& table = *song.view->tableView();
    for (int i = 0; i < kLines; ++i) geometry.rows.push_back(table.rectForRowAtIndexPath({long(i), 0}));
    for (const auto& cell : table.visibleCells()) {
        auto row = std::dynamic_pointer_cast<VQUVersefallTableViewCell>(cell);
        if (!row) continue;
        const auto& text = row->textView();
        const auto inset = text->textContainerInset();
        const platform::Rect at = text->convertRectToView(text->bounds(), row.get());
        geometry.textOffset = {at.x() + inset.left, at.y() + inset.top};
        geometry.textWidth = at.width() - inset.left - inset.right;
        break;
    }
    return geometry;
}

void setColor(cairo_t* cr, const platform::ColorPtr& color) {
    double r = 0, g = 0, b = 0, a = 0;
    if (color) color->getRed(&r, &g, &b, &a);
    cairo_set_source_rgba(cr, r, g, b, a);
}

void BM_LyricsLineChangeCairoPango(benchmark::State& state) {
    platform::TestEnvironment env;
    Song song;
    const Geometry geometry = geometryOf(song);
    if (geometry.textWidth <= 0) {
        state.SkipWithError("the lyrics view shows no rows");
        return;
    }
    const LyricLineConfiguration& configuration = song.view->lyricLineConfiguration();
    const double padding = configuration.versefallTextHighlightPadding;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kWidth * kScale), int(kHeight * kScale));
    auto& registry = platform::FontRegistry::shared();
    auto lock = registry.lock(); // the fonts' context is shared with the views
    std::map<int, PangoLayout*> layouts;
    auto layoutLine = [&](int i, VQULyricTextType type) {
        if (auto found = layouts.find(i); found != layouts.end()) g_object_unref(found->second);
        PangoLayout* layout = pango_layout_new(registry.context());
        pango_layout_set_font_description(layout, configuration.fontFor(type, 0)->pangoDescription());
        pango_layout_set_width(layout, int(geometry.textWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_spacing(layout, int(padding / 2 * PANGO_SCALE));
        const std::string text = lyricLine(i);
        pango_layout_set_text(layout, text.c_str(), int(text.size()));
        layouts[i] = layout;
    };
    int line = 0;
    for (auto _ : state) {
        const int previous = line;
        line = (line + 1) % kLines;
        layoutLine(previous, VQULyricTextTypeNonlive);
        layoutLine(line, VQULyricTextTypeLive);
        // The sung line in the middle, as far as the list lets it.
        const platform::Rect sung = geometry.rows[std::size_t(line)];
        const double maxOffset = std::max(0.0, geometry.rows.back().maxY() - kHeight);
        const double offset = std::clamp(sung.midY() - kHeight / 2, 0.0, maxOffset);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, kScale, kScale);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        for (int i = 0; i < kLines; ++i) {
            const platform::Rect row = geometry.rows[std::size_t(i)];
            if (row.maxY() <= offset || row.minY() >= offset + kHeight) continue;
            if (!layouts.count(i)) layoutLine(i, VQULyricTextTypeNonlive);
            PangoLayout* layout = layouts[i];
            const double x = row.x() + geometry.textOffset.x, y = row.y() - offset + geometry.textOffset.y;
            const VQULyricTextType type = i == line ? VQULyricTextTypeLive : VQULyricTextTypeNonlive;
            if (type == VQULyricTextTypeLive) {
                // One strip per laid-out line, each reaching up to the one before.
                setColor(cr, configuration.highlightColorFor(type));
                PangoLayoutIter* iter = pango_layout_get_iter(layout);
                do {
                    PangoRectangle extents;
                    pango_layout_iter_get_line_extents(iter, nullptr, &extents);
                    cairo_rectangle(
                        cr, x + extents.x / double(PANGO_SCALE) - padding, y + extents.y / double(PANGO_SCALE) - padding,
                        extents.width / double(PANGO_SCALE) + 2 * padding, extents.height / double(PANGO_SCALE) + 2 * padding);
                } while (pango_layout_iter_next_line(iter));
                pango_layout_iter_free(iter);
                cairo_fill(cr);
            }
            setColor(cr, configuration.textColorFor(type));
            cairo_move_to(cr, x, y);
            pango_cairo_show_layout(cr, layout);
        }
        cairo_destroy(cr);
    }
    for (auto& [index, layout] : layouts) g_object_unref(layout);
    cairo_surface_destroy(surface);
    viewdrawbench::perScreen(state);
}
BENCHMARK(BM_LyricsLineChangeCairoPango)->Unit(benchmark::kMicrosecond);

} // namespace lyricslinechangebench
