#pragma once

#include "tools/service/AccountHandler.h"
#include "tools/service/ResultFixtures.h"
#include "tools/service/ServiceHandler.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace service {

// Sharing's side of the servers: "getShareMessages" answers the texts of "share-messages.xml"
// for the item asked for and keeps each query; "connectService" (POST) and "disconnectService"
// keep what they were sent and change the signed-in user's connected services; the social
// network's graph ("/graph/me") answers the profile of "graph-me.json" to a known token.
class ShareHandler : public ServiceHandler {
public:
    using Parameters = std::map<std::string, std::string>;
    static constexpr std::size_t kMaxBody = 16 * 1024;
    // The graph accepts every token but this one.
    static constexpr const char* kRejectedToken = "rejected-token";

    ShareHandler(ResultFixtures fixtures, std::weak_ptr<AccountHandler> accounts);

    bool handles(const ServiceRequest& request) const override;
    void handle(ServiceExchange& exchange) override;

    std::vector<Parameters> shareMessageQueries() const;
    // Each call's method with its query ("method" left out) or body attributes.
    std::vector<std::pair<std::string, Parameters>> serviceCalls() const;

private:
    void answerShareMessages(ServiceExchange& exchange);
    void answerServiceCall(ServiceExchange& exchange, const std::string& method);
    void answerGraph(ServiceExchange& exchange);

    // The query's item when the fixtures name no such one: its kind and ID.
    std::optional<std::pair<std::string, std::string>> unknownItem(const Parameters& query) const;

    ResultFixtures fixtures_;
    std::weak_ptr<AccountHandler> accounts_;
    // "track_id", "artist_id", "album_id", "station_id": the IDs the fixtures name. Set once.
    std::map<std::string, std::set<std::string>> knownItems_;
    mutable std::mutex mutex_;
    std::vector<Parameters> queries_;
    std::vector<std::pair<std::string, Parameters>> calls_;
};

} // namespace service
