#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

#include <cstdint>
#include <memory>

class VQFDataObjectList;

// The content of the artist top-songs card: the artist's top tracks and how many rows show.
class VQFArtistTopSongsCardContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFArtistTopSongsCardContentDataSource";

    void initWithXMLAttributes(const platform::Dictionary& attributes) override;
    void setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) override;
    // A newer content's tracks replace these unless its list is empty.
    void updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) override;

    const std::shared_ptr<VQFDataObjectList>& tracks() const { return tracks_; }
    // "num_items_to_display"; -1 when the card has none; not archived.
    std::int64_t numberOfItemsToDisplay() const { return numberOfItemsToDisplay_; }

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::shared_ptr<VQFDataObjectList> tracks_;
    std::int64_t numberOfItemsToDisplay_ = 0;
};
