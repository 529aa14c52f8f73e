/*
 * Catches logged events by installing a callback in VQDLoggerEntry for as long as the object
 * lives. The callback appends under a mutex and the readers work on copies, so events may arrive
 * on another thread while a test looks at them.
 */
#pragma once

#include "Classes/analytics/VQDLoggerEntry.h"

#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

// Stands in for the event logger: every event an event class hands over is kept, in order.
class LoggedEvents {
public:
    struct Event {
        std::string name, group;
        platform::Dictionary parameters;
        std::vector<std::string> keys;
        // Returns a marker instead of throwing, so a failed comparison shows whether the key was
        // absent or its value had no text.
        std::string operator[](const std::string& key) const {
            auto found = parameters.find(key);
            return found == parameters.end() ? "<missing>" : found->second.stringValue().value_or("<not text>");
        }
    };

    LoggedEvents() {
        // The callback captures this, which is why copying is deleted and the destructor replaces
        // it.
        VQDLoggerEntry::install([this](const std::string& name, const std::string& group, VQDEventParameters parameters,
                                       const std::vector<std::string>& keys) {
            std::lock_guard lock(mutex_);
            events_.push_back({name, group, parameters.dictionary(), keys});
        });
    }
    ~LoggedEvents() { VQDLoggerEntry::install(nullptr); }
    LoggedEvents(const LoggedEvents&) = delete;
    LoggedEvents& operator=(const LoggedEvents&) = delete;

    std::vector<Event> all() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    std::vector<Event> named(const std::string& name) const {
        std::vector<Event> found;
        // all() returns a copy that lives for the whole loop, so moving from it leaves events_
        // intact.
        for (auto& e : all())
            if (e.name == name) found.push_back(std::move(e));
        return found;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& e : all()) found.push_back(e.name);
        return found;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        events_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Event> events_;
};

} // namespace testsupport
