// Each page XML document becomes the page model once; the cost of building it (cards, their
// content, data objects, tracks with tags, ad tracking and links) is compared with libxml2's
// SAX2 push parser doing nothing with its events, over the same bytes in the same chunks.
// Freeing the model, with the page's parse queue, is not timed.
#include "Classes/cards/VQFPageContentDataSource.h"
#include "platform/foundation/DispatchQueue.h"

#include "EmptySaxParse.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <vector>

namespace pagemodelbench {

constexpr std::size_t kChunkSize = 64 * 1024; // the platform parser's piece size

// About 1 MB: 50 list cards of 20 tracks, each with a tag, ad tracking and links.
const platform::Data& pageDocument() {
    static const platform::Data document = [] {
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<corvane search_token=\"t\"><page type=\"home\" page_title=\"Home\"/>\n";
        for (int c = 0; c < 50; ++c) {
            std::string n = std::to_string(c);
            xml += "<card type=\"top_track_list_card\" name=\"card" + n + "\" title=\"Card " + n +
                   "\" bg_color=\"#202020\">\n"
                   "<data_objects><data_object name=\"tracks\"><track_list total_count=\"100\"><tracks>\n";
            for (int t = 0; t < 20; ++t) {
                std::string id = n + "-" + std::to_string(t);
                xml += "<track track_id=\"T" + id + "\" title=\"Song " + id + " &amp; friends\" artist_display_name=\"Artist " +
                       id + "\" album_image_url=\"https://img.example.test/" + id +
                       ".jpg\" preview_url=\"https://p.example.test/" + id +
                       ".mp3\">\n <tag text=\"New\" text_color=\"#ffffff\" color=\"#ff0000\" text_style=\"italic\">"
                       "<ad_tracking id=\"ad" +
                       id + "\" campaign_name=\"spring\" position=\"" + std::to_string(t) +
                       "\">"
                       "<impression_url url=\"https://ads.example.test/i?ad=" +
                       id + "\"/><click_url url=\"https://ads.example.test/c?ad=" + id +
                       "\"/></ad_tracking></tag>\n"
                       " <external_links><external_link title=\"Buy " +
                       id + "\" url=\"https://shop.example.test/" + id +
                       "\" image=\"https://img.example.test/shop.png\"/><external_link title=\"Stream\" "
                       "url=\"https://stream.example.test/" +
                       id + "\"/><external_link title=\"Lyrics of Song " + id + "\" url=\"https://lyrics.example.test/" + id +
                       "\" image=\"https://img.example.test/lyrics.png\"/></external_links>\n"
                       " <external_link title=\"More by Artist " +
                       id + "\" url=\"https://www.example.test/artist/" + id + "?from=page&amp;card=" + n +
                       "\" image=\"https://img.example.test/artist/" + id + ".jpg\"/>\n</track>\n";
            }
            xml += "</tracks></track_list></data_object>\n<data_object name=\"sponsor\"><external_link title=\"Sponsor " + n +
                   "\" image=\"https://img.example.test/s.png\"/></data_object></data_objects></card>\n";
        }
        xml += "</corvane>\n";
        return platform::Data(xml.begin(), xml.end());
    }();
    return document;
}

void BM_Libxml2Sax2PushEmptyCallbacksOnPage(benchmark::State& state) {
    const platform::Data& xml = pageDocument();
    state.counters["bytes"] = static_cast<double>(xml.size());
    for (auto _ : state) parseWithEmptyCallbacks(xml, kChunkSize);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_Libxml2Sax2PushEmptyCallbacksOnPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// Parses the page into its model on the page's own queue and waits for the completion, as a
// page's reader does; the fetcher hands its reply over without a copy.
bool parseIntoModel(platform::Data reply, const std::shared_ptr<platform::DispatchQueue>& queue,
                    std::shared_ptr<VQFPageContentDataSource>& page) {
    page = VQFPageContentDataSource::initWithXMLData(std::move(reply));
    std::promise<bool> done;
    page->parsePageWithCompletionHandler([&done](bool ok, const std::optional<platform::Error>&) { done.set_value(ok); }, queue);
    return done.get_future().get() && page->cardSpecifiers().size() == 50;
}

void BM_PageContentDataSourceIntoModel(benchmark::State& state) {
    const platform::Data& xml = pageDocument();
    auto queue = platform::DispatchQueue::create("bench.page_model");
    for (auto _ : state) {
        state.PauseTiming();
        platform::Data reply = xml;
        state.ResumeTiming();
        std::shared_ptr<VQFPageContentDataSource> page;
        if (!parseIntoModel(std::move(reply), queue, page)) state.SkipWithError("page did not parse");
        benchmark::DoNotOptimize(page);
        // Freeing the model is its reader's business, as the tree benchmark leaves freeing the tree:
        // once the completion has let the page go, the page is freed untimed.
        state.PauseTiming();
        queue->sync([] {});
        page.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
// The parse runs on the page's own queue: wall time is the fair measure for both.
BENCHMARK(BM_PageContentDataSourceIntoModel)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two sides above in turns, each timed on its own: on a shared machine whose speed drifts over
// seconds, the ratio of neighbouring runs is steadier than that of two separate benchmarks.
// "model_over_sax" is the median of the ratios.
void BM_PageModelOverBareSaxInTurns(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const platform::Data& xml = pageDocument();
    auto queue = platform::DispatchQueue::create("bench.page_model");
    std::vector<double> ratios;
    for (auto _ : state) {
        platform::Data reply = xml;
        std::shared_ptr<VQFPageContentDataSource> page;
        const auto start = Clock::now();
        parseWithEmptyCallbacks(xml, kChunkSize);
        const auto bare = Clock::now();
        const bool parsed = parseIntoModel(std::move(reply), queue, page);
        const auto built = Clock::now();
        if (!parsed) state.SkipWithError("page did not parse");
        ratios.push_back(std::chrono::duration<double>(built - bare).count() /
                         std::chrono::duration<double>(bare - start).count());
        state.PauseTiming();
        queue->sync([] {});
        page.reset();
        state.ResumeTiming();
    }
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
    state.counters["model_over_sax"] = ratios[ratios.size() / 2];
}
BENCHMARK(BM_PageModelOverBareSaxInTurns)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace pagemodelbench
