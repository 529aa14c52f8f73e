#pragma once

#include "Classes/cardkinds/sidescrolling/VQUInnerCardCollectionViewCell.h"
#include "platform/ui/Label.h"

#include <memory>

// The last tile of the video strip when the server holds more videos than it shows: a picture,
// a rule and "view all" under it. Main thread only.
class VQUVideoListViewAllCollectionCell : public VQUInnerCardCollectionViewCell {
public:
    static constexpr const char* kClassName = "VQUVideoListViewAllCollectionCell";
    static constexpr double kLabelHeight = 20;
    // Made shared first: the subviews link to the cell weakly.
    static std::shared_ptr<VQUVideoListViewAllCollectionCell> create(platform::Rect frame);
    explicit VQUVideoListViewAllCollectionCell(platform::Rect frame) : VQUInnerCardCollectionViewCell(frame) {}
    std::string className() const override { return kClassName; }

    const std::shared_ptr<platform::Label>& label() const { return label_; }
    const std::shared_ptr<platform::ShapeLayer>& rule() const { return rule_; }

    void setSelected(bool value) override;
    void setHighlighted(bool value) override;

private:
    void setUp();
    void matchLabelBackground();

    std::shared_ptr<platform::Label> label_;
    std::shared_ptr<platform::ShapeLayer> rule_;
};
