#pragma once

#include "Classes/cards/VQUCardRow.h"

// The row of an ad card: shows the card's ad container. A 320- or 300-point ad keeps its size,
// centred at the top; any other width is scaled to the row's width from the top left.
class VQUAdViewCardRow : public VQUCardRow {
public:
    static constexpr const char* kClassName = "VQUAdViewCardRow";
    static double estimatedHeight() { return 50.0; }
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return true; }

    explicit VQUAdViewCardRow(std::string reuseIdentifier) : VQUCardRow(std::move(reuseIdentifier)) {}
    std::string className() const override { return kClassName; }

    const platform::ViewPtr& adView() const { return adView_; }
    void setAdView(platform::ViewPtr view);
    void layoutSubviews() override;

private:
    platform::ViewPtr adView_;
};
