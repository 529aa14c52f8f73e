#pragma once

#include "Classes/analytics/VQDEventParameters.h"

#include <functional>
#include <string>
#include <vector>

// The event logger's entry as the event classes reach it. The logger sits above the stores, so
// the launch installs its entry here; until then (and in tests that install none) every event
// is dropped without a report.
class VQDLoggerEntry {
public:
    using Invocation = std::function<void(const std::string& event, const std::string& group, VQDEventParameters parameters,
                                          const std::vector<std::string>& orderedParamKeys)>;

    // A copy of the installed entry, empty when none: callers on different threads never share one.
    static Invocation current();
    static void install(Invocation entry);
    static void resetForTesting();

    // An event class's parameters: each name with its argument, the names in ascending byte order
    // and each once (as the generator writes them) and in the class's lasting text; an argument
    // its caller left out is sent as "". Each value is copied once, into its place; no name is.
    template <std::size_t N>
    static VQDEventParameters parameters(const std::string_view (&names)[N], const platform::Value* const (&values)[N]) {
        static const platform::Value kLeftOut("");
        VQDEventParameters parameters;
        parameters.reserve(N);
        for (std::size_t i = 0; i < N; ++i)
            parameters.appendLastingInOrder(names[i], values[i]->isNull() ? kLeftOut : *values[i]);
        return parameters;
    }
};
