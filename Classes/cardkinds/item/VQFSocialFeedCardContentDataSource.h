#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

#include <memory>
#include <vector>

class PeravoExternalLink;

// The content of the social cards: the artist's social channels (each a VQFArtistSocialChannel,
// kept as the archivable objects the page reader made) and the card's link.
class VQFSocialFeedCardContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFSocialFeedCardContentDataSource";
    using Channels = std::vector<std::shared_ptr<platform::Archivable>>;

    void setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) override;
    // A newer content's channels replace these; its link does not.
    void updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) override;

    const std::optional<Channels>& socialChannels() const { return socialChannels_; }
    void setSocialChannels(std::optional<Channels> channels) { socialChannels_ = std::move(channels); }
    const std::shared_ptr<PeravoExternalLink>& externalLink() const { return externalLink_; }

    std::string className() const override { return kClassName; }
    // The link is not archived.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::optional<Channels> socialChannels_;
    std::shared_ptr<PeravoExternalLink> externalLink_;
};
