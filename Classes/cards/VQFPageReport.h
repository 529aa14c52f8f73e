#pragma once

#include "Classes/net/VQServerHosts.h"
#include "platform/foundation/Value.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQFPageContentDataSource;

// Shows a page of the page map as text: its entry, template path and fetch query, then the
// model of its template or of the page fetched from the secure API host.
class VQFPageReport {
public:
    enum ExitCode { Success = 0, UnknownPage = 1, Failed = 2 };
    // The settings key of the secure API address, read by the server hosts.
    static constexpr const char* kSecureAPIBaseURLDefaultsKey = VQServerHosts::kSecureAPIBaseURLKey;

    struct Options {
        std::string pageName{};
        std::vector<std::string> parameters{}; // KEY=VALUE
        bool fetch = false;
        std::optional<std::string> apiBaseURL{}; // overrides the setting
        double timeoutSeconds = 30;
        // Set: the page is opened in the launched application and drawn to this PNG file.
        std::optional<std::string> png{};
        bool verbose = false; // also the class and initialiser that would show the page
    };

    static int run(const Options& options, std::ostream& out, std::ostream& err);

    static std::string secureAPIBaseURL();
    // The page model as text, one line per card.
    static std::string describeModel(const VQFPageContentDataSource& page);
};
