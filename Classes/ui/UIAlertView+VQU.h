#pragma once

#include "Classes/ui/VQUButtonItem.h"

#include "platform/ui/AlertView.h"

#include <memory>
#include <string>
#include <vector>

// Alerts built from button items that carry their own actions, so a caller needs no delegate.
// Such an alert is its own delegate, is tracked from creation until its dismissal, and is
// dismissed with its cancel button when the application goes to the background. Main thread only.

// The cancel item (may be null) gets index 0; the other items follow in order. The list is read
// up to its first null item, as a nil-terminated list is.
std::shared_ptr<platform::AlertView> initWithTitle_vqu(const std::string& title, const std::string& message,
                                                       std::shared_ptr<VQUButtonItem> cancelButtonItem,
                                                       const std::vector<std::shared_ptr<VQUButtonItem>>& otherButtonItems);
// Adds a button titled with the item's label; returns its index.
long addButtonItem_vqu(platform::AlertView& alert, std::shared_ptr<VQUButtonItem> item);
bool dismissesWithCancelWhenBackgrounded_vqu(const platform::AlertView& alert);
void setDismissesWithCancelWhenBackgrounded_vqu(platform::AlertView& alert, bool value);
void beginTrackingView_vqf(platform::AlertView& alert);
void endTrackingView_vqf(platform::AlertView& alert);
// The alerts being tracked, in the order tracking began.
std::vector<std::shared_ptr<platform::AlertView>> trackedAlerts_vqu();
