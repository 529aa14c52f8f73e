/*
 * Collects posted log batches in memory, optionally appends them to a file, and sends whichever
 * answer is configured. The mutex guards the batches, the answer and the stop flag, since other
 * threads may read or change them while a request is being handled.
 */
#include "tools/service/LogUploadHandler.h"

#include "tools/service/ServiceError.h"

#include <chrono>
#include <fstream>

namespace service {

bool LogUploadHandler::handles(const ServiceRequest& request) const { return request.method == "POST" && request.path == kPath; }

void LogUploadHandler::handle(ServiceExchange& exchange) {
    std::string body;
    // The size is checked before each append, so the body held here never grows beyond
    // kMaxBatchBody.
    auto read = exchange.readBody([&](std::span<const std::uint8_t> bytes) -> platform::Status {
        if (body.size() + bytes.size() > kMaxBatchBody)
            return platform::Status(platform::Error{"LogUploadHandler", 413, "Log batch too large", {}});
        body.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return {};
    });
    if (!read) {
        // Past the batch's own bound a 413; a slow or broken body is told as such.
        const int status = read.error().domain == kServiceErrorDomain ? statusForBodyError(read.error()) : 413;
        exchange.respond(status, "application/json", asBytes(R"({"result":"error"})"));
        return;
    }
    LogAnswer answer;
    {
        std::unique_lock lock(mutex_);
        // The batch is stored before the answer is chosen, so stalled and refused batches also
        // show up in batches(). This copy keeps its line breaks; only the file's copy loses them.
        batches_.push_back(body);
        if (options_.recordFile) {
            std::ofstream file(*options_.recordFile, std::ios::app);
            // A batch is compact JSON; a line break inside would split its line.
            for (char& c : body)
                if (c == '\n' || c == '\r') c = ' ';
            file << body << '\n';
        }
        answer = options_.answer;
        if (answer == LogAnswer::Stall) {
            // Waiting gives up the mutex, so other requests and release() can go on meanwhile.
            released_.wait_for(lock, std::chrono::seconds(options_.stallSeconds), [this] { return stopping_; });
            return; // no answer: the connection closes
        }
    }
    switch (answer) {
    case LogAnswer::Ok: exchange.respond(200, "application/json", asBytes(R"({"result":"ok"})")); break;
    case LogAnswer::Error: exchange.respond(200, "application/json", asBytes(R"({"result":"error"})")); break;
    default: exchange.respond(500, "application/json", asBytes(R"({"result":"error"})")); break;
    }
}

std::vector<std::string> LogUploadHandler::batches() const {
    std::lock_guard lock(mutex_);
    return batches_;
}

void LogUploadHandler::setAnswer(LogAnswer answer) {
    std::lock_guard lock(mutex_);
    options_.answer = answer;
}

// The flag is never cleared, so a stall that begins after this call ends at once.
void LogUploadHandler::release() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    released_.notify_all();
}

} // namespace service
