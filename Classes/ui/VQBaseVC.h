#pragma once

#include "platform/ui/ViewController.h"

#include <string>

// The base of every page controller: the page's content view (its bounds less the bottom bar,
// unless the page takes the whole height) and the host of its banner advertisement.
class VQBaseVC : public platform::ViewController {
public:
    enum RectEdge : unsigned { RectEdgeNone = 0, RectEdgeTop = 1, RectEdgeLeft = 2, RectEdgeBottom = 4, RectEdgeRight = 8 };

    VQBaseVC();
    std::string className() const override { return "VQBaseVC"; }

    // The ad zone of the page's banner.
    virtual std::string adZone() const { return {}; }
    // The zone the controller was made with: the base's answer, as subclasses have set nothing yet.
    const std::string& adZoneAtCreation() const { return adZoneAtCreation_; }
    virtual bool reserveSpaceForTabBar() const { return true; }

    const platform::ViewPtr& contentView() const { return contentView_; }
    void setContentView(platform::ViewPtr view) { contentView_ = std::move(view); }
    unsigned edgesForExtendedLayout() const { return edgesForExtendedLayout_; }
    void setEdgesForExtendedLayout(unsigned edges) { edgesForExtendedLayout_ = edges; }
    bool extendedLayoutIncludesOpaqueBars() const { return extendedLayoutIncludesOpaqueBars_; }
    void setExtendedLayoutIncludesOpaqueBars(bool value) { extendedLayoutIncludesOpaqueBars_ = value; }
    bool automaticallyAdjustsScrollViewInsets() const { return automaticallyAdjustsScrollViewInsets_; }
    bool showsShadows() const { return showsShadows_; }

    void viewDidLoad() override;

private:
    platform::ViewPtr contentView_;
    std::string adZoneAtCreation_;
    unsigned edgesForExtendedLayout_ = RectEdgeNone;
    bool extendedLayoutIncludesOpaqueBars_ = false;
    bool automaticallyAdjustsScrollViewInsets_ = false;
    bool showsShadows_ = true;
};
