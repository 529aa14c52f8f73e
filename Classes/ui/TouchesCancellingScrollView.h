#pragma once

#include "platform/ui/ScrollView.h"

// A strip's scroll view: a drag that starts on a button in it scrolls the strip instead of
// staying with the button. Main thread only.
class TouchesCancellingScrollView : public platform::ScrollView {
public:
    explicit TouchesCancellingScrollView(platform::Rect frame);
    std::string className() const override { return "TouchesCancellingScrollView"; }
    bool touchesShouldCancelInContentView(platform::View& view) override;
};
