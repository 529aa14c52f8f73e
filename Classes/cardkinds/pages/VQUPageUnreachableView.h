#pragma once

#include "Classes/ui/VQUCapsuleStyleButton.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>

// What a server-described page with no cards of its own shows while its page cannot be fetched:
// that the network cannot be reached, and a button to ask again. The page that owns it wires the
// button and takes it away once its page is in. Main thread only.
class VQUPageUnreachableView : public platform::View {
public:
    explicit VQUPageUnreachableView(const platform::Rect& frame);
    std::string className() const override { return "VQUPageUnreachableView"; }

    const std::shared_ptr<platform::Label>& titleLabel() const { return title_; }
    const std::shared_ptr<platform::Label>& messageLabel() const { return message_; }
    const std::shared_ptr<VQUCapsuleStyleButton>& retryButton() const { return retry_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<platform::Label> title_;
    std::shared_ptr<platform::Label> message_;
    std::shared_ptr<VQUCapsuleStyleButton> retry_;
    platform::SequenceChecker sequence_;
};
