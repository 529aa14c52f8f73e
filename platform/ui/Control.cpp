/*
 * Turns touches into event masks and runs the actions registered for them. A touch that begins on
 * an enabled control starts tracking; moves, the end and a cancel do nothing without it, and the
 * last two stop it. The highlight is updated before the events are sent, so an action that reads
 * state() sees the new one.
 */
#include "platform/ui/Control.h"

#include <algorithm>

namespace platform {

unsigned Control::state() const {
    return (highlighted_ ? ControlStateHighlighted : 0u) | (enabled_ ? 0u : ControlStateDisabled) |
           (selected_ ? ControlStateSelected : 0u);
}

void Control::addTarget(const void* target, Action action, unsigned events) {
    if (!action || events == 0) return;
    entries_.push_back({target, std::move(action), events});
}

// Clears only the given bits and then drops entries left with none: an action added for 0x41 and
// removed for 0x01 still runs for 0x40.
void Control::removeTarget(const void* target, unsigned events) {
    for (Entry& e : entries_)
        if (!target || e.target == target) e.events &= ~events;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.events == 0; }),
                   entries_.end());
}

std::size_t Control::actionCount(unsigned events) const {
    return std::size_t(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.events & events; }));
}

void Control::sendActionsForControlEvents(unsigned events) {
    // A copy: an action may add or remove actions, or release the control's owner.
    std::vector<Entry> entries = entries_;
    // The copy protects the list, not the control that the actions get by reference; this holds it
    // until the loop ends. The control must already be owned by a shared_ptr.
    ViewPtr keep = shared_from_this();
    for (const Entry& e : entries)
        if (e.events & events) e.action(*this);
}

ViewPtr Control::hitTest(Point point) {
    if (!enabled_) return nullptr;
    return View::hitTest(point);
}

bool Control::touchInside(const std::vector<Touch>& touches) const {
    if (touches.empty()) return false;
    // A finger counts as inside a little beyond the edges, as on the device.
    return bounds().insetBy(-70, -70).contains(touches.front().locationInView(*this));
}

void Control::touchesBegan(const std::vector<Touch>& touches) {
    if (!enabled_) return;
    tracking_ = true;
    // A touch starts inside, so the first move beyond the margin sends an exit.
    wasInside_ = true;
    setHighlighted(true);
    // A second tap sends both bits in one call, so an action registered for both runs once.
    sendActionsForControlEvents(touches.empty() || touches.front().tapCount <= 1
                                    ? ControlEventTouchDown
                                    : ControlEventTouchDown | ControlEventTouchDownRepeat);
}

void Control::touchesMoved(const std::vector<Touch>& touches) {
    if (!tracking_) return;
    bool inside = touchInside(touches);
    setHighlighted(inside);
    unsigned events = inside ? ControlEventTouchDragInside : ControlEventTouchDragOutside;
    // The crossing is added to the drag event: leaving sends DragOutside and DragExit together,
    // and further moves outside send DragOutside alone.
    if (inside != wasInside_) events |= inside ? ControlEventTouchDragEnter : ControlEventTouchDragExit;
    wasInside_ = inside;
    sendActionsForControlEvents(events);
}

void Control::touchesEnded(const std::vector<Touch>& touches) {
    if (!tracking_) return;
    tracking_ = false;
    setHighlighted(false);
    // An empty touch list counts as outside.
    sendActionsForControlEvents(touchInside(touches) ? ControlEventTouchUpInside | ControlEventPrimaryActionTriggered
                                                     : ControlEventTouchUpOutside);
}

void Control::touchesCancelled(const std::vector<Touch>& touches) {
    if (!tracking_) return;
    tracking_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEventTouchCancel);
}

std::string describeControlState(unsigned state) {
    if (state == ControlStateNormal) return "normal";
    std::string out;
    auto add = [&](const char* word) {
        if (!out.empty()) out += ' ';
        out += word;
    };
    if (state & ControlStateHighlighted) add("highlighted");
    if (state & ControlStateDisabled) add("disabled");
    if (state & ControlStateSelected) add("selected");
    return out;
}

std::string Control::dumpState() const { return "state=" + describeControlState(state()); }

} // namespace platform
