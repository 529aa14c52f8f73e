#pragma once

#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <optional>
#include <string>

// The social network's share dialog in the window: the link the post carries, with Cancel and
// Post. The network's kit shows it through its share presenter, over whatever the key window
// shows; it answers once, after it has gone. Main thread.
class VQSocialShareDialogViewController : public platform::ViewController {
public:
    using Answer = std::function<void(bool posted)>;

    // Without a window to show it in, the user cannot post: the answer is false at once.
    static void present(const std::optional<std::string>& link, Answer answer);

    VQSocialShareDialogViewController(std::optional<std::string> link, Answer answer);
    std::string className() const override { return "VQSocialShareDialogViewController"; }
    void loadView() override;

private:
    void finish(bool posted);

    platform::SequenceChecker sequence_;
    std::optional<std::string> link_;
    Answer answer_;
};
