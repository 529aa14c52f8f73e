#include "Classes/cardkinds/lists/VQUVideoListPresenter.h"

#include "Classes/cardkinds/lists/VQUYouTubePlayerViewInterface.h"
#include "platform/ui/View.h"

std::shared_ptr<VQUVideoListPresenter> VQUVideoListPresenter::create(std::weak_ptr<VQUListCardController> parent) {
    auto presenter = std::make_shared<VQUVideoListPresenter>(std::move(parent));
    std::weak_ptr<VQUVideoListPresenter> weak = presenter;
    auto& center = platform::NotificationCenter::defaultCenter();
    presenter->stateObserver_ =
        platform::ScopedObserver(center, center.addObserver(VQUYouTubePlayerViewInterface::kPlayerChangedStateNotification,
                                                            nullptr, [weak](const platform::Notification& notification) {
                                                                if (auto self = weak.lock())
                                                                    self->playerChangedState(notification);
                                                            }));
    return presenter;
}

void VQUVideoListPresenter::playerChangedState(const platform::Notification& notification) {
    auto found = notification.userInfo.find(VQUYouTubePlayerViewInterface::kPlayerStateKey);
    if (found == notification.userInfo.end() || !found->second.isNumber()) return;
    const long state = static_cast<long>(found->second.integerValue());
    if (state == VQUYouTubePlayerViewInterface::Ended) {
        currentlyPlayingYouTubePlayer_.reset();
        return;
    }
    // Nothing posts a separate start: playing is the start.
    if (state != VQUYouTubePlayerViewInterface::Playing || !notification.object) return;
    auto* view = const_cast<platform::View*>(static_cast<const platform::View*>(notification.object));
    auto started = view->weak_from_this().lock();
    if (!started || started == currentlyPlayingYouTubePlayer_) return;
    if (auto* previous = dynamic_cast<VQUYouTubePlayerViewInterface*>(currentlyPlayingYouTubePlayer_.get()))
        (void)previous->stopVideoPlayback();
    currentlyPlayingYouTubePlayer_ = std::move(started);
}
