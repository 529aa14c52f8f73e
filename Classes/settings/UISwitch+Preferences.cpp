/*
 * Makes the settings' switch with one shared tint for both states; the caller has to give it a
 * frame.
 */
#include "Classes/settings/UISwitch+Preferences.h"

#include "Classes/ui/VQUIAppearanceFactory.h"

std::shared_ptr<platform::Switch> preferenceSwitch() {
    auto made = std::make_shared<platform::Switch>(platform::Rect{});
    made->setTintColor(VQUIAppearanceFactory::globalTintColor());
    made->setOnTintColor(VQUIAppearanceFactory::globalTintColor());
    return made;
}
