// Reading a 200 KB page as it arrives in 16 KB pieces (title, links, frames, refresh), against a
// bare htmlReadMemory of the whole page. The ratio is ours over libxml2's tree read (goal: within 2x).
#include "platform/ui/WebDocumentReader.h"

#include <benchmark/benchmark.h>
#include <libxml/HTMLparser.h>

#include <string>

namespace webdocumentreaderbench {

const std::string& page() {
    // Built once, on a first call made before the timed loop, so both benchmarks parse the same
    // bytes and neither pays for making them.
    static const std::string html = [] {
        std::string text = "<html><head><title>A long page</title><meta http-equiv='refresh' content='60'></head><body>";
        // The size is checked before each entry and entries are added whole, so the page ends
        // slightly above 204,800 bytes.
        for (int i = 0; text.size() < 200 * 1024; ++i) {
            text += "<div class='row'><h2>Entry " + std::to_string(i) +
                    "</h2><p>Some words about the entry, with a <a href='/e/" + std::to_string(i) +
                    "'>link</a> and more words after it.</p>";
            if (i % 50 == 0) text += "<iframe src='/frame/" + std::to_string(i) + "'></iframe>";
            text += "</div>";
        }
        return text + "</body></html>";
    }();
    return html;
}

void BM_WebDocumentReaderPage(benchmark::State& state) {
    const std::string& html = page();
    for (auto _ : state) {
        // A reader takes in one page, so each iteration starts a new one; its construction and
        // destruction are timed, as the tree's are on the other side.
        platform::WebDocumentReader reader(std::string("https://www.example.test/page"));
        // Pieces are views cut at fixed offsets, even inside a tag. substr shortens the last one:
        // 12 full pieces cover 196,608 bytes and a 13th takes the rest.
        for (std::size_t at = 0; at < html.size(); at += 16 * 1024) reader.feed(std::string_view(html).substr(at, 16 * 1024));
        reader.finish();
        benchmark::DoNotOptimize(reader.links().size());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(html.size()));
}
BENCHMARK(BM_WebDocumentReaderPage)->Unit(benchmark::kMillisecond);

void BM_HtmlReadMemoryPage(benchmark::State& state) {
    const std::string& html = page();
    for (auto _ : state) {
        htmlDocPtr doc = htmlReadMemory(html.data(), int(html.size()), nullptr, "UTF-8",
                                        HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_RECOVER);
        benchmark::DoNotOptimize(doc);
        // The caller owns the tree, so it is freed on each pass, within the timing.
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(html.size()));
}
BENCHMARK(BM_HtmlReadMemoryPage)->Unit(benchmark::kMillisecond);

} // namespace webdocumentreaderbench
