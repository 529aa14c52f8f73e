#include "Classes/cards/VQUNonUIPageViewController.h"

#include "Classes/cards/VQUCardPageController.h"

#include "platform/foundation/DispatchQueue.h"

#include <string_view>

namespace {
platform::Data nonUIPageBytes(std::string_view text) { return platform::Data(text.begin(), text.end()); }
} // namespace

void VQUNonUIPageViewController::parseXMLData() {
    sequence_.checkCalledOnValidSequence();
    // Empty text never parses: the page would keep itself for ever.
    if (overrideFetchedXMLWith() && !overrideFetchedXMLWith()->empty())
        self_ = std::static_pointer_cast<VQUNonUIPageViewController>(shared_from_this());
    pageController()->updateWithPageXMLData(nonUIPageBytes("<page />"));
}

void VQUNonUIPageViewController::cardPageControllerDidUpdatePage() {
    VQUPageViewController::cardPageControllerDidUpdatePage();
    if (pageUpdateState() == 1) {
        pageController()->updateWithPageXMLData(nonUIPageBytes(overrideFetchedXMLWith().value_or("")));
    } else if (pageUpdateState() == 2 && self_) {
        if (parsingCompletionHandler_) parsingCompletionHandler_();
        // The caller's handler ran while the page was alive; it goes once this call is over.
        platform::DispatchQueue::main()->async([keep = std::move(self_)] {});
    }
}
