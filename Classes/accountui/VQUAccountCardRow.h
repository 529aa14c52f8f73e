#pragma once

#include "Classes/cards/VQUCardRow.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/GestureRecognizer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoExternalLink;
class VQUAccountCardController;
class VQUSegmentedLabel;
class VQUTransitionImageView;

namespace platform {
class Button;
}

// The account card's one row, laid out to fill the top of the screen (below the status bar): a
// signed-out face with server texts, an optional call-to-action button and the counts line, or a
// signed-in face with avatar, name and counts over the profile picture; a settings button in the
// top right corner of both. Main thread.
class VQUAccountCardRow : public VQUCardRow {
public:
    static constexpr const char* kClassName = "VQUAccountCardRow";
    static constexpr const char* kCountsMeasuringText = "26 History  |  25 Favorites";
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return true; }
    enum class LabelType { title = 0, subtitle = 1, searchesFavorites = 2 };

    explicit VQUAccountCardRow(std::string reuseIdentifier) : VQUCardRow(std::move(reuseIdentifier)) {}
    std::string className() const override { return kClassName; }

    void setCardController(std::weak_ptr<VQUAccountCardController> controller) { cardController_ = std::move(controller); }
    // Rebuilds the face for the state; the old container and everything in it goes.
    void configure(bool signedIn, bool hideCounts, const std::shared_ptr<PeravoExternalLink>& link,
                   const std::shared_ptr<PeravoExternalLink>& ctaLink);
    void setCounts(long searches, long bookmarks);
    static double rowHeight(bool signedIn, bool hideCounts, const std::shared_ptr<PeravoExternalLink>& link,
                            const std::shared_ptr<PeravoExternalLink>& ctaLink, double width);
    // The key's text with its "%1$d" replaced by the number in bold; unchanged without one.
    static platform::AttributedString countPhrase(const std::string& key, long number);

    void layoutSubviews() override;

    void ctaButtonTapped();
    void settingsButtonTapped();
    // A tap at this point of the counts line's tap area: its right half opens the favourites.
    void tapViewSearchFavoritesTapped(platform::Point location);

    const std::shared_ptr<platform::View>& container() const { return previousSubView_; }
    const std::shared_ptr<VQUSegmentedLabel>& segmentLabel() const { return segmentLabel_; }
    const std::vector<LabelType>& labelTypes() const { return labelTypes_; }
    const std::shared_ptr<platform::Button>& ctaButton() const { return ctaButton_; }
    const std::shared_ptr<platform::Button>& settingsButton() const { return settingsButton_; }
    const std::shared_ptr<platform::View>& tapViewSearchFavorites() const { return tapViewSearchFavorites_; }
    const std::shared_ptr<platform::View>& backgroundDarkLayer() const { return backgroundDarkLayer_; }
    const std::shared_ptr<VQUTransitionImageView>& bgImgView() const { return bgImgView_; }
    const std::shared_ptr<VQUTransitionImageView>& avatar() const { return avatar_; }

protected:
    void setUp() override;

private:
    // The label of a type, when the list has one.
    std::shared_ptr<platform::Label> labelOfType(LabelType type) const;
    // Fetches the signed-in background at that width, darkens it off the main thread and shows it
    // while the row still shows the signed-in face.
    void requestDarkenedBackground(const std::string& url, long pixelWidth);

    std::weak_ptr<VQUAccountCardController> cardController_;
    std::shared_ptr<platform::View> previousSubView_;
    std::shared_ptr<VQUSegmentedLabel> segmentLabel_;
    std::shared_ptr<platform::Button> ctaButton_;
    std::shared_ptr<PeravoExternalLink> ctaExternalLink_;
    std::vector<LabelType> labelTypes_;
    bool isLoggedIn_ = false;
    bool hideSearchFavorites_ = false;
    std::shared_ptr<PeravoExternalLink> externalLink_;
    double bgImgViewCurrentWidth_ = 0;
    std::shared_ptr<platform::Button> settingsButton_;
    std::shared_ptr<VQUTransitionImageView> bgImgView_;
    std::shared_ptr<platform::View> backgroundDarkLayer_;
    std::shared_ptr<VQUTransitionImageView> avatar_;
    std::shared_ptr<platform::View> tapViewSearchFavorites_;
    std::shared_ptr<platform::GestureRecognizer> tapRecognizer_;
};
