#pragma once

#include "Classes/cards/VQUCardController.h"
#include "Classes/net/VQUTransitionImageView.h"

#include <memory>
#include <optional>
#include <string>

class PeravoExternalLink;
class PeravoItem;
class VQUPeravoItemITMSButton;

// What the feed picture cards share: a picture whose size the content may leave out (the card
// then starts at 1080:520 and takes the first downloaded picture's proportions, once), and the
// store button of their footer with its "buy" events. Main thread only.
class VQUFeedCardController : public VQUCardController, public VQUTransitionImageViewDelegate {
public:
    static constexpr double kDefaultImageWidth = 1080;
    static constexpr double kDefaultImageHeight = 520;
    // The picture, then the footer.
    static constexpr long kBodyRow = 0;
    static constexpr long kFooterRow = 1;

    bool needsCardReloading() const { return needsCardReloading_; }
    // The stored size while the card waits for its picture, else the content's.
    double imageWidth() const { return needsCardReloading_ ? imageWidth_ : contentImageWidth(); }
    double imageHeight() const { return needsCardReloading_ ? imageHeight_ : contentImageHeight(); }
    // The body's height at a row width: the picture's proportions; 0 without a size.
    double pictureRowHeight(double rowWidth) const;

    void imageViewDidDownloadImage(VQUTransitionImageView& view, const std::shared_ptr<const platform::Image>& image,
                                   const std::string& url, bool cached) override;

protected:
    explicit VQUFeedCardController(std::shared_ptr<VQFCardContentDataSource> content);
    virtual double contentImageWidth() const { return 0; }
    virtual double contentImageHeight() const { return 0; }
    // Decided once, at creation, from the content's size.
    void decidePictureSize();
    // The body row's picture reports its download to the card while its size is unknown.
    void watchPicture(VQUTransitionImageView& picture);
    std::weak_ptr<VQUTransitionImageViewDelegate> weakPictureDelegate();

    // The footer's store button (type 3) for the item and the link; a tap runs buy with the link.
    std::shared_ptr<VQUPeravoItemITMSButton> storeButton(const std::shared_ptr<PeravoItem>& item,
                                                         const std::shared_ptr<PeravoExternalLink>& link);
    // The store button's tap: the sponsor's tap, the link's tap and the "buy" tap with the
    // lifetime value of a store tap.
    void buy(const std::shared_ptr<PeravoExternalLink>& link);

private:
    bool needsCardReloading_ = false;
    double imageWidth_ = 0;
    double imageHeight_ = 0;
};
