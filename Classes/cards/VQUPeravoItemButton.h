#pragma once

#include "Classes/cards/VQUPeravoItemButtonDelegate.h"
#include "platform/ui/Button.h"

#include <memory>

class PeravoItem;

// The base of the buttons that act on one catalogue item: its image fills the middle two thirds,
// it shows half-transparent while disabled, and an optional delegate decides whether it may act.
// Main thread only.
class VQUPeravoItemButton : public platform::Button {
public:
    explicit VQUPeravoItemButton(platform::Rect frame = {});
    std::string className() const override { return "VQUPeravoItemButton"; }

    static platform::Size defaultSize() { return {44, 44}; }

    const std::shared_ptr<PeravoItem>& item() const { return item_; }
    virtual void setItem(std::shared_ptr<PeravoItem> item) { item_ = std::move(item); }
    std::shared_ptr<VQUPeravoItemButtonDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQUPeravoItemButtonDelegate> delegate) { delegate_ = std::move(delegate); }
    // False only when a delegate answers that the button may not act.
    bool delegateAllowsAction();

    virtual platform::Rect contentRectForBounds(const platform::Rect& bounds) const;
    virtual platform::Rect titleRectForContentRect(const platform::Rect& contentRect) const;

    void setEnabled(bool enabled) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<PeravoItem> item_;
    std::weak_ptr<VQUPeravoItemButtonDelegate> delegate_;
};
