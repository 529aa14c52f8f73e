#pragma once

#include "Classes/net/PeravoGrabberDelegate.h"
#include "library/VQFoundation/VQFWeakWrapper.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/URLConnection.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The one-request HTTP fetcher: GET, POST or PUT with the application's User-Agent, the reply
// kept in memory, with the port-443/80 fallback and optional parallel retries. Driven by the run
// loop of the thread that creates it; the delegate hears the end on the report loop (the main
// loop unless setReportLoop chose another), exactly once.
class PeravoGrabber : public std::enable_shared_from_this<PeravoGrabber> {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;
    using DelegateWrapper = VQFWeakWrapper<PeravoGrabberDelegate>;

    static constexpr const char* kShouldUsePortDefaultsKey = "should_use_port";
    static constexpr const char* kShouldUsePort80DefaultsKey = "should_use_port_80";
    // The host of the service's API addresses, the one whose ":443" form may be switched.
    static constexpr const char* kServiceDomain = "api.varnello.net";
    static constexpr double kDefaultTimeoutInterval = 30.0;
    static constexpr double kFailureReportDelay = 0.01;

    // Each starts the request at once; null when the URL text is no URL.
    static std::shared_ptr<PeravoGrabber> initWithUrl(const std::string& url, std::shared_ptr<PeravoGrabberDelegate> caller);
    static std::shared_ptr<PeravoGrabber> initWithUrlUserAgent(const std::string& url,
                                                               std::shared_ptr<PeravoGrabberDelegate> caller,
                                                               std::optional<std::string> userAgent);
    static std::shared_ptr<PeravoGrabber>
    initWithUrlTimeoutInterval(const std::string& url, std::shared_ptr<PeravoGrabberDelegate> caller, double timeoutInterval);
    static std::shared_ptr<PeravoGrabber> initWithUrlPostBody(const std::string& url,
                                                              std::shared_ptr<PeravoGrabberDelegate> caller, platform::Data body,
                                                              std::optional<Headers> headers);
    static std::shared_ptr<PeravoGrabber> initWithUrlPutBody(const std::string& url,
                                                             std::shared_ptr<PeravoGrabberDelegate> caller, platform::Data body,
                                                             std::optional<Headers> headers);
    static std::shared_ptr<PeravoGrabber> initWithUrlRetryInterval(const std::string& url,
                                                                   std::shared_ptr<PeravoGrabberDelegate> caller,
                                                                   double retryInterval, std::uint32_t maxRetries);

    struct Token {};
    explicit PeravoGrabber(Token) {}
    ~PeravoGrabber();
    PeravoGrabber(const PeravoGrabber&) = delete;
    PeravoGrabber& operator=(const PeravoGrabber&) = delete;

    // The common set-up; false when the grabber could not start.
    bool setupWithUrl(const std::string& url, std::shared_ptr<PeravoGrabberDelegate> caller, std::optional<std::string> userAgent,
                      const std::string& httpMethod, std::optional<platform::Data> body, std::optional<Headers> headers,
                      double timeoutInterval);

    void cancel();
    // A grabber with no delegate holds itself until its request ends.
    void arcRetainHack();
    void reachabilityChanged(const platform::Notification& notification);
    // Where grabberFinished is delivered; set right after creation, on the creating thread.
    void setReportLoop(std::shared_ptr<platform::RunLoop> loop) { reportLoop_ = std::move(loop); }

    const std::optional<platform::Data>& result() const { return result_; }
    const std::string& urlStr() const { return urlStr_; }
    unsigned long resultStatus() const { return resultStatus_; }
    void* userData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }
    bool cancelled() const { return cancelled_; }
    const std::optional<platform::Error>& error() const { return error_; }
    void setError(std::optional<platform::Error> error) { error_ = std::move(error); }
    std::shared_ptr<PeravoGrabberDelegate> delegate() const;
    void setDelegate(const std::shared_ptr<PeravoGrabberDelegate>& delegate);
    const std::shared_ptr<DelegateWrapper>& delegateWrapper() const { return delegateWrapper_; }
    void setDelegateWrapper(std::shared_ptr<DelegateWrapper> wrapper) { delegateWrapper_ = std::move(wrapper); }

    static bool isPort443URL(const std::string& url);
    static std::string defaultUserAgent();
    static void clearDefaultUserAgent();
    static std::string updatePortForUrlString(const std::string& url);
    static std::string switchPortForUrlString(const std::string& url);
    static bool shouldUsePort80();
    static void setShouldUsePort80(bool value);
    static void networkActivityIndicatorVisible(bool visible);

private:
    struct Running {
        std::shared_ptr<platform::URLConnection> connection;
        bool countsActivity = false;
    };

    void start();
    void addConnection(bool fromTimer);
    bool startConnection(const platform::URLRequest& request);
    void startRetryTimer();
    void stopRetryTimer();
    void endConnection(const Running& running, bool cancelIt);
    void removeConnection(platform::URLConnection& connection, bool cancelIt);
    bool isListed(platform::URLConnection& connection) const;
    void connectionDidReceiveResponse(platform::URLConnection& connection, const platform::URLResponse& response);
    void connectionDidFinishLoading(platform::URLConnection& connection);
    void handleErroredConnection(platform::URLConnection& connection, const platform::Error& error);
    void report(const std::shared_ptr<PeravoGrabberDelegate>& delegate, bool synchronousWhenPossible);

    std::string urlStr_;
    std::string origUrlStr_;
    platform::URLRequest request_;
    std::optional<platform::URLRequest> fallbackRequest_;
    std::vector<Running> connections_;
    std::optional<platform::Data> result_;
    double retryInterval_ = 0;
    std::uint32_t remainingRetries_ = 0;
    unsigned long resultStatus_ = 0;
    std::shared_ptr<platform::Timer> retryTimer_;
    bool setupDone_ = false;
    bool cancelled_ = false;
    bool reported_ = false;
    void* userData_ = nullptr;
    std::optional<platform::Error> error_;
    std::shared_ptr<DelegateWrapper> delegateWrapper_;
    std::shared_ptr<PeravoGrabber> selfRetain_;
    std::shared_ptr<platform::RunLoop> loop_;
    std::shared_ptr<platform::RunLoop> reportLoop_;
};
