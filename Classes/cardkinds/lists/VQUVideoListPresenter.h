#pragma once

#include "Classes/cardkinds/lists/VQUListCardPresenter.h"
#include "platform/foundation/NotificationCenter.h"

#include <memory>

namespace platform {
class View;
}

// The video list card's presenter: rows as the base presenter, and one video playing at a time
// across the players: a player that starts playing stops the one that started before it, and a
// player that ends is let go. Main thread only.
class VQUVideoListPresenter : public VQUListCardPresenter, public std::enable_shared_from_this<VQUVideoListPresenter> {
public:
    static constexpr const char* kClassName = "VQUVideoListPresenter";

    static std::shared_ptr<VQUVideoListPresenter> create(std::weak_ptr<VQUListCardController> parent);
    explicit VQUVideoListPresenter(std::weak_ptr<VQUListCardController> parent) : VQUListCardPresenter(std::move(parent)) {}
    std::string className() const override { return kClassName; }

    const std::shared_ptr<platform::View>& currentlyPlayingYouTubePlayer() const { return currentlyPlayingYouTubePlayer_; }

private:
    void playerChangedState(const platform::Notification& notification);

    std::shared_ptr<platform::View> currentlyPlayingYouTubePlayer_;
    platform::ScopedObserver stateObserver_;
};
