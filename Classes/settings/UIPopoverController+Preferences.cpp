/*
 * Builds a popover whose content view holds a picker and a toolbar, then finds those parts again
 * later by searching the content's subviews. No reference to the parts is kept: the toolbar is
 * known by its type and tag, the picker by its type alone. A caller therefore builds the popover
 * first and attaches the button actions afterwards. A lookup that finds nothing ends quietly with
 * null, 0 or no change.
 */
#include "Classes/settings/UIPopoverController+Preferences.h"

#include "Classes/ui/VQULocalizedString.h"

#include "platform/ui/ViewController.h"

using platform::BarButtonItem;

namespace {

// Null when the popover has no content or its view is not loaded yet; testing isViewLoaded first
// keeps a mere lookup from touching the view.
std::shared_ptr<platform::Toolbar> preferencesPopoverToolbar(const platform::PopoverController& popover) {
    const auto& content = popover.contentViewController();
    if (!content || !content->isViewLoaded()) return nullptr;
    for (const auto& sub : content->view()->subviews())
        if (auto bar = std::dynamic_pointer_cast<platform::Toolbar>(sub); bar && bar->tag() == VQUPickerSheetView::kToolbarTag)
            return bar;
    return nullptr;
}

} // namespace

std::shared_ptr<platform::PopoverController>
pickerPopoverWithPickerViewTag(long tag, long initialPickerIndex, const std::shared_ptr<VQUPickerSheetViewDelegate>& delegate) {
    auto content = std::make_shared<platform::ViewController>();
    content->setView(std::make_shared<platform::View>(platform::Rect{0, 0, 320, 344}));
    content->view()->setBackgroundColor(platform::Color::whiteColor());

    auto picker = std::make_shared<platform::PickerView>(platform::Rect{0, 44, 320, 300});
    picker->setShowsSelectionIndicator(true);
    // The data source goes in before selectRow, since a row can only be selected once the picker
    // can learn its rows.
    picker->setDataSource(delegate);
    picker->setDelegate(delegate);
    picker->setTag(tag);
    const long row = initialPickerIndex == VQUPickerSheetView::kNotFound ? 0 : initialPickerIndex;
    picker->selectRow(row, 0, false);
    // Called after selectRow, so the delegate finds the picker already on that row. With kNotFound
    // it hears row 0; without a delegate the popover is still built.
    if (delegate) delegate->didSelectRow(*picker, row, 0);

    // Items start with an empty action, so even the enabled Done button does nothing until
    // setTargetActionForToolbarItemTag gives it one.
    const auto item = [](const std::string& title, long itemTag, bool enabled) {
        auto made = std::make_shared<BarButtonItem>(title, BarButtonItem::Style::Bordered, BarButtonItem::Action{});
        made->setTag(itemTag);
        made->setEnabled(enabled);
        return made;
    };
    auto toolbar = std::make_shared<platform::Toolbar>(platform::Rect{0, 0, 320, 44});
    toolbar->setBarStyle(platform::BarStyle::Black);
    toolbar->setTranslucent(true);
    toolbar->setTag(VQUPickerSheetView::kToolbarTag);
    toolbar->setItems({item(VQULocalizedString::generalPreviousButtonTitleStringKey(), VQUPickerSheetView::kPreviousTag, false),
                       item(VQULocalizedString::generalNextButtonTitleStringKey(), VQUPickerSheetView::kNextTag, false),
                       BarButtonItem::flexibleSpace(),
                       item(VQULocalizedString::generalDoneButtonTitleStringKey(), VQUPickerSheetView::kDoneTag, true)});
    content->view()->addSubview(picker);
    content->view()->addSubview(toolbar);
    content->setPreferredContentSize({320, 244});

    auto popover = std::make_shared<platform::PopoverController>(content);
    popover->setPopoverContentSize({320, 244});
    return popover;
}

void setTargetActionForToolbarItemTag(platform::PopoverController& popover, const void* target,
                                      VQUPickerSheetView::ToolbarAction action, long tag) {
    auto toolbar = preferencesPopoverToolbar(popover);
    if (!toolbar) return;
    for (const auto& item : toolbar->items()) {
        if (item->space() != BarButtonItem::Space::None || item->tag() != tag) continue;
        // The closure holds its own copy of the action. The target is neither kept nor called,
        // only tested for null below: an action with a null target is stored but its item stays
        // disabled.
        item->setAction(action ? BarButtonItem::Action([action](BarButtonItem&) { action(); }) : BarButtonItem::Action{});
        item->setEnabled(target && action);
    }
}

std::shared_ptr<BarButtonItem> toolbarItemForTag(const platform::PopoverController& popover, long tag) {
    auto toolbar = preferencesPopoverToolbar(popover);
    if (!toolbar) return nullptr;
    for (const auto& item : toolbar->items())
        if (item->tag() == tag) return item;
    return nullptr;
}

// A result of 0 can also mean a picker whose own tag is 0, so callers need nonzero tags to tell
// the two apart.
long pickerPopoverTag(const platform::PopoverController& popover) {
    const auto& content = popover.contentViewController();
    if (!content || !content->isViewLoaded()) return 0;
    for (const auto& sub : content->view()->subviews())
        if (std::dynamic_pointer_cast<platform::PickerView>(sub)) return sub->tag();
    return 0;
}
