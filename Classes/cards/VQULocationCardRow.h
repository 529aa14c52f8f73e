/*
 * Declares a card row that keeps its texts only in its labels: the getters read the labels back
 * and the setters write to them, so a change made through a label accessor shows in the text
 * getters too. The subviews are made by setUp and not by the inherited constructor, so until then
 * the accessors answer null and the text functions must not be called.
 */
#pragma once

#include "Classes/cards/VQUCardRow.h"
#include "platform/ui/AttributedString.h"

#include <memory>
#include <string>

// Forward declarations are enough because the class only holds shared pointers to these types;
// code that uses a subview needs its header.
class VQUActivityIndicatorView;
class VQUTransitionImageView;
namespace platform {
class Label;
}

// The location card's row: song and artist, a message, a place name and an activity indicator
// down the left, a 100-point picture at the top right. Main thread only.
class VQULocationCardRow : public VQUCardRow {
public:
    static constexpr const char* kClassName = "VQULocationCardRow";
    // The text width of a 320-point row: 320 less the 100-point picture and three 12-point
    // margins.
    static constexpr double kMessagePreferredMaxLayoutWidth = 184;
    static double estimatedHeight() { return 100; }
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return true; }

    using VQUCardRow::VQUCardRow;
    std::string className() const override { return kClassName; }

    void layoutSubviews() override;
    void setRowSelected(bool selected, bool animated) override;
    void setRowHighlighted(bool highlighted, bool animated) override;

    // Pass-through texts of the labels.
    std::string title() const;
    void setTitle(const std::string& title);
    std::string subtitle() const;
    void setSubtitle(const std::string& subtitle);
    platform::AttributedString messageString() const;
    void setMessageString(platform::AttributedString message);
    std::string locationString() const;
    void setLocationString(const std::string& location);

    const std::shared_ptr<VQUTransitionImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<platform::Label>& messageLabel() const { return messageLabel_; }
    const std::shared_ptr<platform::Label>& locationLabel() const { return locationLabel_; }
    const std::shared_ptr<platform::Label>& songNameLabel() const { return songNameLabel_; }
    const std::shared_ptr<platform::Label>& artistNameLabel() const { return artistNameLabel_; }
    const std::shared_ptr<VQUActivityIndicatorView>& activityIndicator() const { return activityIndicator_; }

protected:
    // To run once per row: each call makes and adds a new set of subviews.
    void setUp() override;

private:
    std::shared_ptr<VQUTransitionImageView> imageView_;
    std::shared_ptr<platform::Label> messageLabel_;
    std::shared_ptr<platform::Label> locationLabel_;
    std::shared_ptr<platform::Label> songNameLabel_;
    std::shared_ptr<platform::Label> artistNameLabel_;
    std::shared_ptr<VQUActivityIndicatorView> activityIndicator_;
};
