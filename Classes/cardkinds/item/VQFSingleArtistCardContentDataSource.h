#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

class PeravoArtist;

// The content of the single artist card: the base's content and the artist the card shows.
class VQFSingleArtistCardContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFSingleArtistCardContentDataSource";
    std::string className() const override { return kClassName; }

    void setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) override;
    // A newer source's artist replaces this one's; a newer source without one keeps it.
    void updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    const std::shared_ptr<PeravoArtist>& artist() const { return artist_; }
    void setArtist(std::shared_ptr<PeravoArtist> artist) { artist_ = std::move(artist); }

private:
    std::shared_ptr<PeravoArtist> artist_;
};
