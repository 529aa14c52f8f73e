#pragma once

#include "Classes/cardkinds/pages/VQUNonUIPageViewController.h"
#include "Classes/cards/VQFPageObject.h"

#include <map>
#include <string>

struct VQUPageRequest;

// The assistant's page without a screen: the objects it carries become page data before the
// answer's document is parsed, so the page's commands run (with those objects) on whatever screen
// shows. Main thread only.
class VQUQuilloCommandsPageViewController : public VQUNonUIPageViewController {
public:
    static constexpr const char* kClassName = "VQUQuilloCommandsPageViewController";
    using CarriedObjects = std::map<std::string, VQFPageObject, std::less<>>;

    std::string className() const override { return kClassName; }
    static std::shared_ptr<platform::ViewController> build(const VQUPageRequest& request);

    const CarriedObjects& dataObjectsToCarryForward() const { return dataObjectsToCarryForward_; }
    void setDataObjectsToCarryForward(CarriedObjects objects) { dataObjectsToCarryForward_ = std::move(objects); }

    void cardPageControllerDidUpdatePage() override;

private:
    CarriedObjects dataObjectsToCarryForward_;
};
