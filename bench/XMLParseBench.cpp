// Every XML server answer is parsed into the element tree on one shared queue; the cost of
// building the tree is compared with libxml2's SAX2 push parser doing nothing with its events,
// over the same page-like document fed in the same chunks.
#include "Classes/net/VQDDataDocument.h"
#include "Classes/net/VQDXMLDocumentParserPX.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <cstring>
#include <string>

namespace {

// About 1 MB: sections of items with attributes, text with references, nested details.
const platform::Data& pageDocument() {
    static const platform::Data document = [] {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<page id=\"chart\" version=\"3\">\n";
        for (int i = 0; xml.size() < (1u << 20); ++i) {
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
        return platform::Data(xml.begin(), xml.end());
    }();
    return document;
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
    const platform::Data& xml = pageDocument();
    xmlInitParser();
    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = [](void*, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
                            const xmlChar**) {};
    sax.endElementNs = [](void*, const xmlChar*, const xmlChar*, const xmlChar*) {};
    sax.characters = [](void*, const xmlChar*, int) {};
    for (auto _ : state) {
        xmlParserCtxtPtr context = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr);
        xmlCtxtUseOptions(context, XML_PARSE_NONET);
        for (std::size_t offset = 0; offset < xml.size(); offset += VQDXMLDocumentParserPX::ChunkSize) {
            std::size_t length = std::min(VQDXMLDocumentParserPX::ChunkSize, xml.size() - offset);
            xmlParseChunk(context, reinterpret_cast<const char*>(xml.data() + offset), static_cast<int>(length),
                          offset + length == xml.size());
        }
        benchmark::DoNotOptimize(context->wellFormed);
        xmlFreeParserCtxt(context);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_Libxml2Sax2PushEmptyCallbacks)->Unit(benchmark::kMillisecond);

void BM_VQDXMLDocumentParserPXIntoTree(benchmark::State& state) {
    const platform::Data& xml = pageDocument();
    for (auto _ : state) {
        // The fetcher hands its reply over without a copy, and freeing the tree is its reader's
        // business: neither is timed.
        state.PauseTiming();
        platform::Data reply = xml;
        auto builder = std::make_shared<DocumentBuilder>();
        state.ResumeTiming();

        VQDXMLDocumentParserPX::parserWithXML(std::move(reply), builder)->parse();

        state.PauseTiming();
        if (!builder->document || builder->document->rootElement()->countOfElements() == 0) state.SkipWithError("no document");
        builder.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_VQDXMLDocumentParserPXIntoTree)->Unit(benchmark::kMillisecond);

} // namespace
