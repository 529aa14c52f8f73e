// A page of 100 cards applied again to a shown page of the same cards, as a refresh does: the
// page XML is parsed, every card controller is kept by name and type, the table takes the
// update batches and lays out its visible cells. Against libxml2's bare SAX parse of the same
// XML in the same run (goal: within 5x). "frames_of_16.7ms" says how many 60 Hz frames one
// refresh takes on the main thread.
#include "Classes/cardkinds/CardKindsInstaller.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUPageViewController.h"
#include "EmptySaxParse.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace cardpageapplybench {

constexpr int kCards = 100;
constexpr std::size_t kChunkSize = 64 * 1024; // the platform parser's piece size
constexpr double kFrame = 1.0 / 60;

// Album lists and numbered track lists, alternately; no images, so nothing waits on the network.
const platform::Data& pageDocument() {
    static const platform::Data document = [] {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<corvane search_token=\"bench\">\n"
                          "<page type=\"generic\" page_title=\"Bench\" layout_id=\"bench_1\"/>\n";
        for (int i = 0; i < kCards; ++i) {
            const std::string n = std::to_string(i);
            if (i % 2 == 0) {
                xml += "<card type=\"album_list_card\" name=\"albums" + n + "\" title=\"Albums " + n +
                       "\"><data_objects><data_object name=\"albums\"><album_list total_count=\"3\"><albums>";
                for (int a = 0; a < 3; ++a)
                    xml += "<album album_id=\"AL" + n + "_" + std::to_string(a) + "\" album_name=\"Album " + std::to_string(a) +
                           "\" artist_name=\"Artist " + n + "\" date=\"2001-05-01\" tracks_count=\"8\"/>";
                xml += "</albums></album_list></data_object></data_objects></card>\n";
                continue;
            }
            xml += "<card type=\"top_track_list_card\" name=\"tracks" + n + "\" title=\"Top tracks " + n +
                   "\" type_variant=\"number_play_track_artist\"><data_objects><data_object name=\"tracks\">"
                   "<track_list total_count=\"3\"><tracks>";
            for (int t = 0; t < 3; ++t)
                xml += "<track track_id=\"T" + n + "_" + std::to_string(t) + "\" title=\"Song " + std::to_string(t) +
                       "\" artist_display_name=\"Artist " + n + "\"/>";
            xml += "</tracks></track_list></data_object></data_objects></card>\n";
        }
        xml += "</corvane>\n";
        return platform::Data(xml.begin(), xml.end());
    }();
    return document;
}

void BM_CardPageRefreshOfAShownPage(benchmark::State& state) {
    platform::TestEnvironment env;
    CardKindsInstaller::install();
    auto page = std::make_shared<VQUPageViewController>();
    auto window = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 667});
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    auto apply = [&] {
        page->pageController()->updateWithPageXMLData(pageDocument());
        env.runUntil(
            [&] {
                window->layoutIfNeeded();
                return !page->isBusy();
            },
            60);
        if (const auto& table = page->pageController()->cardTableView())
            for (const auto& cell : table->tableView()->visibleCells()) cell->layoutIfNeeded();
    };
    apply(); // the page is shown with its cards
    const auto shown = page->pageController()->cardControllers();
    const auto cards = shown.size();
    apply();
    if (page->pageController()->cardControllers() != shown) {
        state.SkipWithError("the cards were made anew instead of kept");
        return;
    }
    if (cards != static_cast<std::size_t>(kCards)) {
        state.SkipWithError(("only " + std::to_string(cards) + " cards were made").c_str());
        return;
    }
    // Each refresh follows a bare parse of the same page, each timed on its own: on a shared
    // machine whose speed drifts over seconds, the ratio of neighbouring runs is steadier than that
    // of two separate benchmarks. "refresh_over_sax" is the median of the ratios; the bare parses
    // are left out of the real time.
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios;
    Clock::duration refreshes{};
    for (auto _ : state) {
        state.PauseTiming();
        const auto start = Clock::now();
        parseWithEmptyCallbacks(pageDocument(), kChunkSize);
        const auto bare = Clock::now();
        state.ResumeTiming();
        apply();
        const auto refreshed = Clock::now();
        refreshes += refreshed - bare;
        ratios.push_back(std::chrono::duration<double>(refreshed - bare).count() /
                         std::chrono::duration<double>(bare - start).count());
    }
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
    state.counters["cards"] = static_cast<double>(cards);
    state.counters["refresh_over_sax"] = ratios[ratios.size() / 2];
    state.counters["frames_of_16.7ms"] = std::chrono::duration<double>(refreshes).count() / double(state.iterations()) / kFrame;
}
BENCHMARK(BM_CardPageRefreshOfAShownPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Libxml2SaxOfTheCardPage(benchmark::State& state) {
    const platform::Data& xml = pageDocument();
    for (auto _ : state) parseWithEmptyCallbacks(xml, kChunkSize);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_Libxml2SaxOfTheCardPage)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace cardpageapplybench
