#include "Classes/cardkinds/pages/VQUQuilloCommandsPageViewController.h"

#include "Classes/cards/VQUPageRequest.h"

std::shared_ptr<platform::ViewController> VQUQuilloCommandsPageViewController::build(const VQUPageRequest&) {
    return std::make_shared<VQUQuilloCommandsPageViewController>();
}

void VQUQuilloCommandsPageViewController::cardPageControllerDidUpdatePage() {
    // Before the answer's document: its update then sees these as page data.
    if (pageUpdateState() == 1)
        for (const auto& [key, object] : dataObjectsToCarryForward_) setPageData(object, key);
    VQUNonUIPageViewController::cardPageControllerDidUpdatePage();
}
