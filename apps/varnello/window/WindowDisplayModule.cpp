/*
 * Wraps an opened platform::DisplayHost as a WindowDisplay and exports the entry that hands it
 * out. C linkage and default visibility let dlsym find the entry by its plain name. The caller
 * owns the returned object; on failure it gets null, and the reason if it passed a string.
 */
#include "apps/varnello/display/WindowDisplay.h"
#include "platform/display/DisplayHost.h"

#include <memory>
#include <utility>

namespace {

// The display host behind the window launch's interface.
class HostedWindowDisplay final : public WindowDisplay {
public:
    explicit HostedWindowDisplay(std::unique_ptr<platform::DisplayHost> host) : host_(std::move(host)) {}
    void setFramePresentedHandler(std::function<void(std::uint64_t frame)> handler) override {
        host_->setFramePresentedHandler(std::move(handler));
    }
    void run() override { host_->run(); }

private:
    std::unique_ptr<platform::DisplayHost> host_;
};

} // namespace

extern "C" __attribute__((visibility("default"))) WindowDisplay* varnelloOpenWindowDisplay(double scale, std::string* error) {
    auto host = platform::DisplayHost::open({scale});
    if (!host) {
        if (error) *error = host.error().description;
        return nullptr;
    }
    return new HostedWindowDisplay(std::move(*host));
}
