#pragma once

#include <memory>
#include <string>

namespace platform {
class BarButtonItem;
class Button;
} // namespace platform

// The styled buttons and bar items of the account screens. No instances.
class IntroViewAppearance {
public:
    IntroViewAppearance() = delete;

    // White title on the silver registration button, sized to its background image.
    static std::shared_ptr<platform::Button> blackButtonWithTitle(const std::string& title);
    // Black title on the orange registration button, sized to its background image.
    static std::shared_ptr<platform::Button> orangeButtonWithTitle(const std::string& title);
    // A bordered item with no action: the caller sets it.
    static std::shared_ptr<platform::BarButtonItem> whiteTextBarButtonWithTitle(const std::string& title);
    // An enabled item takes the global tint; a disabled one keeps its own.
    static void updateTintColorForBlueBarButton(platform::BarButtonItem& item);
    static constexpr double successDismissTimeInterval() { return 2.0; }
};
