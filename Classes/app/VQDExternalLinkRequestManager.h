#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// Carries out the requests of external links. For now it answers which link URLs the system can
// open; each URL text is asked of the system once per run and the answer kept.
class VQDExternalLinkRequestManager {
public:
    static std::shared_ptr<VQDExternalLinkRequestManager> sharedInstance();
    static void resetForTesting();

    bool canUIAppOpenURLString(const std::optional<std::string>& urlString);

private:
    std::mutex mutex_;
    std::map<std::string, bool, std::less<>> canOpenAnswers_;
};
