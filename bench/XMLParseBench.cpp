// Every XML server answer is parsed into the element tree on one shared queue; the cost of
// building the tree is compared with libxml2's SAX2 push parser doing nothing with its events,
// over the same page-like document fed in the same chunks.
#include "Classes/net/VQDDataDocument.h"
#include "Classes/net/VQDXMLDocumentParserPX.h"

#include "EmptySaxParse.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace xmlparsebench {

// At least `size` bytes: sections of items with attributes, text with references, nested details.
const platform::Data& pageDocument(std::size_t size) {
    static std::map<std::size_t, platform::Data> documents;
    auto& document = documents[size];
    if (document.empty()) {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<page id=\"chart\" version=\"3\">\n";
        for (int i = 0; xml.size() < size; ++i) {
            std::string n = std::to_string(i);
            xml += "  <section title=\"Section " + n + "\" kind=\"list\">\n";
            for (int j = 0; j < 5; ++j) {
                std::string id = n + "-" + std::to_string(j);
                xml += "    <item id=\"" + id + "\" href=\"https://example.test/track?id=" + id + "&amp;s=1\">\n";
                xml += "      <title>Song " + id + " &amp; friends (Caf\xc3\xa9 version)</title>\n";
                xml += "      <artist>Artist " + id + "</artist>\n";
                xml += "      <image url=\"https://img.example.test/" + id + ".jpg\" width=\"200\" height=\"200\"/>\n";
                xml += "    </item>\n";
            }
            xml += "  </section>\n";
        }
        xml += "</page>\n";
        document.assign(xml.begin(), xml.end());
    }
    return document;
}

// 10 KB to 10 MB: the tree's cost per byte should not depend on the document's size.
void documentSizes(benchmark::internal::Benchmark* benchmark) {
    for (std::int64_t kilobytes : {10, 100, 1024, 10 * 1024}) benchmark->Arg(kilobytes * 1024);
}

// Assembles the document as the fetcher does.
class DocumentBuilder : public VQDXMLDocumentParserPXDelegate {
public:
    std::shared_ptr<VQDDataDocument> document;

    void XMLDocumentParserDidFindRootElementName(VQDXMLDocumentParserPX&, const std::string& name,
                                                 const std::optional<platform::Dictionary>& attributes) override {
        document = VQDDataDocument::documentWithRootElement(VQDDataElement::dataElementWithName(name, attributes));
    }
    void XMLDocumentParserDidParseTopLevelElement(VQDXMLDocumentParserPX&,
                                                  const std::shared_ptr<VQDDataElement>& element) override {
        document->rootElement()->addElement(element);
    }
    void XMLDocumentParserDidFailWithError(VQDXMLDocumentParserPX&, const platform::Error&) override {}
    void XMLDocumentParserDidEndParsing(VQDXMLDocumentParserPX&) override {}
};

void BM_Libxml2Sax2PushEmptyCallbacks(benchmark::State& state) {
    const platform::Data& xml = pageDocument(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // Paused and resumed as often as the tree side below: the timer calls cost the same.
        state.PauseTiming();
        state.ResumeTiming();
        parseWithEmptyCallbacks(xml, VQDXMLDocumentParserPX::ChunkSize);
        state.PauseTiming();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_Libxml2Sax2PushEmptyCallbacks)->Apply(documentSizes)->Unit(benchmark::kMillisecond);

// Parses into a tree; the fetcher hands its reply over without a copy, and freeing the reply
// (which the bare side never has) and the tree (its reader's business) is not timed.
class TreeParse {
public:
    explicit TreeParse(const platform::Data& xml)
        : builder_(std::make_shared<DocumentBuilder>()), parser_(VQDXMLDocumentParserPX::parserWithXML(xml, builder_)) {}
    void parse() { parser_->parse(); }
    bool madeDocument() const { return builder_->document && builder_->document->rootElement()->countOfElements() > 0; }
    template <typename Visit>
    void forEachElement(Visit visit) const {
        std::vector<const VQDDataElement*> open{builder_->document->rootElement().get()};
        while (!open.empty()) {
            const VQDDataElement* element = open.back();
            open.pop_back();
            visit(*element);
            for (const auto& child : element->elements()) open.push_back(child.get());
        }
    }

private:
    std::shared_ptr<DocumentBuilder> builder_;
    std::shared_ptr<VQDXMLDocumentParserPX> parser_;
};

void BM_VQDXMLDocumentParserPXIntoTree(benchmark::State& state) {
    const platform::Data& xml = pageDocument(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = std::make_unique<TreeParse>(xml);
        state.ResumeTiming();

        tree->parse();

        state.PauseTiming();
        if (!tree->madeDocument()) state.SkipWithError("no document");
        tree.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_VQDXMLDocumentParserPXIntoTree)->Apply(documentSizes)->Unit(benchmark::kMillisecond);

// The two sides above in turns, each timed on its own: on a shared machine whose speed drifts
// over seconds, the ratio of neighbouring runs is steadier than that of two separate benchmarks.
// "tree_over_sax" is the median of the ratios; "tree_and_reads_over_sax" adds reading every
// element's attribute map, which a parse leaves for its readers to make.
void BM_TreeOverBareSaxInTurns(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const platform::Data& xml = pageDocument(static_cast<std::size_t>(state.range(0)));
    std::vector<double> treeRatios, readRatios;
    // Once untimed: the first parse of a large document also faults in the heap it grows.
    parseWithEmptyCallbacks(xml, VQDXMLDocumentParserPX::ChunkSize);
    TreeParse(xml).parse();
    for (auto _ : state) {
        auto tree = std::make_unique<TreeParse>(xml);
        const auto start = Clock::now();
        parseWithEmptyCallbacks(xml, VQDXMLDocumentParserPX::ChunkSize);
        const auto bare = Clock::now();
        tree->parse();
        const auto built = Clock::now();
        std::size_t maps = 0;
        tree->forEachElement([&](const VQDDataElement& element) { maps += element.attributes().has_value(); });
        const auto read = Clock::now();
        benchmark::DoNotOptimize(maps);
        const double sax = std::chrono::duration<double>(bare - start).count();
        treeRatios.push_back(std::chrono::duration<double>(built - bare).count() / sax);
        readRatios.push_back(std::chrono::duration<double>(read - bare).count() / sax);
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    // Of an even count, the mean of the middle two: of two turns, the upper one alone is their worst.
    auto median = [](std::vector<double>& values) {
        std::sort(values.begin(), values.end());
        const std::size_t middle = values.size() / 2;
        return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    };
    state.counters["tree_over_sax"] = median(treeRatios);
    state.counters["tree_and_reads_over_sax"] = median(readRatios);
}
// Long enough for several turns of the largest document, whose median would else be of two.
BENCHMARK(BM_TreeOverBareSaxInTurns)->Apply(documentSizes)->MinTime(3.0)->Unit(benchmark::kMillisecond);

} // namespace xmlparsebench
