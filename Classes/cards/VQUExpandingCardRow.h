#pragma once

#include "Classes/cards/VQUCardRow.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQUTransitionImageView;
namespace platform {
class Button;
class ImageView;
class Label;
} // namespace platform

class VQUExpandingCardRowDelegate {
public:
    virtual ~VQUExpandingCardRowDelegate() = default;
    // True for a tap on the link line under the hidden view, false for one on the hidden view.
    virtual void expandingCardRowLinkTapped(bool onLinkLine) = 0;
};

// The row of the expandable tip cards: a thumbnail, a title and subtitle, an arrow and an expand
// button in the visible part; under it a hidden view and a link line with a separator. The card
// controller sets its height (the row clips) and its expanded state; the row lays itself out and
// reports taps on the link area. Main thread only.
class VQUExpandingCardRow : public VQUCardRow {
public:
    static constexpr const char* kClassName = "VQUExpandingCardRow";
    static constexpr const char* notificationName = "expandableCardRowNotification";
    static double preferredHeight() { return 83; }
    static double estimatedHeight() { return preferredHeight(); }
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return true; }

    explicit VQUExpandingCardRow(std::string reuseIdentifier);
    std::string className() const override { return kClassName; }

    void setDelegate(std::weak_ptr<VQUExpandingCardRowDelegate> delegate) { delegate_ = std::move(delegate); }
    void setDelegateReference(std::shared_ptr<void> reference) { delegateReference_ = std::move(reference); }

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title);
    const std::optional<std::string>& subtitle() const { return subtitle_; }
    void setSubtitle(std::optional<std::string> subtitle);
    const std::optional<std::string>& imageURL() const { return imageURL_; }
    void setImageURL(std::optional<std::string> url);
    const std::shared_ptr<VQUTransitionImageView>& thumbnailImage();
    // An empty view until one is set.
    const platform::ViewPtr& hiddenView();
    void setHiddenView(platform::ViewPtr view);
    const std::vector<std::shared_ptr<platform::Label>>& hiddenLabels() const { return hiddenLabels_; }
    void setHiddenLabels(std::vector<std::shared_ptr<platform::Label>> labels) { hiddenLabels_ = std::move(labels); }
    std::optional<double> hiddenViewSizeRatio() const { return hiddenViewSizeRatio_; }
    void setHiddenViewSizeRatio(std::optional<double> ratio) { hiddenViewSizeRatio_ = ratio; }
    const std::shared_ptr<platform::Button>& expandButton() const { return expandButton_; }
    void setExpandButton(std::shared_ptr<platform::Button> button);
    const std::optional<std::string>& linkTitle() const { return linkTitle_; }
    void setLinkTitle(std::optional<std::string> linkTitle);
    const platform::ViewPtr& linkSeparator();
    bool showsSeparator() const { return showsSeparator_; }
    void setShowsSeparator(bool shows) { showsSeparator_ = shows; }

    const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::Label>& subtitleLabel() const { return subtitleLabel_; }
    const std::shared_ptr<platform::Label>& linkTitleLabel() const { return linkTitleLabel_; }
    const std::shared_ptr<platform::ImageView>& expansionIndicator() const { return expansionIndicator_; }
    double heightForHiddenRow() const { return heightForHiddenRow_; }
    double heightForRow() const { return heightForRow_; }
    double cardWidth() const { return cardWidth_; }
    // The width the texts are measured at: the window's less the padding, button and text inset.
    double textWidth() const;

    // Where the hidden part begins.
    double visibleContentHeight() const;
    void layoutTitleLabel();
    void layoutLinkTitleLabel();
    // A button over the hidden view and the link line that reports where it was tapped.
    void addLinkButton();
    void updateExpansionIndicator(bool expanded);
    // A tap at this height in the link button.
    void linkTappedAtY(double y);
    void link();

    void layoutSubviews() override;

protected:
    void setUp() override;

private:
    std::shared_ptr<platform::Label> makeLabel(double fontSize, double white) const;
    void placeMeasured(platform::Label& label, double x, double y) const;

    std::weak_ptr<VQUExpandingCardRowDelegate> delegate_;
    double cardWidth_ = 0;
    double imageMargin_ = 16;
    double imageSize_ = 50;
    double indicatorSize_ = 17;
    double indicatorMargin_ = 12;
    double padding_ = 12;
    double buttonSize_ = 44;
    double labelSpacing_ = 9;
    std::shared_ptr<void> delegateReference_;
    std::vector<std::shared_ptr<platform::Label>> hiddenLabels_;
    std::shared_ptr<platform::Label> titleLabel_;
    std::optional<std::string> title_;
    std::shared_ptr<platform::Label> subtitleLabel_;
    std::optional<std::string> subtitle_;
    std::shared_ptr<VQUTransitionImageView> thumbnailImage_;
    std::optional<std::string> imageURL_;
    std::optional<double> hiddenViewSizeRatio_;
    platform::ViewPtr hiddenView_;
    std::shared_ptr<platform::Button> expandButton_;
    std::shared_ptr<platform::Label> linkTitleLabel_;
    std::optional<std::string> linkTitle_;
    std::shared_ptr<platform::ImageView> expansionIndicator_;
    double heightForHiddenRow_ = 49;
    double heightForRow_ = 83;
    platform::ViewPtr linkSeparator_;
    bool showsSeparator_ = true;
    std::shared_ptr<platform::Button> linkButton_;
    std::string indicatorImageName_;
};
