#include "platform/ui/ShapeLayer.h"

#include "platform/ui/AnimationTransaction.h"

namespace platform {

void ShapeLayer::setSpeed(double speed) {
    speed_ = speed;
    if (speed_ == 0 || pendingCompletions_.empty()) return;
    // Held animations now run to their end at once.
    for (auto it = animations_.begin(); it != animations_.end();) {
        if (it->second.removedOnCompletion)
            it = animations_.erase(it);
        else
            ++it;
    }
    auto completions = std::move(pendingCompletions_);
    pendingCompletions_.clear();
    for (auto& completion : completions) completion();
}

void ShapeLayer::addAnimation(const BasicAnimation& animation, const std::string& key) {
    animations_.insert_or_assign(key, animation);
    AnimationTransaction::layerAddedAnimation(shared_from_this());
}

const BasicAnimation* ShapeLayer::animationForKey(const std::string& key) const {
    auto it = animations_.find(key);
    return it == animations_.end() ? nullptr : &it->second;
}

void ShapeLayer::removeAnimationForKey(const std::string& key) { animations_.erase(key); }

void ShapeLayer::removeAllAnimations() { animations_.clear(); }

std::vector<std::string> ShapeLayer::animationKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, animation] : animations_) keys.push_back(key);
    return keys;
}

std::optional<BezierPath> ShapeLayer::presentationPath() const {
    for (const auto& [key, animation] : animations_) {
        if (animation.keyPath != "path") continue;
        if (speed_ == 0) return animation.fromPath ? animation.fromPath : path_;
        if (animation.fillForwards && !animation.removedOnCompletion && animation.toPath) return animation.toPath;
    }
    return path_;
}

void ShapeLayer::addPendingCompletion(std::function<void()> completion) { pendingCompletions_.push_back(std::move(completion)); }

} // namespace platform
