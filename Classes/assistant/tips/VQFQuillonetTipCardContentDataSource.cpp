/*
 * Builds a card's list of tips and its two heights. The attributes come first, since reading them
 * clears the tips and the maximum body height; each parsed array of external links then appends
 * one tip, in order of arrival. A dictionary can set the maximum body height, and other data types
 * go to the base.
 */
#include "Classes/assistant/tips/VQFQuillonetTipCardContentDataSource.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/assistant/tips/VQFTip.h"
#include "Classes/assistant/tips/VQFTipNumbers.h"
#include "Classes/cards/VQFDataObject.h"

namespace {
// The links of a list holding only external links; none for any other content.
std::optional<std::vector<std::shared_ptr<PeravoExternalLink>>> tipCardLinks(const VQFPageObject& object) {
    const auto* list = std::any_cast<std::vector<std::shared_ptr<platform::Archivable>>>(&object);
    if (!list) return std::nullopt;
    std::vector<std::shared_ptr<PeravoExternalLink>> links;
    for (const auto& item : *list) {
        auto link = std::dynamic_pointer_cast<PeravoExternalLink>(item);
        // One item of another type, or a null one, rejects the whole list; an empty list still
        // passes.
        if (!link) return std::nullopt;
        links.push_back(std::move(link));
    }
    return links;
}
} // namespace

void VQFQuillonetTipCardContentDataSource::initWithXMLAttributes(const platform::Dictionary& attributes) {
    tips_.clear();
    maxBodyHeight_ = 0;
    VQFCardContentDataSource::initWithXMLAttributes(attributes);
    const auto text = attributeText(attributes, "height");
    const auto height = text ? VQFTipNumbers::wholeDecimalInteger(*text) : std::nullopt;
    // A missing height and one that does not parse both end as the default.
    height_ = height.value_or(kDefaultHeight);
}

void VQFQuillonetTipCardContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    if (!dataObject) return;
    if (dataObject->dataType() == VQFDataObjectDataTypeExternalLinks && dataObject->isArray()) {
        auto links = tipCardLinks(dataObject->dataObject());
        if (!links) return;
        // Missing positions become null: two links give a tip of first, second and null, and a
        // fourth link is ignored.
        auto link = [&](std::size_t at) { return at < links->size() ? (*links)[at] : nullptr; };
        tips_.push_back(std::make_shared<VQFTip>(link(0), link(1), link(2)));
    } else if (dataObject->dataType() == VQFDataObjectDataTypeDictionary) {
        const auto* dictionary = std::any_cast<platform::Dictionary>(&dataObject->dataObject());
        if (!dictionary) return;
        auto value = dictionary->find("max_body_height");
        if (value == dictionary->end()) return;
        if (auto text = value->second.stringValue(); text && value->second.isString())
            maxBodyHeight_ = VQFTipNumbers::leadingFloat(*text);
    } else {
        // External links that are not an array also end up here.
        VQFCardContentDataSource::setParsedDataObject(dataObject);
    }
}
