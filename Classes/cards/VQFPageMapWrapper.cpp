/*
 * Reads the version from a page-map header into a fresh mutable map. The page list is not handled
 * here; the updater adds the entries to the same map afterwards.
 */
#include "Classes/cards/VQFPageMapWrapper.h"

#include "Classes/Model/PeravoAttributes.h"

std::shared_ptr<VQFPageMapWrapper> VQFPageMapWrapper::initWithPageMapXML(const std::string& text) {
    auto wrapper = std::make_shared<VQFPageMapWrapper>();
    platform::XMLParser parser(platform::Data(text.begin(), text.end()));
    parser.setDelegate(wrapper);
    if (!parser.parse()) return nullptr;
    return wrapper;
}

void VQFPageMapWrapper::parserDidStartElement(platform::XMLParser&, const std::string& name, const std::optional<std::string>&,
                                              const std::optional<std::string>&, const platform::XMLAttributes& attributes) {
    // Without a "page_map" element the version stays 0, and parsing still succeeds.
    if (name == "page_map") pageMap_->setVersion(attributeInteger(attributes.dictionary(), "overlayVersion"));
}
