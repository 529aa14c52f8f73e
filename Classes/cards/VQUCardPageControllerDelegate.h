#pragma once

#include <memory>
#include <optional>
#include <vector>

class VQUCardController;
class VQUCardPageController;
class VQUCardTableView;

namespace platform {
class NavigationController;
class ViewController;
} // namespace platform

// The page that owns a card page controller. The two owner questions are required; every other
// message is optional.
class VQUCardPageControllerDelegate {
public:
    virtual ~VQUCardPageControllerDelegate() = default;
    virtual std::shared_ptr<platform::ViewController> cardPageControllerOwnerViewController(VQUCardPageController&) = 0;
    virtual std::shared_ptr<platform::NavigationController>
    cardPageControllerOwnerNavigationController(VQUCardPageController&) = 0;
    virtual void cardPageControllerCreatedCardTableView(VQUCardPageController&, const std::shared_ptr<VQUCardTableView>&) {}
    virtual void cardPageControllerDidFinishParsingPageData(VQUCardPageController&) {}
    virtual void cardPageControllerWillUpdatePage(VQUCardPageController&) {}
    virtual void cardPageControllerDidUpdatePage(VQUCardPageController&) {}
    virtual void cardPageControllerDidDetectTouchDown(VQUCardPageController&) {}
    // Negative or none: the table's default gap.
    virtual std::optional<double> cardPageControllerGapAboveCard(VQUCardPageController&, const VQUCardController&,
                                                                 long /*cardIndex*/,
                                                                 const std::vector<std::shared_ptr<VQUCardController>>&) {
        return std::nullopt;
    }
};
