#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GradientView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

class VQUPeravoItemITMSButton;

// The largest whole system-font size from min to max at which the text, wrapped by words within
// the width, stays within the height; min when even that does not fit.
platform::FontPtr systemFontWithMinSize(double minSize, double maxSize, bool isBold, platform::Size constrainedToSize,
                                        const std::string& text);

// The heading strip of the info headers: the title, the subtitle, a store button and a disclosure
// arrow over a horizontal shade; a block taller than the strip grows it. Main thread.
class InfoHeaderViewHeadingView : public platform::View {
public:
    static std::shared_ptr<InfoHeaderViewHeadingView> initWithFrame(platform::Rect frame);
    explicit InfoHeaderViewHeadingView(platform::Rect frame);
    ~InfoHeaderViewHeadingView() override;
    std::string className() const override { return "InfoHeaderViewHeadingView"; }

    const std::shared_ptr<platform::Label>& label() const { return label_; }
    const std::shared_ptr<platform::Label>& subLabel() const { return subLabel_; }
    const std::shared_ptr<platform::Button>& subLabelButton() const { return subLabelButton_; }
    const std::shared_ptr<VQUPeravoItemITMSButton>& buyButton() const { return buyButton_; }
    const std::shared_ptr<platform::ImageView>& disclosureImageView() const { return disclosureImageView_; }
    // The strip's shade (a plain view until the platform draws gradient layers).
    const std::shared_ptr<platform::GradientView>& gradientLayer() const { return gradientLayer_; }

    static std::shared_ptr<platform::Label> headingLabel(platform::Rect frame);
    static std::shared_ptr<platform::Label> subContentLabel(platform::Rect frame);

    void layoutSubviews() override;
    // Told when the strip changed its own height, so that its header lays it out again.
    void setGrowthHandler(std::function<void()> handler) { growthHandler_ = std::move(handler); }

private:
    void build();

    bool isPad_;
    std::shared_ptr<platform::Label> label_;
    std::shared_ptr<platform::Label> subLabel_;
    std::shared_ptr<platform::Button> subLabelButton_;
    std::shared_ptr<VQUPeravoItemITMSButton> buyButton_;
    std::shared_ptr<platform::ImageView> disclosureImageView_;
    std::shared_ptr<platform::GradientView> gradientLayer_;
    std::function<void()> growthHandler_;
};
