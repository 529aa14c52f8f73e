/*
 * Wraps one playlist of the device library so that the player can name, picture and count it. The
 * artwork and the count are worked out on first read, kept in mutable fields and read on the
 * owning sequence. The count comes from the shared library service, so it follows the same filter
 * as the queue entries.
 */
#include "PlayerSDK/VQDMusicAssetPlayerPlaylist.h"

#include "Classes/Model/VQDPlayerServiceType.h"
#include "PlayerSDK/VQDMusicAssetPlayerService.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageCanvas.h"
#include "platform/ui/ImageDrawing.h"
#include "platform/ui/View.h"

VQDMusicAssetPlayerPlaylist::VQDMusicAssetPlayerPlaylist(std::shared_ptr<const void> identifier, std::int64_t playerType,
                                                         std::shared_ptr<const platform::MediaPlaylist> mediaPlaylist)
    : VQDPlayerPlaylist(std::move(identifier), playerType), mediaPlaylist_(std::move(mediaPlaylist)) {}

std::shared_ptr<VQDMusicAssetPlayerPlaylist>
VQDMusicAssetPlayerPlaylist::initWithMediaPlaylist(std::shared_ptr<const platform::MediaPlaylist> playlist) {
    // The library's playlist serves as the identifier too, so two wrappers of one playlist carry
    // the same identifier.
    return std::make_shared<VQDMusicAssetPlayerPlaylist>(playlist, VQDPlayerServiceTypeLibrary, playlist);
}

std::optional<std::string> VQDMusicAssetPlayerPlaylist::name() const {
    if (!mediaPlaylist_) return std::nullopt;
    return mediaPlaylist_->name;
}

std::shared_ptr<const platform::Image> VQDMusicAssetPlayerPlaylist::artworkImage() const {
    sequence_.checkCalledOnValidSequence();
    // The outer optional records that the work was done, so a null image is remembered and not
    // looked for again.
    if (artworkImage_) return *artworkImage_;
    std::shared_ptr<const platform::Image> drawn;
    // Only the first song counts: later songs' artwork would not stand for the playlist.
    if (mediaPlaylist_ && !mediaPlaylist_->items.empty() && mediaPlaylist_->items.front()->artwork) {
        if (auto image = platform::Image::imageWithData(*mediaPlaylist_->items.front()->artwork)) {
            const platform::Size size{kArtworkSide, kArtworkSide};
            platform::ImageCanvas canvas(size, 1);
            if (canvas.context()) {
                platform::drawImage(canvas.context(), **image, {{0, 0}, size}, platform::ContentMode::ScaleAspectFill);
                drawn = canvas.image();
            }
        }
    }
    artworkImage_ = drawn;
    return drawn;
}

std::int64_t VQDMusicAssetPlayerPlaylist::itemCount() const {
    sequence_.checkCalledOnValidSequence();
    if (!itemCount_) {
        // Unplayable songs are left out: ten songs with two videos among them count as 8, and with
        // the service disabled the count is 0.
        itemCount_ =
            mediaPlaylist_
                ? static_cast<std::int64_t>(VQDMusicAssetPlayerService::sharedInstance()->playlistItemsOf(*mediaPlaylist_).size())
                : 0;
    }
    return *itemCount_;
}
