/*
 * Shortens a long title, except on a pad, before building the item.
 */
#include "Classes/ui/UIBarButtonItem_VQ.h"

#include "Classes/ui/VQUTextUnits.h"
#include "platform/system/Device.h"

std::shared_ptr<platform::BarButtonItem> UIBarButtonItem_VQ::buttonWithTitle(const std::string& title) {
    if (title.empty()) return nullptr;
    std::string shown = title;
    // Counted in UTF-16 units: 10 stay whole, 11 become 10 and the ellipsis.
    if (vqu_utf16Length(title) > 10 && platform::Device::userInterfaceIdiom() != platform::UserInterfaceIdiom::Pad)
        shown = vqu_utf16Prefix(title, 10) + "\u2026";
    return std::make_shared<platform::BarButtonItem>(shown, platform::BarButtonItem::Style::Plain, nullptr);
}
