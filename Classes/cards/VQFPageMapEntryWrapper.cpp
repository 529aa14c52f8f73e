/*
 * Parses the XML text of one page and copies the attributes of its "page" element into a mutable
 * entry. The factory makes the wrapper its own parser delegate, so the entry is filled while
 * parse() runs and is complete when the wrapper is returned.
 */
#include "Classes/cards/VQFPageMapEntryWrapper.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/VQFDataXMLServerClientUtility.h"

#include <algorithm>
#include <cctype>

std::shared_ptr<VQFPageMapEntryWrapper> VQFPageMapEntryWrapper::initWithPageXML(const std::string& text) {
    auto wrapper = std::make_shared<VQFPageMapEntryWrapper>();
    wrapper->pageXML_ = text;
    platform::XMLParser parser(platform::Data(text.begin(), text.end()));
    parser.setDelegate(wrapper);
    if (!parser.parse()) return nullptr;
    return wrapper;
}

void VQFPageMapEntryWrapper::parserDidStartElement(platform::XMLParser&, const std::string& name,
                                                   const std::optional<std::string>&, const std::optional<std::string>&,
                                                   const platform::XMLAttributes& attributes) {
    // Elements nested inside the page are reported here too and must not overwrite the entry.
    if (name != "page") return;
    const platform::Dictionary& page = attributes.dictionary();
    entry_->setPageName(attributeText(page, "name"));
    entry_->setPageType(VQFDataXMLServerClientUtility::pageTypeWithPageTypeString(attributeText(page, "type")));
    entry_->setPageUpdateURLTemplate(attributeText(page, "pageUpdateURL"));
    auto update = attributeText(page, "doServerUpdate");
    if (update)
        std::transform(update->begin(), update->end(), update->begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // Only the word "false", in any letter case, turns updates off: "False" gives false, while "0"
    // or a missing attribute gives true.
    entry_->setShouldDoServerUpdate(update != "false");
    entry_->setShowBannerAd(attributeBool(page, "show_banner_ad"));
}
