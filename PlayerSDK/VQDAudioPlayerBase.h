/*
 * Answers the whole player interface with defaults, so a back end overrides just what it supports.
 * It also holds the state back ends share: the loaded item, which derived classes record through
 * setItem(), and a weak link to the delegate.
 */
#pragma once

#include "PlayerSDK/VQDAudioPlayer.h"

// The neutral player every back end derives from: type library, idle, no time, loads nothing,
// and play, pause and stop neither act nor complete.
class VQDAudioPlayerBase : public VQDAudioPlayer {
public:
    double playbackDuration() const override { return 0; }
    std::int64_t type() const override { return VQDPlayerServiceTypeLibrary; }
    std::int64_t state() const override { return VQDAudioPlayerStateIdle; }
    double currentPlaybackTime() const override { return 0; }
    void setCurrentPlaybackTime(double) override {}
    void loadItem(const VQDPlayerItem&, LoadCompletion completion) override {
        // Refuses at once and leaves item_ as it was.
        if (completion) completion(false);
    }
    void play(Completion) override {}
    void pause(Completion) override {}
    void stop(Completion) override {}
    std::optional<VQDPlayerItem> playableItemForItem(const VQDPlayerItem&) const override { return std::nullopt; }

    // Null once the owner is gone or when none was set, so test the result at each use. The weak
    // link keeps player and owner from holding each other alive.
    std::shared_ptr<VQDAudioPlayerDelegate> delegate() const override { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQDAudioPlayerDelegate> delegate) override { delegate_ = std::move(delegate); }

    const std::optional<VQDPlayerItem>& item() const { return item_; }

protected:
    void setItem(std::optional<VQDPlayerItem> item) { item_ = std::move(item); }

private:
    std::optional<VQDPlayerItem> item_;
    std::weak_ptr<VQDAudioPlayerDelegate> delegate_;
};
