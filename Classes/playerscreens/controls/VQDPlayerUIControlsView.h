#pragma once

#include "Classes/Model/VQDPlayerServiceType.h"
#include "PlayerSDK/VQDPlayerItem.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewControllerTransitioning.h"

#include <cstdint>
#include <memory>
#include <optional>

// The view that shows one queue entry inside the floating player. Player services make one per
// queue index; the concrete kinds lend the animator that presents and dismisses the full-screen
// player. Main thread only.
class VQDPlayerUIControlsView : public platform::View {
public:
    using Animator = std::shared_ptr<platform::ViewControllerAnimatedTransitioning>;

    explicit VQDPlayerUIControlsView(platform::Rect frame) : platform::View(frame) {}
    std::string className() const override { return "VQDPlayerUIControlsView"; }

    std::int64_t playerType() const { return playerType_; }
    void setPlayerType(std::int64_t type) { playerType_ = type; }
    std::int64_t playlistIndex() const { return playlistIndex_; }
    void setPlaylistIndex(std::int64_t index) { playlistIndex_ = index; }
    // The queue entry's catalogue object, compared by identity.
    virtual const std::optional<VQDPlayerItem>& item() const { return item_; }
    void setItem(std::optional<VQDPlayerItem> item) { item_ = std::move(item); }

    // A new animator bound to this view, kept as its latest; the base has none to make.
    virtual Animator makeTransitionAnimator();
    // The animator made last.
    virtual Animator transitionAnimator() const;

private:
    std::int64_t playerType_ = VQDPlayerServiceTypePreview;
    std::int64_t playlistIndex_ = 0;
    std::optional<VQDPlayerItem> item_;
};
