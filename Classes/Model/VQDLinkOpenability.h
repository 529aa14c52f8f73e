#pragma once

#include <functional>
#include <optional>
#include <string>

// Whether some handler on this system opens a link. The link router above the items answers
// (with its cache) once the session installs it; until then the system is asked directly.
class VQDLinkOpenability {
public:
    using Query = bool (*)(const std::optional<std::string>& urlString);

    static bool canOpen(const std::optional<std::string>& urlString);
    static void install(Query query);
    static void resetForTesting();
};
