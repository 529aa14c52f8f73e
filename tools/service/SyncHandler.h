#pragma once

#include "tools/service/ServiceHandler.h"
#include "tools/service/SyncLedger.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace service {

struct SyncOptions {
    // Where each ledger is kept across runs; none keeps them in memory only.
    std::optional<std::filesystem::path> dataDirectory;
    // A method answered with "success" false and the error, `times` times (none: always).
    struct Failure {
        std::string method;
        std::string error;
        std::optional<int> times;
    };
    std::vector<Failure> failures;
    // Checksums reported one higher than they are, so that clients find a mismatch.
    bool skew = false;

    // "METHOD:ERROR[:N]"; nothing when the text is not one.
    static std::optional<Failure> parseFailure(const std::string& text);
};

// The four sync methods on "/v2/" ("getUserDataStatus", "getUserDataDiff", "getUserData", and
// "setUserData" as a POST of an "actions" document), over one ledger per user and interface.
// Tokens are "{"r":N}" for revision N; a push from a client behind the ledger is "out_of_date",
// a token the ledger never gave is "reset_db".
class SyncHandler : public ServiceHandler {
public:
    // The user a request is made for; the empty text is the shared set of signed-out clients,
    // none a request that names no valid session (answered "auth_fail").
    using UserOf = std::function<std::optional<std::string>(const ServiceRequest&)>;
    static constexpr std::size_t kMaxPushBody = 4u << 20;
    static constexpr std::size_t kMaxActionsPerPush = 1000;

    explicit SyncHandler(SyncOptions options = {}, UserOf userOf = nullptr);

    bool handles(const ServiceRequest& request) const override;
    void handle(ServiceExchange& exchange) override;

    // The reply document to a request and its body.
    std::string reply(const ServiceRequest& request, const std::string& body);

    static std::string tokenForRevision(long revision);

private:
    using Key = std::pair<std::string, std::string>; // user, interface
    // The ledger of a key, read from the data folder on first use; nothing when its file is damaged.
    SyncLedger* ledger(const Key& key);
    std::optional<std::filesystem::path> fileFor(const Key& key) const;
    bool save(const Key& key, const SyncLedger& ledger) const;
    // The injected failure of a method, once counted.
    std::optional<std::string> injectedFailure(const std::string& method);

    std::mutex mutex_;
    SyncOptions options_;
    UserOf userOf_;
    std::map<Key, SyncLedger> ledgers_;
    std::set<Key> damaged_; // their files are left as they are and every request fails
};

} // namespace service
