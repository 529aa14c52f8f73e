#pragma once

#include "platform/ui/ViewController.h"

#include <memory>

class VQSearchResultHandler;
class VQDPeravoServerMessage;

// Hears how a recognition answer was handled, on the main thread.
class VQSearchResultHandlerDelegate {
public:
    virtual ~VQSearchResultHandlerDelegate() = default;
    // Optional: the answer carried a message for the user.
    virtual void searchResultHandlerReceivedServerMessage(VQSearchResultHandler& handler,
                                                          const std::shared_ptr<VQDPeravoServerMessage>& message) {}
    // Optional: the page the answer opens, made by the installed presenter, to be shown; before
    // the end is told.
    virtual void searchResultHandlerPresentViewController(VQSearchResultHandler& handler,
                                                          const platform::ViewControllerPtr& page) {}
    // The answer was read: found tracks, no result, or a message that takes the place of a page.
    virtual void searchResultHandlerDidFinish(VQSearchResultHandler& handler) = 0;
    // The answer was empty or could not be read.
    virtual void searchResultHandlerDidFail(VQSearchResultHandler& handler) = 0;
    // Optional: the search was added to the history (and the record it replaces removed), or
    // that failed; a caller that ends the process waits for it.
    virtual void searchResultHandlerDidUpdateHistory(VQSearchResultHandler& handler, bool stored) {}
};
