#pragma once

#include "platform/ui/TableView.h"

// A plain table in which a drag that begins on a control inside a row still scrolls. Main thread.
class TouchCancellingTableView : public platform::TableView {
public:
    explicit TouchCancellingTableView(platform::Rect frame = {}, platform::TableViewStyle style = platform::TableViewStyle::Plain)
        : TableView(frame, style) {}
    std::string className() const override { return "TouchCancellingTableView"; }

    bool touchesShouldCancelInContentView(platform::View&) override { return true; }
};
