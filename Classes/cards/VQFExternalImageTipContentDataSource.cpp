#include "Classes/cards/VQFExternalImageTipContentDataSource.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/VQFTag.h"
#include "Classes/cards/VQFDataObject.h"

void VQFExternalImageTipContentDataSource::initWithXMLAttributes(const platform::Dictionary& attributes) {
    tapDestination_.reset();
    tag_.reset();
    VQFCardContentDataSource::initWithXMLAttributes(attributes);
    imageURL_ = attributeText(attributes, "image");
}

// The name is not looked at and nothing goes to the base, so the card takes no sponsor; a data
// object that is neither a tag nor a link is ignored.
void VQFExternalImageTipContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    if (!dataObject) return;
    const auto& object = dataObject->dataObject();
    if (auto tag = VQFPageObjectAs<VQFTag>(object))
        tag_ = std::move(tag);
    else if (auto link = VQFPageObjectAs<PeravoExternalLink>(object))
        tapDestination_ = std::move(link);
}

void VQFExternalImageTipContentDataSource::initWithCoder(platform::KeyedUnarchiver& coder) {
    tapDestination_.reset();
    tag_.reset();
    imageURL_.reset();
    VQFCardContentDataSource::initWithCoder(coder);
}
