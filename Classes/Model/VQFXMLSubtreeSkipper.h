#pragma once

#include "Classes/Model/PeravoParserHandOver.h"
#include "platform/foundation/XMLParser.h"

#include <cstddef>
#include <memory>

// Reads past the subtree of an element just started and then hands the parser back: for
// elements that make nothing, so their children are not read as the reader's own.
class VQFXMLSubtreeSkipper : public platform::XMLParserDelegate, public std::enable_shared_from_this<VQFXMLSubtreeSkipper> {
public:
    // The caller owns the skipper until the element's end tag (the parser holds it weakly).
    static std::shared_ptr<VQFXMLSubtreeSkipper> skipCurrentElement(platform::XMLParser& parser) {
        auto skipper = std::make_shared<VQFXMLSubtreeSkipper>();
        skipper->handOver_.take(parser, skipper);
        return skipper;
    }

    void parserDidStartElement(platform::XMLParser&, const std::string&, const std::optional<std::string>&,
                               const std::optional<std::string>&, const platform::XMLAttributes&) override {
        ++depth_;
    }
    void parserDidEndElement(platform::XMLParser& parser, const std::string&, const std::optional<std::string>&,
                             const std::optional<std::string>&) override {
        if (depth_-- == 0) handOver_.giveBack(parser);
    }

private:
    std::size_t depth_ = 0;
    PeravoParserHandOver handOver_;
};
