/*
 * Builds a sheet with a toolbar above a one-wheel picker, whose buttons the caller then wires by
 * tag. The factory does the building: a view made by the constructor alone has no picker or
 * toolbar, and lookups on it answer null or 0. Rows and choices pass directly between the picker
 * and the caller's delegate, not through this view.
 */
#include "Classes/ui/VQUPickerSheetView.h"

#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/ui/Screen.h"

using platform::BarButtonItem;

std::shared_ptr<VQUPickerSheetView>
VQUPickerSheetView::pickerSheetViewWithTag(long tag, long initialPickerIndex, bool showPrevNext,
                                           const std::shared_ptr<VQUPickerSheetViewDelegate>& delegateDataSource) {
    auto view = std::make_shared<VQUPickerSheetView>();
    view->build(tag, initialPickerIndex, showPrevNext, delegateDataSource);
    return view;
}

VQUPickerSheetView::VQUPickerSheetView() = default;

// The picker keeps its data source and delegate weakly already; cleared so a picker someone
// else still holds asks nobody.
VQUPickerSheetView::~VQUPickerSheetView() {
    if (!pickerView_) return;
    pickerView_->setDelegate({});
    pickerView_->setDataSource({});
}

void VQUPickerSheetView::build(long tag, long initialPickerIndex, bool showPrevNext,
                               const std::shared_ptr<VQUPickerSheetViewDelegate>& delegate) {
    const double w = static_cast<float>(platform::Screen::bounds().width());
    setFrame({0, 0, w, totalPickerHeight()});
    setAutoresizingMask(platform::AutoresizingFlexibleWidth);
    setBackgroundColor(VQUIAppearanceFactory::cardSystemColorCardBackgroundOpaque());

    pickerView_ = std::make_shared<platform::PickerView>(platform::Rect{0, kToolbarHeight, w, kPickerHeight});
    pickerView_->setShowsSelectionIndicator(true);
    // The data source must be in place before the row count is asked for below, and the tag before
    // the delegate is called, since a delegate serving several pickers can tell them apart by it.
    pickerView_->setDelegate(delegate);
    pickerView_->setDataSource(delegate);
    pickerView_->setTag(tag);
    // A row that is not there (none chosen yet, or a list that shrank) shows the first.
    const long rows = pickerView_->numberOfRowsInComponent(0);
    // With 5 rows, index 3 stays 3, while 7, -1 and kNotFound all become 0.
    const long row = initialPickerIndex >= 0 && initialPickerIndex < rows ? initialPickerIndex : 0;
    // The delegate hears this first choice while the sheet is still being built: the toolbar does
    // not exist yet and the factory has not returned.
    if (pickerView_->selectRow(row, 0, false) && delegate) delegate->didSelectRow(*pickerView_, row, 0);

    platform::BarButtonItems items;
    const auto item = [](const std::string& title, long itemTag) {
        auto made = std::make_shared<BarButtonItem>(title, BarButtonItem::Style::Bordered, BarButtonItem::Action{});
        made->setTag(itemTag);
        return made;
    };
    if (showPrevNext) {
        items.push_back(item(VQULocalizedString::generalPreviousButtonTitleStringKey(), kPreviousTag));
        items.push_back(item(VQULocalizedString::generalNextButtonTitleStringKey(), kNextTag));
    }
    // The flexible space takes up the spare width, pushing the done button to the far end.
    items.push_back(BarButtonItem::flexibleSpace());
    items.push_back(item(VQULocalizedString::generalDoneButtonTitleStringKey(), kDoneTag));

    toolbar_ = std::make_shared<platform::Toolbar>(platform::Rect{0, 0, w, kToolbarHeight});
    toolbar_->setBarStyle(platform::BarStyle::Black);
    toolbar_->setTranslucent(true);
    toolbar_->setTag(kToolbarTag);
    toolbar_->setTintColor(VQUIAppearanceFactory::globalTintColor());
    toolbar_->setBarTintColor(VQUIAppearanceFactory::navigationBarTintColor());
    toolbar_->setItems(std::move(items));
    addSubview(pickerView_);
    addSubview(toolbar_);
}

void VQUPickerSheetView::setTargetActionForToolbarItemTag(const void* target, ToolbarAction action, long tag) {
    if (!toolbar_) return;
    // The target is only tested for null, never called or kept. An action without a target is
    // still stored, but its button is disabled.
    const bool enabled = target && action;
    for (const auto& item : toolbar_->items()) {
        // Spacers are skipped, so a tag they happen to share cannot turn one into a button.
        if (item->space() != BarButtonItem::Space::None || item->tag() != tag) continue;
        item->setAction(action ? BarButtonItem::Action([action](BarButtonItem&) { action(); }) : BarButtonItem::Action{});
        item->setEnabled(enabled);
    }
    toolbar_->setNeedsDisplay();
}

std::shared_ptr<BarButtonItem> VQUPickerSheetView::toolbarItemForTag(long tag) const {
    if (!toolbar_) return nullptr;
    for (const auto& item : toolbar_->items())
        if (item->space() == BarButtonItem::Space::None && item->tag() == tag) return item;
    return nullptr;
}

long VQUPickerSheetView::tag() const {
    // Reports the tag of the picker found among the subviews, not one set on this view.
    for (const auto& subview : subviews())
        if (auto picker = std::dynamic_pointer_cast<platform::PickerView>(subview)) return picker->tag();
    return 0;
}
