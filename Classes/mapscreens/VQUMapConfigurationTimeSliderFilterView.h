#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

class VQUMapConfigurationTimeSliderFilterView;

class VQUMapConfigurationTimeSliderFilterViewDelegate {
public:
    virtual ~VQUMapConfigurationTimeSliderFilterViewDelegate() = default;
    virtual void configurationTimeSliderViewValueChanged(VQUMapConfigurationTimeSliderFilterView&, long) {}
    virtual void configurationTimeSliderViewValueChangeEnded(VQUMapConfigurationTimeSliderFilterView&) {}
};

// A slider of a few steps with a dot on the track at each step and its title under it: the
// thumb always rests on a step, each new step is reported once, and the end of a drag too.
// Main thread.
class VQUMapConfigurationTimeSliderFilterView : public platform::View {
public:
    static constexpr double kDefaultHeight = 100;
    static constexpr double kDotSize = 20;

    static std::shared_ptr<VQUMapConfigurationTimeSliderFilterView> make(platform::Rect frame, std::vector<std::string> titles);
    VQUMapConfigurationTimeSliderFilterView(platform::Rect frame, std::vector<std::string> titles);
    std::string className() const override { return "VQUMapConfigurationTimeSliderFilterView"; }
    static double defaultHeight() { return kDefaultHeight; }

    void setDelegate(std::weak_ptr<VQUMapConfigurationTimeSliderFilterViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<VQUMapConfigurationTimeSliderFilterViewDelegate> delegate() const { return delegate_.lock(); }
    const std::shared_ptr<platform::Slider>& slider() const { return slider_; }
    const std::vector<std::shared_ptr<platform::Button>>& arrayOfButtons() const { return buttons_; }
    const std::vector<std::shared_ptr<platform::Label>>& arrayOfTitleLabels() const { return labels_; }
    long currentSliderValue() const { return currentSliderValue_; }

    // The step under the thumb; setting it moves the thumb and tells the delegate nothing.
    long selectedTimeTitleIndex() const;
    void setSelectedTimeTitleIndex(long index);
    // Hides the dot the thumb covers.
    void updateButtonStatesWithSelectedSliderValue(long step);

    void sliderValueChanged();
    void sliderValueChangeEnded();
    void dotButtonAction(const platform::Button& button);

    void layoutSubviews() override;

private:
    long steps() const { return static_cast<long>(titles_.size()); }
    // The slider runs over 0 to 1: steps sit at equal fractions of it.
    double stepValue() const;
    void setSliderStep(long step);

    std::weak_ptr<VQUMapConfigurationTimeSliderFilterViewDelegate> delegate_;
    std::vector<std::string> titles_;
    std::shared_ptr<platform::Slider> slider_;
    std::vector<std::shared_ptr<platform::Button>> buttons_;
    std::vector<std::shared_ptr<platform::Label>> labels_;
    long currentSliderValue_ = 0;
};
