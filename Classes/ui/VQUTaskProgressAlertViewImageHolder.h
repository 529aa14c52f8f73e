/*
 * Gives progress rows their icons through one lazy cache: each accessor passes its own slot and a
 * bundle image name to a shared loader, which fills the slot if it is empty.
 */
#pragma once

#include "platform/ui/Image.h"

#include <memory>

// The icons of the task progress rows, each loaded from the bundle on first use and kept.
class VQUTaskProgressAlertViewImageHolder {
public:
    using ImagePtr = std::shared_ptr<const platform::Image>;

    // The returned reference points at the holder's slot, so copy the pointer if it must outlive
    // the holder.
    const ImagePtr& facebookIcon() { return load(facebookIcon_, "ios7_ic-auto-fb"); }
    const ImagePtr& twitterIcon() { return load(twitterIcon_, "ios7_ic-auto-tw"); }
    const ImagePtr& spotifyIcon() { return load(spotifyIcon_, "ic_toast_spotify_small"); }
    const ImagePtr& appleMusicIcon() { return load(appleMusicIcon_, "ic_apple_music_toast"); }
    const ImagePtr& taskCompleteIcon() { return load(taskCompleteIcon_, "ios7_ic-loading-success"); }
    const ImagePtr& taskFailedIcon() { return load(taskFailedIcon_, "ios7_ic-loading-error"); }
    const ImagePtr& activeFavoritesIcon() { return load(activeFavoritesIcon_, "ToolbarActionButtonBookmarkActive"); }
    const ImagePtr& favoritesIcon() { return load(favoritesIcon_, "ToolbarActionButtonBookmark"); }

private:
    static const ImagePtr& load(ImagePtr& slot, const char* name) {
        // A slot still null after a lookup is not remembered as a failure; the next call looks the
        // name up again.
        if (!slot) slot = platform::Image::imageNamed(name);
        return slot;
    }

    ImagePtr facebookIcon_, twitterIcon_, spotifyIcon_, appleMusicIcon_, taskCompleteIcon_, taskFailedIcon_, activeFavoritesIcon_,
        favoritesIcon_;
};
