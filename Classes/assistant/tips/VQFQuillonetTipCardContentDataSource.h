#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

#include <memory>
#include <vector>

class VQFTip;

// The content of the voice tip card: one tip per list of external links, the row height and the
// greatest body height. Decoding restores the base's state only: the tips are not archived.
class VQFQuillonetTipCardContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFQuillonetTipCardContentDataSource";
    static constexpr long kDefaultHeight = 170;

    void initWithXMLAttributes(const platform::Dictionary& attributes) override;
    void setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) override;

    const std::vector<std::shared_ptr<VQFTip>>& tips() const { return tips_; }
    long height() const { return height_; }
    long defaultHeight() const { return kDefaultHeight; }
    // 0 when the card gives none.
    float maxBodyHeight() const { return maxBodyHeight_; }

private:
    std::vector<std::shared_ptr<VQFTip>> tips_;
    long height_ = 0;
    float maxBodyHeight_ = 0;
};
