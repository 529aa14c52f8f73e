// Feeds arbitrary bytes to the XML document builder, whole and in small pieces: both must end
// with the closing message, both fail or neither, and when they succeed build the same elements.
#include "Classes/net/VQDXMLDocumentParserPX.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class Collector : public VQDXMLDocumentParserPXDelegate {
public:
    std::string text;
    bool failed = false;
    bool ended = false;

    void XMLDocumentParserDidFindRootElementName(VQDXMLDocumentParserPX&, const std::string& name,
                                                 const std::optional<platform::Dictionary>& attributes) override {
        text += name + (attributes ? platform::Value(*attributes).description() : "") + "\n";
    }
    void XMLDocumentParserDidParseTopLevelElement(VQDXMLDocumentParserPX&,
                                                  const std::shared_ptr<VQDDataElement>& element) override {
        text += element->xmlStringRepresentationWithLineBreaks(true, " ", true);
        text += element->stringRepresentation();
    }
    void XMLDocumentParserDidFailWithError(VQDXMLDocumentParserPX&, const platform::Error&) override { failed = true; }
    void XMLDocumentParserDidEndParsing(VQDXMLDocumentParserPX&) override { ended = true; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    platform::Data xml(bytes, bytes + size);
    auto whole = std::make_shared<Collector>();
    VQDXMLDocumentParserPX::parserWithXML(xml, whole)->parse();

    auto pieces = std::make_shared<Collector>();
    std::size_t next = 0;
    std::size_t step = size > 0 ? 1 + bytes[0] % 7 : 1;
    VQDXMLDocumentParserPX::parserWithXMLStream(
        [&]() -> platform::Data {
            std::size_t length = std::min(step, size - next);
            platform::Data chunk(bytes + next, bytes + next + length);
            next += length;
            return chunk;
        },
        pieces)
        ->parse();

    if (!whole->ended || !pieces->ended) std::abort();
    // The same bytes give the same tree or an error, however they arrive.
    if (whole->failed != pieces->failed) std::abort();
    if (!whole->failed && whole->text != pieces->text) std::abort();
    return 0;
}
