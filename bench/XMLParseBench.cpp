// Every XML server answer is parsed into the element tree on one shared queue; the cost of
// building the tree is compared with libxml2's SAX2 push parser doing nothing with its events,
// over the same page-like document fed in the same chunks.
#include "Classes/net/VQDDataDocument.h"
#include "Classes/net/VQDXMLDocumentParserPX.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <cstring>
#include <map>
#include <string>

namespace {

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
    xmlInitParser();
    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = [](void*, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
                            const xmlChar**) {};
    sax.endElementNs = [](void*, const xmlChar*, const xmlChar*, const xmlChar*) {};
    sax.characters = [](void*, const xmlChar*, int) {};
    for (auto _ : state) {
        // Paused and resumed as often as the tree side below: the timer calls cost the same.
        state.PauseTiming();
        state.ResumeTiming();
        xmlParserCtxtPtr context = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr);
        xmlCtxtUseOptions(context, XML_PARSE_NONET);
        for (std::size_t offset = 0; offset < xml.size(); offset += VQDXMLDocumentParserPX::ChunkSize) {
            std::size_t length = std::min(VQDXMLDocumentParserPX::ChunkSize, xml.size() - offset);
            xmlParseChunk(context, reinterpret_cast<const char*>(xml.data() + offset), static_cast<int>(length),
                          offset + length == xml.size());
        }
        benchmark::DoNotOptimize(context->wellFormed);
        xmlFreeParserCtxt(context);
        state.PauseTiming();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_Libxml2Sax2PushEmptyCallbacks)->Apply(documentSizes)->Unit(benchmark::kMillisecond);

void BM_VQDXMLDocumentParserPXIntoTree(benchmark::State& state) {
    const platform::Data& xml = pageDocument(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // The fetcher hands its reply over without a copy; freeing the reply (which the bare side
        // never has) and the tree (its reader's business) is not timed.
        state.PauseTiming();
        auto builder = std::make_shared<DocumentBuilder>();
        auto parser = VQDXMLDocumentParserPX::parserWithXML(xml, builder);
        state.ResumeTiming();

        parser->parse();

        state.PauseTiming();
        if (!builder->document || builder->document->rootElement()->countOfElements() == 0) state.SkipWithError("no document");
        parser.reset();
        builder.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_VQDXMLDocumentParserPXIntoTree)->Apply(documentSizes)->Unit(benchmark::kMillisecond);

} // namespace
