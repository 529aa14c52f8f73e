/*
 * Builds the cell that shows what is about to be shared and fills it from whichever kind of item
 * it is given. The constructor makes the three subviews, fill writes both texts at once and then
 * asks the image manager for the picture, and layoutSubviews places everything from the current
 * width. The picture arrives later through a callback, so the cell can be on screen with its texts
 * before it has an image.
 */
#include "Classes/social/CustomShareSheetShareHeaderInfoCell.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/account/VQShareObject.h"
#include "Classes/cards/VQFChart.h"
#include "Classes/net/VQFImageManager.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

CustomShareSheetShareHeaderInfoCell::CustomShareSheetShareHeaderInfoCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, kReuseIdentifier) {
    auto colors = VQUIAppearanceFactory::sharedCaches().colors;
    setBackgroundColor(colors->colorWithRGBAHex("222222"));
    itemImageView = std::make_shared<platform::ImageView>();
    itemImageView->setContentMode(platform::ContentMode::ScaleAspectFill);
    contentView()->addSubview(itemImageView);
    titleLabel = std::make_shared<platform::Label>();
    titleLabel->setTextColor(colors->colorWithRGBAHex("F2F2F2"));
    titleLabel->setFont(VQUIAppearanceFontColorClass::font(7, 6));
    titleLabel->setTextAlignment(platform::TextAlignment::Center);
    contentView()->addSubview(titleLabel);
    subtitleLabel = std::make_shared<platform::Label>();
    subtitleLabel->setTextColor(colors->colorWithRGBAHex("999999"));
    subtitleLabel->setFont(VQUIAppearanceFontColorClass::font(0, 0));
    subtitleLabel->setTextAlignment(platform::TextAlignment::Center);
    contentView()->addSubview(subtitleLabel);
}

void CustomShareSheetShareHeaderInfoCell::fill(const std::shared_ptr<PeravoItem>& item,
                                               const std::optional<VQShareObject>& shareObject,
                                               const std::optional<std::string>& chartGenreTitle) {
    // The casts pick the item's kind, and the first match wins. A null item fails each cast and
    // leaves both labels as they are.
    if (auto track = std::dynamic_pointer_cast<PeravoTrack>(item)) {
        titleLabel->setText(track->title().value_or(""));
        subtitleLabel->setText(track->artistName().value_or(""));
    } else if (auto artist = std::dynamic_pointer_cast<PeravoArtist>(item)) {
        titleLabel->setText(artist->name().value_or(""));
        // An artist has no second line; the empty text clears what an earlier fill may have left.
        subtitleLabel->setText("");
    } else if (auto album = std::dynamic_pointer_cast<PeravoAlbum>(item)) {
        titleLabel->setText(album->name().value_or(""));
        subtitleLabel->setText(album->artistName().value_or(""));
    } else if (std::dynamic_pointer_cast<VQFChart>(item)) {
        // A chart shows the genre's display name worked out by the caller, and takes its subtitle
        // from the share object's page header instead of from the chart.
        titleLabel->setText(chartGenreTitle.value_or(""));
        subtitleLabel->setText(shareObject ? shareObject->valueForKey("page_header_title", "global").value_or("") : "");
    }
    // The texts are already set here, so a missing share object or image entry only skips the
    // picture request.
    if (!shareObject) return;
    auto image = shareObject->ownValueForKey("image", "global");
    if (!image) return;
    // shared_from_this() requires that a shared_ptr already owns the cell, so fill cannot be
    // called from a constructor. The callback holds the image view weakly, so a pending request
    // does not keep it alive.
    VQFImageManager::instance()->addRequestForURL(
        *image, std::static_pointer_cast<platform::View>(shared_from_this()),
        [weak = std::weak_ptr(itemImageView)](std::shared_ptr<const platform::Image> picture,
                                              const std::optional<platform::Error>&, const std::string&, bool) {
            // Nothing happens if the image view is gone or the request brought no picture; the
            // error itself is not looked at.
            if (auto view = weak.lock(); view && picture) view->setImage(std::move(picture));
        });
}

void CustomShareSheetShareHeaderInfoCell::layoutSubviews() {
    platform::TableViewCell::layoutSubviews();
    const double width = contentView()->bounds().size.width;
    // With a width of 320 the picture starts at x = (320 - 79) / 2 = 120.5. The title then sits at
    // y = 12 + 79 + 12 = 103 and the subtitle right below it at 123.
    itemImageView->setFrame({{(width - kImageSide) / 2, 12}, {kImageSide, kImageSide}});
    titleLabel->setFrame({{0, 12 + kImageSide + 12}, {width, 20}});
    subtitleLabel->setFrame({{0, 12 + kImageSide + 12 + 20}, {width, 20}});
}
