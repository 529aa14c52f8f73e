/*
 * Takes client storage uploads, keeps each body with its content type and replies with a status
 * that can be changed while the service runs. The mutex guards both the uploads and the options;
 * body reading and the reply happen outside it.
 */
#include "tools/service/ClientStorageHandler.h"

#include <fstream>

namespace service {

bool ClientStorageHandler::handles(const ServiceRequest& request) const {
    return request.method == "PUT" && request.path == "/v2/" && request.parameter("method") == "putClientStorage";
}

void ClientStorageHandler::handle(ServiceExchange& exchange) {
    std::string body;
    auto read = exchange.readBody([&](std::span<const std::uint8_t> bytes) -> platform::Status {
        // Checked before appending, so the body never grows past kMaxBody; exactly 65536 bytes
        // still pass.
        if (body.size() + bytes.size() > kMaxBody)
            return platform::Status(platform::Error{"ClientStorageHandler", 413, "Client storage too large", {}});
        body.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return {};
    });
    if (!read) {
        exchange.respond(413, "application/json", asBytes(R"({"result":"error"})"));
        return;
    }
    int status = 200;
    {
        std::lock_guard lock(mutex_);
        uploads_.push_back({body, exchange.request().headers.get("Content-Type").value_or("")});
        if (options_.recordFile) {
            std::ofstream file(*options_.recordFile, std::ios::app);
            // The upload was stored above, so only the file's copy changes: "a\r\nb" becomes "a",
            // two spaces and "b", which keeps one body per line.
            for (char& c : body)
                if (c == '\n' || c == '\r') c = ' ';
            file << body << '\n';
        }
        status = options_.status;
    }
    // Integer division groups the codes, so 200 to 299 report "ok".
    exchange.respond(status, "application/json", asBytes(status / 100 == 2 ? R"({"result":"ok"})" : R"({"result":"error"})"));
}

std::vector<ClientStorageHandler::Upload> ClientStorageHandler::uploads() const {
    std::lock_guard lock(mutex_);
    return uploads_;
}

void ClientStorageHandler::setStatus(int status) {
    std::lock_guard lock(mutex_);
    options_.status = status;
}

} // namespace service
