#pragma once

#include "tools/service/ServiceHandler.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace service {

// How the feedback endpoint answers: {"success": true}, {"success": false}, {"success": "true"},
// {}, a 500, a 201 with success, a 200 with no body, a 200 that is not JSON, or no answer until the
// service stops.
enum class FeedbackAnswer { Success, Failure, StringTrue, EmptyObject, ServerError, Created, Empty, Stall, NotJSON };

struct FeedbackOptions {
    FeedbackAnswer answer = FeedbackAnswer::Success;
    // A client whose signature passes besides the known ones.
    std::string clientID;
    std::string clientKey;
    // The key of a client the voice platform knows; none for a stranger. With neither this nor
    // a client set, every form is refused.
    std::function<std::optional<std::string>(const std::string& clientID)> knownClientKey;
    int stallSeconds = 60;
};

// One received form: its text fields and its files by file name.
struct FeedbackForm {
    std::map<std::string, std::string> fields;
    std::vector<std::pair<std::string, std::string>> files; // file name, content
    std::string userID;
};

// The voice platform's feedback endpoint "/v1/feedback/varnello": checks both authentication
// headers against the configured or a known client, parses the multipart body, records it and answers as told.
class FeedbackHandler : public ServiceHandler {
public:
    static constexpr const char* kPath = "/v1/feedback/varnello";
    static constexpr std::size_t kMaxBody = 16u << 20;

    explicit FeedbackHandler(FeedbackOptions options = {}) : options_(std::move(options)) {}

    bool handles(const ServiceRequest& request) const override { return request.path == kPath; }
    void handle(ServiceExchange& exchange) override;

    std::vector<FeedbackForm> forms() const;
    std::size_t requestCount() const;
    void setAnswer(FeedbackAnswer answer);
    void release();

    // The parts of a multipart/form-data body; none when it is not one with this boundary.
    static std::optional<FeedbackForm> parseForm(const std::string& body, const std::string& boundary);

private:
    bool signedByClient(const ServiceRequest& request, std::string& userID) const;

    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    FeedbackOptions options_;
    std::vector<FeedbackForm> forms_;
    std::size_t requests_ = 0;
};

} // namespace service
