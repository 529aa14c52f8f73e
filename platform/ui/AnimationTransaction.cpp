/*
 * Keeps a stack of open transactions and decides at commit when a completion runs. Animation
 * lengths are noted in every open transaction, layers only in the innermost one. commit() takes
 * the innermost off the stack, then hands its completion to the held layers, to the main run loop,
 * or runs it at once.
 */
#include "platform/ui/AnimationTransaction.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/View.h"

#include <algorithm>

#include <vector>

namespace platform {

namespace {

struct Open {
    std::function<void()> completion;
    // Weak, so a transaction does not keep a layer alive; one that is gone by commit is not waited
    // for.
    std::vector<std::weak_ptr<ShapeLayer>> layers;
    double longest = 0;
};

std::vector<Open>& stack() {
    static std::vector<Open> transactions;
    return transactions;
}

} // namespace

void AnimationTransaction::begin() { stack().push_back({}); }

void AnimationTransaction::setCompletionBlock(std::function<void()> completion) {
    if (!stack().empty()) stack().back().completion = std::move(completion);
}

void AnimationTransaction::setDisableActions(bool) {}

void AnimationTransaction::commit() {
    if (stack().empty()) return;
    // Off the stack before the completion runs, so a completion can open transactions of its own.
    Open open = std::move(stack().back());
    stack().pop_back();
    if (!stack().empty()) stack().back().longest = std::max(stack().back().longest, open.longest);
    if (!open.completion) return;
    std::vector<std::shared_ptr<ShapeLayer>> held;
    for (const auto& weak : open.layers)
        if (auto layer = weak.lock(); layer && layer->speed() == 0) held.push_back(layer);
    if (held.empty()) {
        if (View::animationsRunOnClock())
            RunLoop::main().schedule(open.longest, std::move(open.completion));
        else
            open.completion();
        return;
    }
    // The completion runs once, when the last held layer is let go.
    auto remaining = std::make_shared<std::size_t>(held.size());
    // All the callbacks share one count and one function. A layer added twice is counted twice and
    // gets two callbacks, so the count still reaches zero.
    auto completion = std::make_shared<std::function<void()>>(std::move(open.completion));
    for (const auto& layer : held)
        layer->addPendingCompletion([remaining, completion] {
            if (--*remaining == 0 && *completion) (*completion)();
        });
}

void AnimationTransaction::layerAddedAnimation(const std::shared_ptr<ShapeLayer>& layer) {
    if (!stack().empty()) stack().back().layers.push_back(layer);
}

} // namespace platform

namespace platform {

void AnimationTransaction::animationBegan(double seconds) {
    for (Open& open : stack()) open.longest = std::max(open.longest, seconds);
}

} // namespace platform
