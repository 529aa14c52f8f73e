#pragma once

#include "platform/foundation/Archivable.h"
#include "platform/foundation/Value.h"
#include "platform/foundation/XMLParser.h"

#include <memory>
#include <optional>
#include <string>

class PeravoExternalLink;

// The sponsor of a card: a link read from an "external_link" in a data object named "sponsor".
class VQFSponsor : public platform::Archivable {
public:
    static constexpr const char* kClassName = "VQFSponsor";

    // The link reads its own children from the running parser.
    static std::shared_ptr<VQFSponsor> initWithXMLAttributes(const platform::Dictionary& attributes, platform::XMLParser* parser);

    std::optional<std::string> text() const;
    std::optional<std::string> imageURL() const;
    const std::shared_ptr<PeravoExternalLink>& externalLink() const { return externalLink_; }

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::shared_ptr<PeravoExternalLink> externalLink_;
};
