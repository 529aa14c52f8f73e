/*
 * Pairs a button title with a callback in a shared object; both start empty and may be set in any
 * order.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

// One button of a block-based alert: its title and what picking it does.
class VQUButtonItem {
public:
    static std::shared_ptr<VQUButtonItem> item() { return std::make_shared<VQUButtonItem>(); }
    static std::shared_ptr<VQUButtonItem> itemWithLabel(std::string label) {
        auto made = item();
        made->setLabel(std::move(label));
        return made;
    }

    const std::string& label() const { return label_; }
    void setLabel(std::string label) { label_ = std::move(label); }
    // Empty until setAction is called, so test it before the call: invoking an empty std::function
    // throws.
    const std::function<void()>& action() const { return action_; }
    void setAction(std::function<void()> action) { action_ = std::move(action); }

private:
    std::string label_;
    std::function<void()> action_;
};
