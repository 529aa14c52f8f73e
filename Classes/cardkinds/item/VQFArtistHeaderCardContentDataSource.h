#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

#include <memory>

class VQFTag;

// The content of the artist header card: the base's content and the tag on the header row's
// corner. The tag is not archived: a restored content has none until its page is read again.
class VQFArtistHeaderCardContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFArtistHeaderCardContentDataSource";
    // The tag a data object holds when it is a tag object, else none; shared with the album header.
    static std::shared_ptr<VQFTag> headerTagOfDataObject(const VQFDataObject& dataObject);

    void setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) override;
    const std::shared_ptr<VQFTag>& headerTag() const { return headerTag_; }
    void setHeaderTag(std::shared_ptr<VQFTag> tag) { headerTag_ = std::move(tag); }

    std::string className() const override { return kClassName; }

private:
    std::shared_ptr<VQFTag> headerTag_;
};
