#pragma once

#include "platform/ui/View.h"

namespace platform {
class ViewController;
}

// Screens laid out with untranslated texts translate them once their view has loaded: labels,
// the titles of buttons (normal, disabled, selected, highlighted) and text-field placeholders,
// through plain containers (exactly a view, a scroll view or a stack view) and no other view:
// table cells and custom views translate their own texts. A text without a translation stays.
void localizeXIB(platform::ViewController& controller);
void localizeViewTree(const platform::ViewPtr& view);
