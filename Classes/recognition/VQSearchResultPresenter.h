#pragma once

#include "Classes/recognition/VQSearchResultAnswer.h"
#include "platform/ui/ViewController.h"

#include <memory>

// The shell's side of a recognition result: which page a read answer opens and how it is
// shown. The pages sit above this area, so the launch installs the presenter; without one a
// result opens no page. Main thread.
class VQSearchResultPresenter {
public:
    virtual ~VQSearchResultPresenter() = default;
    // The page of a read answer; none when the answer opens no page here. Never asked for an
    // answer whose message stands in place of a page.
    virtual platform::ViewControllerPtr resultPageForAnswer(const VQSearchResultAnswer& answer) = 0;
    // The screen that shows a message standing in place of a result page; none by default.
    virtual platform::ViewControllerPtr messagePageForMessage(const std::shared_ptr<VQDPeravoServerMessage>&) { return nullptr; }
    // Shows a page made above.
    virtual void presentResultPage(const platform::ViewControllerPtr& page) = 0;
    // Whether a page shown has what it waits for, so that it can be drawn.
    virtual bool isResultPageReady(const platform::ViewControllerPtr& page) const = 0;

    static std::shared_ptr<VQSearchResultPresenter> installed();
    static void install(std::shared_ptr<VQSearchResultPresenter> presenter);
};
