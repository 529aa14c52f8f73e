#include "Classes/cards/VQFSponsor.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {
const bool kVQFSponsorRegistered = platform::ArchivableRegistry::registerClass<VQFSponsor>(VQFSponsor::kClassName);
} // namespace

std::shared_ptr<VQFSponsor> VQFSponsor::initWithXMLAttributes(const platform::Dictionary& attributes,
                                                              platform::XMLParser* parser) {
    auto sponsor = std::make_shared<VQFSponsor>();
    sponsor->externalLink_ = PeravoExternalLink::initWithAttributes(attributes, parser);
    return sponsor;
}

std::optional<std::string> VQFSponsor::text() const { return externalLink_ ? externalLink_->title() : std::nullopt; }

std::optional<std::string> VQFSponsor::imageURL() const { return externalLink_ ? externalLink_->imageURL() : std::nullopt; }

void VQFSponsor::encodeWithCoder(platform::KeyedArchiver& coder) const { coder.encodeObject(externalLink_, "externalLink"); }

void VQFSponsor::initWithCoder(platform::KeyedUnarchiver& coder) {
    externalLink_ = coder.decodeObjectOfClass<PeravoExternalLink>("externalLink");
}
