#pragma once

#include "platform/ui/View.h"

// The light wash laid over a dark row to highlight it. Main thread.
class VQUDarkTableCellHighlightView : public platform::View {
public:
    explicit VQUDarkTableCellHighlightView(platform::Rect frame = {});
    std::string className() const override { return "VQUDarkTableCellHighlightView"; }
};
