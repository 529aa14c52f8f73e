#include "Classes/cardkinds/pages/VQUHomePageViewController.h"

#include "Classes/cards/VQUPageRequest.h"

std::shared_ptr<platform::ViewController> VQUHomePageViewController::build(const VQUPageRequest& request) {
    return std::make_shared<VQUHomePageViewController>(request.templatePath, request.fetchURL);
}
