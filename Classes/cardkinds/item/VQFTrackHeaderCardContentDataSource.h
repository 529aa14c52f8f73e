#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

class VQFTag;

// The content of a header card (track, artist, album): the base's content and the ribbon on the
// header's corner. The ribbon is not archived.
class VQFTrackHeaderCardContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFTrackHeaderCardContentDataSource";
    std::string className() const override { return kClassName; }

    void setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) override;

    const std::shared_ptr<VQFTag>& headerTag() const { return headerTag_; }
    void setHeaderTag(std::shared_ptr<VQFTag> tag) { headerTag_ = std::move(tag); }

private:
    std::shared_ptr<VQFTag> headerTag_;
};
