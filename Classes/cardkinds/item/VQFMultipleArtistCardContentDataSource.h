#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

#include <memory>

class VQFDataObjectList;

// The content of the multiple-artist card: its list of artists.
class VQFMultipleArtistCardContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFMultipleArtistCardContentDataSource";

    // A single artist is no list and is dropped.
    void setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) override;
    // A newer content with a title brings its artists, even none; one without keeps these.
    void updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) override;

    const std::shared_ptr<VQFDataObjectList>& artists() const { return artists_; }

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::shared_ptr<VQFDataObjectList> artists_;
};
