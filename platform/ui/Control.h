#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <vector>

namespace platform {

enum ControlState : unsigned {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1u << 0,
    ControlStateDisabled = 1u << 1,
    ControlStateSelected = 1u << 2,
};

enum ControlEvents : unsigned {
    ControlEventTouchDown = 1u << 0,
    ControlEventTouchDownRepeat = 1u << 1,
    ControlEventTouchDragInside = 1u << 2,
    ControlEventTouchDragOutside = 1u << 3,
    ControlEventTouchDragEnter = 1u << 4,
    ControlEventTouchDragExit = 1u << 5,
    ControlEventTouchUpInside = 1u << 6,
    ControlEventTouchUpOutside = 1u << 7,
    ControlEventTouchCancel = 1u << 8,
    ControlEventValueChanged = 1u << 12,
    ControlEventPrimaryActionTriggered = 1u << 13,
    ControlEventEditingDidBegin = 1u << 16,
    ControlEventEditingChanged = 1u << 17,
    ControlEventEditingDidEnd = 1u << 18,
    ControlEventAllTouchEvents = 0x00000FFFu,
    ControlEventAllEvents = 0xFFFFFFFFu,
};

// Where a control places its content (a button's image and title) across its width.
enum class ControlContentHorizontalAlignment { Center, Left, Right };

// A view that turns touches into events and sends each event's actions. A target is an opaque
// identity that lets its owner remove its actions again; the control never touches it.
class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;

    explicit Control(Rect frame = {}) : View(frame) {}
    std::string className() const override { return "UIControl"; }

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled) {
        enabled_ = enabled;
        setNeedsDisplay();
    }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) {
        selected_ = selected;
        setNeedsDisplay();
    }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted) {
        highlighted_ = highlighted;
        setNeedsDisplay();
    }
    unsigned state() const;
    ControlContentHorizontalAlignment contentHorizontalAlignment() const { return contentHorizontalAlignment_; }
    void setContentHorizontalAlignment(ControlContentHorizontalAlignment alignment) {
        contentHorizontalAlignment_ = alignment;
        setNeedsLayout();
    }

    void addTarget(const void* target, Action action, unsigned events);
    // Removes the target's actions for these events; a null target removes every action.
    void removeTarget(const void* target, unsigned events = ControlEventAllEvents);
    std::size_t actionCount(unsigned events = ControlEventAllEvents) const;
    void sendActionsForControlEvents(unsigned events);

    // A disabled control lets touches through to the views behind it.
    ViewPtr hitTest(Point point) override;
    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void touchesCancelled(const std::vector<Touch>& touches) override;

    std::string dumpState() const override;

protected:
    // Whether the first touch is over the control, counting a finger's width beyond its edges.
    bool touchInside(const std::vector<Touch>& touches) const;

private:
    struct Entry {
        const void* target;
        Action action;
        unsigned events;
    };

    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool wasInside_ = false;
    ControlContentHorizontalAlignment contentHorizontalAlignment_ = ControlContentHorizontalAlignment::Center;
    std::vector<Entry> entries_;
};

// "highlighted selected" for a state mask, "normal" for none.
std::string describeControlState(unsigned state);

} // namespace platform
