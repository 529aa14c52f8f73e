/*
 * Turns the link children of a parsed element into link objects, passing over those it cannot use.
 */
#include "Classes/Model/VQDDataElement+PeravoExternalLinks.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/net/VQDDataElement.h"

#include <algorithm>

std::optional<std::vector<std::shared_ptr<PeravoExternalLink>>>
peravoExternalLinksFromExternalLinksElement(const VQDDataElement& element) {
    auto index = element.indexOfFirstElementWithName(std::string("external_links"));
    if (index == VQDDataElement::NotFound) return std::nullopt;
    // From here on the result is a list, possibly empty, which callers can tell from the missing
    // container above.
    std::vector<std::shared_ptr<PeravoExternalLink>> links;
    for (const auto& child : element.objectInElementsAtIndex(index)->elements()) {
        if (!child || child->name() != "external_link" || !child->attributes()) continue;
        auto section = attributeText(*child->attributes(), "section");
        // The separate empty check is needed because all_of is true for an empty range. "12"
        // passes; "-1" and "1a" are skipped without ending the loop.
        if (!section || section->empty() ||
            !std::all_of(section->begin(), section->end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        links.push_back(PeravoExternalLink::initWithAttributes(*child->attributes()));
    }
    return links;
}
