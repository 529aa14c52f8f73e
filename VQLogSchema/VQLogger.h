#pragma once

#include "platform/foundation/Value.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The SDK's analytics sink: it accepts every event and discards it; nothing is validated, kept,
// printed or sent. An observer, when one is set, sees each event as it arrives (tests and the
// command-line host use it to show what the event classes send).
class VQLogger {
public:
    using Observer =
        std::function<void(const std::string& event, const std::string& group, const platform::Dictionary& parameters,
                           const std::optional<std::vector<std::string>>& orderedParamKeys)>;

    static void logNowWithEvent(const std::string& event, const std::string& group, const platform::Dictionary& parameters);
    static void logNowWithEvent(const std::string& event, const std::string& group, const platform::Dictionary& parameters,
                                const std::optional<std::vector<std::string>>& orderedParamKeys);

    // An empty observer removes it; the test environment removes it after every test.
    static void setObserver(Observer observer);

    // What an event class sends for an argument its caller left out.
    static platform::Value argument(const platform::Value& value) { return value.isNull() ? platform::Value("") : value; }
};
