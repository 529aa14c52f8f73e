// The height of a 20-panel card, which the card table asks at each display, against bare Pango
// measuring the same title and content labels at the same width. The ratio is ours over Pango's
// (goal: within 1.5x).
#include "Classes/Model/VQFPanel.h"
#include "Classes/cardkinds/CardKindsInstaller.h"
#include "Classes/cardkinds/sidescrolling/VQFPanelContentDataSource.h"
#include "Classes/cardkinds/sidescrolling/VQUPanelCardController.h"
#include "Classes/cardkinds/sidescrolling/VQUPanelCardRow.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontRegistry.h"

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <future>
#include <string>

namespace panelcardheightbench {

// Builds one card from generated XML and times its height calculation, then times the same labels
// measured directly with Pango. Both benchmarks take their card from the same helper, so the texts
// are identical, and parsing stays outside the timed loops. The Pango side repeats the card's
// minimum height and label width by hand, so a change to the card's layout has to be carried over
// there.
constexpr int kPanels = 20;

std::shared_ptr<VQUPanelCardController> panelCard() {
    CardKindsInstaller::install();
    // The panel_height of 150 is also the starting value of the Pango loop; the two have to change
    // together.
    std::string xml = R"(<page><card type="sidescrolling_panel_card" name="p" panel_height="150"><data_objects>
        <data_object name="panels"><panels>)";
    // Every panel gets both a title and a content, which the Pango side dereferences unchecked.
    // The number in each makes all 20 texts differ.
    for (int i = 0; i < kPanels; ++i)
        xml += "<panel title=\"Panel " + std::to_string(i) +
               "\"><content>Hold the button while a song plays and the name, the words and the album follow in a moment, "
               "number " +
               std::to_string(i) + ".</content></panel>";
    xml += "</panels></data_object></data_objects></card></page>";
    auto page = VQFPageContentDataSource::initWithXMLData(platform::Data(xml.begin(), xml.end()));
    std::promise<void> done;
    page->parsePageWithCompletionHandler([&done](bool, const std::optional<platform::Error>&) { done.set_value(); },
                                         platform::DispatchQueue::create("bench.panels"));
    // Waiting here keeps the promise alive until the handler, which holds it by reference, has
    // run.
    done.get_future().wait();
    return std::make_shared<VQUPanelCardController>(page->cardSpecifiers().front()->contentDataSource);
}

void BM_PanelCardHeight(benchmark::State& state) {
    auto card = panelCard();
    // The same card is asked each time, so whatever it keeps between calls is part of the result.
    for (auto _ : state) benchmark::DoNotOptimize(card->panelCardHeight());
}
BENCHMARK(BM_PanelCardHeight)->Unit(benchmark::kMicrosecond);

// Returns the logical height in pixels, which covers the font's full line and not just the inked
// part. The layout uses the registry's shared context, so the caller holds the registry's lock.
double pangoHeight(const std::string& text, const platform::FontPtr& font, double width, bool wrap) {
    PangoLayout* layout = pango_layout_new(platform::FontRegistry::shared().context());
    pango_layout_set_font_description(layout, font->pangoDescription());
    pango_layout_set_text(layout, text.data(), int(text.size()));
    if (wrap) {
        // Pango counts in units of 1/1024 pixel, so a width of 100 is passed as 102400. Without
        // wrapping the width stays unset and the text keeps to one line.
        pango_layout_set_width(layout, int(width * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return logical.height;
}

void BM_PangoPanelLabels(benchmark::State& state) {
    auto card = panelCard();
    const auto& panels = *card->panelContent()->panels();
    const auto titleFont = platform::Font::systemFontOfSize(VQUPanelCardRow::kTitleFontSize);
    const auto contentFont = platform::Font::systemFontOfSize(VQUPanelCardRow::kContentFontSize);
    const double width = VQUPanelCardRow::panelWidth() - 2 * VQUPanelCardRow::kPanelInset;
    platform::FontRegistry& registry = platform::FontRegistry::shared();
    for (auto _ : state) {
        // Taken once per pass and held over all 20 panels, so its cost is timed as well.
        auto lock = registry.lock();
        // The card is as high as its tallest panel, but at least 150. Labels of 20 and 60 give 20
        // + 60 + 62 = 142 and leave 150; a content of 80 raises it to 162.
        double tallest = 150;
        for (const auto& panel : panels)
            tallest = std::max(tallest, pangoHeight(*panel->title(), titleFont, width, false) +
                                            pangoHeight(*panel->content(), contentFont, width, true) + 62);
        benchmark::DoNotOptimize(tallest);
    }
}
BENCHMARK(BM_PangoPanelLabels)->Unit(benchmark::kMicrosecond);

} // namespace panelcardheightbench
