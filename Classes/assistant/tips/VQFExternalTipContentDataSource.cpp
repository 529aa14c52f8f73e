/*
 * Fills an external tip's content, first from the attributes and then from parsed objects, which
 * are sorted by name and then checked by type.
 */
#include "Classes/assistant/tips/VQFExternalTipContentDataSource.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/VQFTag.h"
#include "Classes/assistant/tips/VQFTipContentObjects.h"
#include "Classes/cards/VQFDataObject.h"

void VQFExternalTipContentDataSource::initWithXMLAttributes(const platform::Dictionary& attributes) {
    tapDestination_.reset();
    tag_.reset();
    labels_.reset();
    VQFCardContentDataSource::initWithXMLAttributes(attributes);
    visibleItems_ = VQFTipContentObjects::visibleItems(attributes);
}

// Nothing goes to the base: these cards take no sponsor and no named objects.
void VQFExternalTipContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    if (!dataObject) return;
    const auto& object = dataObject->dataObject();
    // The name picks the branch before the type is looked at: a tag named "string_list" fails the
    // strings test and is dropped, never reaching the last branch, which takes a tag under other
    // names.
    if (dataObject->name() == "tap_destination") {
        if (auto link = VQFPageObjectAs<PeravoExternalLink>(object)) tapDestination_ = std::move(link);
    } else if (dataObject->name() == "string_list") {
        if (auto strings = VQFTipContentObjects::strings(object)) labels_ = std::move(strings);
    } else if (auto tag = VQFPageObjectAs<VQFTag>(object)) {
        tag_ = std::move(tag);
    }
}

void VQFExternalTipContentDataSource::initWithCoder(platform::KeyedUnarchiver& coder) {
    // Emptied here because the base call is the only decoding done, so old values would otherwise
    // outlive it.
    tapDestination_.reset();
    tag_.reset();
    visibleItems_.reset();
    labels_.reset();
    VQFCardContentDataSource::initWithCoder(coder);
}
