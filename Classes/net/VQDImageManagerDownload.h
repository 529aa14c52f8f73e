#pragma once

#include "Classes/net/VQDImageManagerHandler.h"

#include "platform/net/URLConnection.h"
#include "platform/net/URLResponse.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One pending or running download of one URL, with the file its body goes to.
class VQDImageManagerDownload {
public:
    explicit VQDImageManagerDownload(std::string url) : url_(std::move(url)) {}
    ~VQDImageManagerDownload() { closeFile(); }
    VQDImageManagerDownload(const VQDImageManagerDownload&) = delete;
    VQDImageManagerDownload& operator=(const VQDImageManagerDownload&) = delete;

    const std::string& URL() const { return url_; }
    // Absent while pending.
    const std::shared_ptr<platform::URLConnection>& task() const { return task_; }
    void setTask(std::shared_ptr<platform::URLConnection> task) { task_ = std::move(task); }
    const std::optional<platform::URLResponse>& response() const { return response_; }
    void setResponse(platform::URLResponse response) { response_ = std::move(response); }
    std::vector<std::shared_ptr<VQDImageManagerHandler>>& handlers() { return handlers_; }

    const std::optional<std::string>& filePath() const { return filePath_; }
    std::int32_t responseLength() const { return responseLength_; }

    // Opens only when no file is open yet and only if the open succeeds.
    void openFileAtPath(const std::string& path);
    // Nothing without an open file; counts what was actually written.
    void writeFileData(const platform::Data& data);
    void closeFile();

private:
    std::string url_;
    std::shared_ptr<platform::URLConnection> task_;
    std::optional<platform::URLResponse> response_;
    std::vector<std::shared_ptr<VQDImageManagerHandler>> handlers_;
    std::optional<std::string> filePath_;
    std::int32_t responseLength_ = 0;
    std::FILE* file_ = nullptr;
};
