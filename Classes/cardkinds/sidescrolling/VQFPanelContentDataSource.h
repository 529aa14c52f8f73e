#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class VQFPanel;

// The content of a panel card: the panels of its "panels" data object and the panel height the
// card asks for. It takes no sponsor, card ad or shared item from its data objects.
class VQFPanelContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFPanelContentDataSource";
    using Panels = std::vector<std::shared_ptr<VQFPanel>>;

    // "panel_height" as a whole base-10 number of points; absent when missing, not a number or negative.
    void initWithXMLAttributes(const platform::Dictionary& attributes) override;
    void setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) override;
    std::string className() const override { return kClassName; }
    // Only the base's fields are kept: a restored card has no panels until the next page parse.
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    const std::optional<Panels>& panels() const { return panels_; }
    const std::optional<std::int64_t>& height() const { return height_; }

private:
    std::optional<Panels> panels_;
    std::optional<std::int64_t> height_;
};
