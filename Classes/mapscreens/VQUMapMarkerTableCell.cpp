#include "Classes/mapscreens/VQUMapMarkerTableCell.h"

#include "Classes/Model/CLLocation+VQF.h"
#include "Classes/Model/PeravoMapMarker.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/app/VQDExternalLinkBrowserLinkRequest.h"
#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VarnelloController.h"
#include "platform/system/Device.h"
#include "platform/ui/Label.h"

#include <cmath>

using namespace platform;

void VQUMapMarkerTableCell::registerRowKind() {
    registerCellMaker(
        kClassName,
        [](const std::weak_ptr<PeravoItemListHost>& host) -> std::shared_ptr<VQUPeravoTableCell> {
            return initWithItemListHost(host);
        },
        VQUPeravoTableCell::preferredHeightForClass(VQUTrackTableCell::kClassName));
}

void VQUMapMarkerTableCell::openLinkOfMarker(const PeravoMapMarker& marker) {
    const std::string url = marker.urlStr().value_or("");
    auto session = VQSession::sharedInstance();
    if (auto controller = session->vqController(); controller && controller->handleUrlStr(url)) return;
    // Outside the application's own links, only web links open.
    if (!isWebLinkString(url)) return;
    auto request = VQDExternalLinkRequestManager::requestForURLStr(url);
    if (!request) return;
    if (auto browser = std::dynamic_pointer_cast<VQDExternalLinkBrowserLinkRequest>(request))
        browser->setTitle(marker.title().value_or(""));
    session->linkRequestManager()->submitRequest(request);
}

void VQUMapMarkerTableCell::setupSubviews() {
    VQUTrackTableCell::setupSubviews();
    // The player controls install the button maker; until then the row has no play button.
    streamPlayButton_ = VQDPlayerPlayPauseButtonInterface::makeWithStyle(kStreamPlayButtonStyle);
    if (streamPlayButton_) contentView()->addSubview(streamPlayButton_->view());
    if (previewPlayButton()) previewPlayButton()->view()->setHidden(true);
    artworkShade_ = std::make_shared<View>();
    artworkShade_->setBackgroundColor(Color::colorWithWhite(0, kArtworkShadeAlpha));
    artworkShade_->setUserInteractionEnabled(false);
    contentView()->addSubview(artworkShade_);
}

unsigned VQUMapMarkerTableCell::artworkWidth() const {
    if (Device::userInterfaceIdiom() == UserInterfaceIdiom::Pad) return kPadArtworkWidth;
    return static_cast<unsigned>(std::max(0.0, std::floor(bounds().width())));
}

void VQUMapMarkerTableCell::setItem(const std::shared_ptr<PeravoItem>& item) {
    auto newMarker = std::dynamic_pointer_cast<PeravoMapMarker>(item);
    if (!newMarker || newMarker == marker_) return;
    // The row's catalogue item stays none: the marker is not a track.
    marker_ = newMarker;
    // The button decides which player can play the preview; it knows the song by its id only.
    auto preview = PeravoTrack::initWithTrackId(marker_->trackId(), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                std::nullopt, std::nullopt);
    preview->setPreviewUrl(marker_->audioPreviewUrlStr());
    if (streamPlayButton_) streamPlayButton_->setItem(preview, std::nullopt, std::nullopt);
    // A re-used row never keeps the art of the marker it showed before.
    mainImageView()->setImage(nullptr);
    requestImage();
    updateDisplay();
}

void VQUMapMarkerTableCell::updateDisplay() {
    const std::string title = marker_ ? marker_->title().value_or("") : "";
    titleLabel()->setText(title);
    titleLabel()->sizeToFit();
    artistLabel()->setText(marker_ ? marker_->subtitle().value_or("") : "");
    artistLabel()->sizeToFit();
    setNeedsSubviewLayout();
    titleLabel()->setAccessibilityLabel(title);
}

std::optional<std::string> VQUMapMarkerTableCell::imageRequestURLString() const {
    return marker_ ? marker_->imageUrlStr() : std::nullopt;
}

void VQUMapMarkerTableCell::handleCellWasPressed(VQUPeravoTableCell&) {
    if (marker_) openLinkOfMarker(*marker_);
}

void VQUMapMarkerTableCell::doSubviewLayout() {
    VQUTrackTableCell::doSubviewLayout();
    const Rect content = contentView()->bounds();
    if (streamPlayButton_ && previewPlayButton()) {
        // The base centres its button on a thumbnail taller than this row: centred on the row instead.
        const auto& button = previewPlayButton()->view();
        button->setCenter({button->center().x, std::round(content.height() / 2)});
        streamPlayButton_->view()->setFrame(button->frame());
    }
    // The art lies at the right edge behind the text; on a phone it spans the whole row.
    const double width = artworkWidth();
    mainImageView()->setFrame({content.width() - width + 1, 2, std::max(0.0, width - 2), std::max(0.0, content.height() - 4)});
    contentView()->sendSubviewToBack(mainImageView());
    if (artworkShade_) {
        artworkShade_->setFrame(mainImageView()->frame());
        contentView()->insertSubviewAbove(artworkShade_, mainImageView());
    }
}
