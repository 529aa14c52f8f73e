/*
 * Answers questions about a page from its attribute dictionary.
 */
#include "Classes/cards/VQFPageAttributes.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/VQFDataXMLServerClientUtility.h"

// The layout id is read from the member, since the parameter has been moved from; this relies on
// attributes_ being declared first.
VQFPageAttributes::VQFPageAttributes(platform::Dictionary attributes)
    : attributes_(std::move(attributes)), layoutId_(attributeText(attributes_, "layout_id")) {}

VQFPageType VQFPageAttributes::pageType() const {
    return VQFDataXMLServerClientUtility::pageTypeWithPageTypeString(attributeText(attributes_, "type"));
}

std::optional<std::string> VQFPageAttributes::pageTitle() const { return attributeText(attributes_, "page_title"); }
