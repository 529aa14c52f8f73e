#pragma once

#include "Classes/ui/VQUPickerSheetView.h"

#include "platform/ui/PopoverController.h"

#include <functional>
#include <memory>

// The tablet's picker: a popover with the picker sheet's toolbar protocol. The picker selects
// the initial row (row 0 for "not found") and the delegate hears it at once, so opening a picker
// stores the value it shows.
std::shared_ptr<platform::PopoverController>
pickerPopoverWithPickerViewTag(long tag, long initialPickerIndex,
                               const std::shared_ptr<VQUPickerSheetViewDelegate>& delegateDataSource);
// Every toolbar item with the tag runs the action, enabled exactly when target and action are given.
void setTargetActionForToolbarItemTag(platform::PopoverController& popover, const void* target,
                                      VQUPickerSheetView::ToolbarAction action, long tag);
std::shared_ptr<platform::BarButtonItem> toolbarItemForTag(const platform::PopoverController& popover, long tag);
// The tag of the first picker among the content's subviews, or 0.
long pickerPopoverTag(const platform::PopoverController& popover);
