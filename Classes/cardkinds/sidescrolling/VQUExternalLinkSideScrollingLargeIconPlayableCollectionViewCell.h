#pragma once

#include "Classes/cardkinds/sidescrolling/VQUGenericSideScrollingCollectionViewCell.h"

#include <optional>
#include <string>

namespace platform {
class Button;
}

// The large link tile: the 122-point picture darkened under a play button, then a title and a
// subtitle line. The play button opens the link's address with "autoplay=1" added.
class VQUExternalLinkSideScrollingLargeIconPlayableCollectionViewCell : public VQUGenericSideScrollingCollectionViewCell {
public:
    static constexpr const char* kClassName = "VQUExternalLinkSideScrollingLargeIconPlayableCollectionViewCell";

    explicit VQUExternalLinkSideScrollingLargeIconPlayableCollectionViewCell(platform::Rect frame);
    std::string className() const override { return kClassName; }

    const std::optional<std::string>& actionURLString() const { return actionURLString_; }
    void setActionURLString(std::optional<std::string> url) { actionURLString_ = std::move(url); }
    const std::shared_ptr<platform::Button>& playButton();
    // The address the play button opens: the action's with "autoplay=1" appended; none without
    // an action or for one that does not parse.
    std::optional<std::string> autoplayURLString() const;
    void handlePlayButton();

    void layoutSubviews() override;

private:
    void buildPlayableIfNeeded();

    std::optional<std::string> actionURLString_;
    std::shared_ptr<platform::Button> playButton_;
    platform::ViewPtr darkOverlay_;
};
