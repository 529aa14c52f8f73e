#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

class PeravoExternalLink;

// What the item buttons reach of the application shell above them; the launch installs it.
// Until then a store tap opens nothing.
struct VQUItemButtonHooks {
    // Submits a store link to the session's link-request manager, logging off; the request tells
    // willBegin and didFinish on the main thread. Answers how to cancel it (none: not submitted).
    std::function<std::function<void()>(const std::shared_ptr<PeravoExternalLink>& link, std::function<void()> willBegin,
                                        std::function<void()> didFinish)>
        submitStoreLink;
    // The page identity of the screen on top of the main navigation stack.
    std::function<std::optional<std::string>()> topPageIdentity;

    static const VQUItemButtonHooks& current();
    static void install(VQUItemButtonHooks hooks);
    static void resetForTesting();
};
