/*
 * Takes the place of the player's play/pause button, keeping what the code under test sets and
 * counting taps without playing anything. A test moves the state with report(), which also tells
 * the delegate, or with setState(), which tells no one.
 */
#pragma once

#include "PlayerSDK/VQDPlayerPlayPauseButtonInterface.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace testsupport {

// A play/pause button whose state a test sets and reports.
class FakePlayButton : public VQDPlayerPlayPauseButtonInterface {
public:
    explicit FakePlayButton(long style) : style_(style) {}
    std::shared_ptr<platform::View> view() override { return view_; }
    long style() const override { return style_; }
    // Only the item is kept; the other two arguments are ignored.
    void setItem(const std::shared_ptr<PeravoItem>& item, const std::optional<Items>&,
                 const std::optional<std::string>&) override {
        item_ = item;
    }
    void setCardName(const std::optional<std::string>& name) override { cardName = name; }
    std::int64_t state() const override { return state_; }
    std::shared_ptr<platform::View> playerSwitcherButton() override { return switcher_; }
    void setShowBackgroundWhilePlaying(bool show) override { background = show; }
    // Held weakly, so the button does not keep its delegate alive.
    void setDelegate(std::weak_ptr<VQDPlayerPlayPauseButtonDelegate> delegate) override { delegate_ = std::move(delegate); }
    void setPlayButtonImageScale(double scale) override { imageScale = scale; }
    void simulatePlayButtonTap() override { ++taps; }

    // Stores the new state before the call, so a delegate that asks state() sees it, while the old
    // one comes as the argument. It notifies even when both are equal.
    void report(std::int64_t state) {
        const std::int64_t old = state_;
        state_ = state;
        if (auto d = delegate_.lock()) d->didChangeAudioPlayerState(*this, old);
    }
    void setState(std::int64_t state) { state_ = state; }

    std::optional<std::string> cardName;
    bool background = false;
    double imageScale = 1;
    int taps = 0;
    std::shared_ptr<PeravoItem> item_;

private:
    long style_;
    std::int64_t state_ = VQDAudioPlayerStateIdle;
    std::shared_ptr<platform::View> view_ = std::make_shared<platform::View>();
    std::shared_ptr<platform::View> switcher_ = std::make_shared<platform::View>(platform::Rect(0, 0, 40, 40));
    std::weak_ptr<VQDPlayerPlayPauseButtonDelegate> delegate_;
};

} // namespace testsupport
