#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The progress of one background task that the user should see (sharing, adding to a playlist,
// favourites ...): its kind, where it stands and its own failure text. The status may be set
// from any thread; every setting tells the status observers on that thread, also a setting that
// stores the value the record already had.
class VQFTaskProgress {
public:
    using StatusObserver = std::function<void(VQFTaskProgress& progress, const std::string& context)>;

    static std::shared_ptr<VQFTaskProgress> initWithTaskProgressType(unsigned long type) {
        return std::make_shared<VQFTaskProgress>(type);
    }
    explicit VQFTaskProgress(unsigned long type) : type_(type) {}

    unsigned long taskProgressType() const { return type_; }
    unsigned long status() const;
    void setStatus(unsigned long status);
    std::optional<std::string> errorMessage() const;
    void setErrorMessage(std::optional<std::string> message);

    // Observation of "status", with the observer's context passed back.
    std::uint64_t addStatusObserver(std::string context, StatusObserver observer);
    void removeStatusObserver(std::uint64_t token);

private:
    struct Observer {
        std::uint64_t token;
        std::string context;
        std::shared_ptr<StatusObserver> observer;
    };

    const unsigned long type_;
    mutable std::mutex mutex_;
    unsigned long status_ = 0;
    std::optional<std::string> errorMessage_;
    std::vector<Observer> observers_;
    std::uint64_t nextToken_ = 1;
};
