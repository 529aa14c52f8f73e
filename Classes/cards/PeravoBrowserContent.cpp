/*
 * Fills a browser content record from an element's attributes and moves it in and out of a keyed
 * archive. Both routes set the same two optional texts, and the class is entered in the archivable
 * registry under its class name.
 */
#include "Classes/cards/PeravoBrowserContent.h"

#include "Classes/Model/PeravoAttributes.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {
const bool kPeravoBrowserContentRegistered =
    platform::ArchivableRegistry::registerClass<PeravoBrowserContent>(PeravoBrowserContent::kClassName);
} // namespace

// A record is returned whatever the attributes hold, so the caller has to test both texts.
std::shared_ptr<PeravoBrowserContent> PeravoBrowserContent::initWithAttributes(const platform::Dictionary& attributes) {
    auto content = std::make_shared<PeravoBrowserContent>();
    content->urlStr_ = attributeText(attributes, "url");
    content->html_ = attributeText(attributes, "html");
    return content;
}

void PeravoBrowserContent::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeString(urlStr_, "urlStr");
    coder.encodeString(html_, "html");
}

// The keys must stay the same as in encodeWithCoder, or texts already archived are no longer
// found.
void PeravoBrowserContent::initWithCoder(platform::KeyedUnarchiver& coder) {
    urlStr_ = coder.decodeString("urlStr");
    html_ = coder.decodeString("html");
}
