#include "Classes/cardkinds/pages/VQUNonUIPageViewController.h"

#include "Classes/cards/VQUCardPageController.h"

#include "platform/foundation/DispatchQueue.h"

#include <string_view>

namespace {
platform::Data nonUIPageBytes(std::string_view text) { return platform::Data(text.begin(), text.end()); }
} // namespace

void VQUNonUIPageViewController::parseXMLData() {
    sequence_.checkCalledOnValidSequence();
    self_ = std::static_pointer_cast<VQUNonUIPageViewController>(shared_from_this());
    parsingFailed_ = false;
    pageController()->updateWithPageXMLData(nonUIPageBytes("<page />"));
}

void VQUNonUIPageViewController::cardPageControllerDidUpdatePage() {
    VQUPageViewController::cardPageControllerDidUpdatePage();
    if (!self_) return;
    if (pageUpdateState() == 1) {
        // The page controller ignores empty text: no second update would ever come.
        const auto& text = overrideFetchedXMLWith();
        if (!text || text->empty()) return finishParsing(true);
        pageController()->updateWithPageXMLData(nonUIPageBytes(*text));
    } else if (pageUpdateState() == 2) {
        finishParsing(pageController()->lastParseFailed());
    }
}

void VQUNonUIPageViewController::finishParsing(bool failed) {
    parsingFailed_ = failed;
    auto keep = std::move(self_);
    if (parsingCompletionHandler_) parsingCompletionHandler_();
    // The caller's handler ran while the page was alive; it goes once this call is over.
    platform::DispatchQueue::main()->async([keep = std::move(keep)] {});
}
