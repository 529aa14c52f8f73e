#pragma once

#include "tools/service/ServiceHandler.h"

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace service {

// How the log endpoint answers a batch: {"result":"ok"}, {"result":"error"}, a 500, or not at
// all until the service stops (or the stall time passes).
enum class LogAnswer { Ok, Error, ServerError, Stall };

struct LogEndpointOptions {
    LogAnswer answer = LogAnswer::Ok;
    std::optional<std::filesystem::path> recordFile; // one JSON line per batch
    int stallSeconds = 60;
};

// The analytics log endpoint "/v2/events": records each posted batch and answers as told.
class LogUploadHandler : public ServiceHandler {
public:
    static constexpr const char* kPath = "/v2/events";
    static constexpr std::size_t kMaxBatchBody = 16u << 20;

    explicit LogUploadHandler(LogEndpointOptions options = {}) : options_(std::move(options)) {}

    bool handles(const ServiceRequest& request) const override;
    void handle(ServiceExchange& exchange) override;

    // The bodies received, in order.
    std::vector<std::string> batches() const;
    void setAnswer(LogAnswer answer);
    // Ends every stall (the service calls it when it stops).
    void release();

private:
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    LogEndpointOptions options_;
    std::vector<std::string> batches_;
};

} // namespace service
