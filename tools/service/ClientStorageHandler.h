#pragma once

#include "tools/service/ServiceHandler.h"

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace service {

struct ClientStorageOptions {
    int status = 200;                                // what every upload is answered with
    std::optional<std::filesystem::path> recordFile; // one body per line
};

// The client-storage mirror's endpoint, "putClientStorage" (PUT): records each body as sent.
class ClientStorageHandler : public ServiceHandler {
public:
    static constexpr std::size_t kMaxBody = 64u << 10;

    explicit ClientStorageHandler(ClientStorageOptions options = {}) : options_(std::move(options)) {}

    bool handles(const ServiceRequest& request) const override;
    void handle(ServiceExchange& exchange) override;

    // Every body received, in arrival order, with its content type.
    struct Upload {
        std::string body;
        std::string contentType;
    };
    std::vector<Upload> uploads() const;
    void setStatus(int status);

private:
    mutable std::mutex mutex_;
    ClientStorageOptions options_;
    std::vector<Upload> uploads_;
};

} // namespace service
