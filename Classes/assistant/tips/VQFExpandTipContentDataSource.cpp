/*
 * Fills an expand tip's content in two steps: the attributes reset it and give the image and
 * count, then parsed objects, told apart by type alone, add the tag and lines.
 */
#include "Classes/assistant/tips/VQFExpandTipContentDataSource.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/VQFTag.h"
#include "Classes/assistant/tips/VQFTipContentObjects.h"
#include "Classes/cards/VQFDataObject.h"

void VQFExpandTipContentDataSource::initWithXMLAttributes(const platform::Dictionary& attributes) {
    // Neither field comes from the attributes, so without this a reused object would keep them
    // from its last parse.
    labels_.reset();
    tag_.reset();
    VQFCardContentDataSource::initWithXMLAttributes(attributes);
    imageURL_ = attributeText(attributes, "image");
    visibleItems_ = VQFTipContentObjects::visibleItems(attributes);
}

// The name is not looked at; nothing goes to the base.
void VQFExpandTipContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    if (!dataObject) return;
    const auto& object = dataObject->dataObject();
    // An object of neither type changes nothing; a later match replaces the earlier one.
    if (auto tag = VQFPageObjectAs<VQFTag>(object))
        tag_ = std::move(tag);
    else if (auto strings = VQFTipContentObjects::strings(object))
        labels_ = std::move(strings);
}

void VQFExpandTipContentDataSource::initWithCoder(platform::KeyedUnarchiver& coder) {
    labels_.reset();
    tag_.reset();
    imageURL_.reset();
    visibleItems_.reset();
    VQFCardContentDataSource::initWithCoder(coder);
}
