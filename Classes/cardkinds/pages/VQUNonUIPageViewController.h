#pragma once

#include "Classes/cards/VQUPageViewController.h"

#include <functional>
#include <memory>

// A page that parses page XML its caller holds without ever showing it: first the minimal
// "<page />", then the override text; the parsing completion runs once that text is in, also
// when it was empty or did not parse (then `parsingFailed` is set). It keeps itself alive while
// it parses. Main thread only.
class VQUNonUIPageViewController : public VQUPageViewController {
public:
    std::string className() const override { return "VQUNonUIPageViewController"; }

    const std::function<void()>& parsingCompletionHandler() const { return parsingCompletionHandler_; }
    void setParsingCompletionHandler(std::function<void()> handler) { parsingCompletionHandler_ = std::move(handler); }
    bool parsingFailed() const { return parsingFailed_; }

    void parseXMLData();
    void cardPageControllerDidUpdatePage() override;

private:
    void finishParsing(bool failed);

    std::shared_ptr<VQUNonUIPageViewController> self_;
    std::function<void()> parsingCompletionHandler_;
    bool parsingFailed_ = false;
};
