#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

#include <memory>
#include <vector>

class PeravoExternalLink;

// The links of the premium-row and offer cards: one link (a single row) or an array of them.
class VQFPremiumRowsContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFPremiumRowsContentDataSource";
    using Links = std::vector<std::shared_ptr<PeravoExternalLink>>;

    void setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) override;
    void updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) override;

    const Links& premiumRows() const { return premiumRows_; }
    void setPremiumRows(Links rows) { premiumRows_ = std::move(rows); }
    // True when the rows came from one link; not archived.
    bool singlePremiumRowCardDataSource() const { return single_; }

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    Links premiumRows_;
    bool single_ = false;
};
