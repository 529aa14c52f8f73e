#pragma once

#include "Classes/cards/VQUCardRow.h"
#include "Classes/ui/VQUSegmentedLabelAttributes.h"
#include "platform/ui/LayoutConstraint.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VQUSegmentedLabel;
class VQUSocialFeedDelegate;
namespace platform {
class Button;
class Label;
} // namespace platform

// The title row of the artist social card: the card title over the active channel's handle,
// then one 44-point tab button per network that has posts. Main thread only.
class VQUArtistSocialFeedTitleCardRow : public VQUCardRow {
public:
    static constexpr const char* kClassName = "VQUArtistSocialFeedTitleCardRow";
    static constexpr double kButtonWidth = 44;
    static double estimatedHeight() { return 51; }
    // Made once: HelveticaNeue-Bold 16 and HelveticaNeue 12, one line each.
    static VQUSegmentedLabelAttributesPtr titleAttributes();
    static VQUSegmentedLabelAttributesPtr subtitleAttributes();

    using VQUCardRow::VQUCardRow;
    std::string className() const override { return kClassName; }

    // Made on first read, dropped by setTabs.
    const std::shared_ptr<platform::Button>& facebookBtn();
    const std::shared_ptr<platform::Button>& twitterBtn();
    // One button per "facebook" or "twitter", in that order; other entries are ignored.
    void setTabs(const std::vector<std::string>& tabs);
    // 0 Facebook, 1 Twitter; other values leave both unselected.
    void setActiveTab(std::int32_t tab);
    std::shared_ptr<platform::Label> titleLabel() const;
    std::shared_ptr<platform::Label> subtitleLabel() const;
    const std::shared_ptr<VQUSegmentedLabel>& labels() const { return labels_; }
    void setDelegate(std::weak_ptr<VQUSocialFeedDelegate> delegate) { delegate_ = std::move(delegate); }

    void facebookBtnTapped(platform::Button* sender);
    void twitterBtnTapped(platform::Button* sender);
    void layoutSubviews() override;

protected:
    void setUp() override;

private:
    std::shared_ptr<platform::Button> makeTabButton(const char* image, const char* accessibilityKey, bool facebook);
    void install(const platform::LayoutConstraint::List& list);

    std::shared_ptr<platform::Button> facebookBtn_;
    std::shared_ptr<platform::Button> twitterBtn_;
    std::shared_ptr<VQUSegmentedLabel> labels_;
    std::weak_ptr<VQUSocialFeedDelegate> delegate_;
    platform::LayoutConstraint::List tabConstraints_;
};
