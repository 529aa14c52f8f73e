#pragma once

#include <string>

// Told which panel page shows and which link was tapped.
class VQUPanelCardRowDelegate {
public:
    virtual ~VQUPanelCardRowDelegate() = default;
    virtual void panelCardRowDidShowPage(long page) = 0;
    virtual void panelCardRowDidTapLinkWithTitle(const std::string& title, long page) = 0;
};
