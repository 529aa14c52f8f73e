#include "VQQuillo/VQLogManager.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/SharedInstance.h"

#include <csignal>
#include <cstdio>
#include <mutex>

namespace {

std::string format(const char* pattern, auto... values) {
    const int size = std::snprintf(nullptr, 0, pattern, values...);
    if (size < 0) return {};
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, values...);
    text.resize(static_cast<std::size_t>(size));
    return text;
}
} // namespace

std::shared_ptr<VQLogManager> VQLogManager::instance() { return platform::SharedInstance<VQLogManager>::get(); }

void VQLogManager::resetForTesting() { platform::SharedInstance<VQLogManager>::reset(); }

VQLogManager::VQLogManager() : queue_(platform::DispatchQueue::create("com.quillonet.sdk.log")) {
    // Queued before any message can be, so the first message finds them.
    queue_->async([this] {
        calendar_ = std::make_unique<platform::Calendar>();
        consoleWriter_ = [](const std::string& text) { std::fputs(text.c_str(), stderr); };
    });
}

const char* VQLogManager::label(VQLogType type) {
    switch (type) {
    case VQLogTypeInfo: return "INFO";
    case VQLogTypeWarning: return "WARNING";
    case VQLogTypeError: return "ERROR";
    case VQLogTypeAssert: return "ASSERT";
    default: return "UNKNOWN";
    }
}

unsigned long VQLogManager::logMessageIndex() const {
    unsigned long index = 0;
    queue_->sync([&] { index = logMessageIndex_; });
    return index;
}

void VQLogManager::setConsoleWriterForTesting(std::function<void(const std::string&)> writer) {
    queue_->sync([&] { consoleWriter_ = std::move(writer); });
}

void VQLogManager::logMessage(const std::string& message, VQLogType type, const std::vector<std::string>&) {
    if (!enableLogging()) {
        return;
    }
    queue_->async([this, type, message] { record(type, message); });
    if (type == VQLogTypeAssert && enableBreakpointOnErrorOrAssert()) {
        queue_->sync([] {});
        std::raise(SIGTRAP);
        return;
    }
    if (enableAssert() && (type == VQLogTypeAssert || (type == VQLogTypeError && enableAssertOnError()))) {
        queue_->sync([] {});
        VQAssert(false, "%s", message.c_str());
    }
}

void VQLogManager::record(VQLogType type, const std::string& message) {
    const std::string line = std::string(label(type)) + ": { " + message + " }\n";
    if (enableConsoleLogging() && consoleWriter_) {
        consoleWriter_(line + "\n");
    }
    const unsigned long maximum = logMessageCountMaximum();
    if (maximum != 0) {
        auto c = calendar_->components(platform::Clock::current()->now());
        logMessages_.push_back(format("[%lu] %d-%02d-%02d %02d:%02d:%02d: ", logMessageIndex_ + 1, c.year, c.month, c.day, c.hour,
                                      c.minute, c.second) +
                               line);
        while (logMessages_.size() > maximum) {
            logMessages_.pop_front();
        }
    }
    ++logMessageIndex_;
}

void VQLogManager::logMessagesWithCompletionHandler(const std::function<void(const std::string&)>& handler) {
    if (!handler) {
        return;
    }
    queue_->sync([&] {
        std::string all;
        all.reserve(256 * logMessages_.size());
        for (const auto& entry : logMessages_) {
            all += entry;
            all += "\n";
        }
        handler(all);
    });
}
