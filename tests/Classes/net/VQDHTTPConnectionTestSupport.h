#pragma once

#include "Classes/net/VQDHTTPConnectionDataDestination.h"
#include "Classes/net/VQDHTTPConnectionDataSource.h"
#include "Classes/net/VQDHTTPConnectionGroupDelegate.h"
#include "Classes/net/VQDResilientHTTPConnectionClient.h"
#include "platform/foundation/RunLoop.h"
#include "support/TextBytes.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nettest {

inline std::string text(const platform::Data& data) { return std::string(data.begin(), data.end()); }
using testsupport::bytes;

// What a connection group told, by connection ID.
struct GroupRecorder : VQDHTTPConnectionGroupDelegate {
    bool takesStatus = false;
    std::map<std::string, long> statuses;
    std::map<std::string, std::optional<platform::Data>> finished;
    std::map<std::string, platform::Error> errors;
    std::map<std::string, std::vector<std::optional<platform::Data>>> chunks;
    std::vector<std::string> activity;

    bool respondsToConnectionIDDidReceiveStatusCode() const override { return takesStatus; }
    void connectionIDDidReceiveStatusCode(const std::string& id, long status) override { statuses[id] = status; }
    void connectionIDDidFinishWithError(const std::string& id, const platform::Error& e) override { errors[id] = e; }
    void connectionIDDidFinishWithData(const std::string& id, const std::optional<platform::Data>& d) override {
        finished[id] = d;
    }
    void connectionIDDidReceiveChunk(const std::string& id, const std::optional<platform::Data>& c) override {
        chunks[id].push_back(c);
    }
    void connectionGroupDidBeginNetworkActivity(VQDHTTPConnectionGroup&) override { activity.push_back("begin"); }
    void connectionGroupDidEndNetworkActivity(VQDHTTPConnectionGroup&) override { activity.push_back("end"); }
    bool ended(const std::string& id) const { return finished.count(id) || errors.count(id); }
};

// The client side of a resilient group's request.
struct ClientRecorder : VQDResilientHTTPConnectionClient {
    std::vector<std::string> events;
    std::optional<platform::Data> data;
    std::optional<platform::Error> error;
    std::string chunked;

    void connectionIDDidFinishWithError(const std::string& id, const platform::Error& e) override {
        events.push_back("error:" + id);
        error = e;
    }
    void connectionIDDidFinishWithData(const std::string& id, const std::optional<platform::Data>& d) override {
        events.push_back("data:" + id);
        data = d;
    }
    void connectionIDDidReceiveChunk(const std::string&, const std::optional<platform::Data>& c) override {
        if (c) chunked += text(*c);
    }
    bool ended() const { return !events.empty(); }
};

// A body produced piece by piece. Pulling: each ask hands out the next piece. Pushing: the
// source first says it has nothing, then pushes pieces itself when told the destination is
// ready again or when push() is called.
struct PieceSource : VQDHTTPConnectionDataSource {
    std::string body;
    std::vector<std::size_t> sizes; // cycled piece sizes
    bool pushing = false;
    std::size_t offset = 0;
    std::size_t piece = 0;
    int begins = 0;
    int ends = 0;
    VQDHTTPConnectionDataDestination* destination = nullptr;

    std::optional<platform::Data> next() {
        if (offset >= body.size()) return std::nullopt;
        std::size_t size = std::min(sizes[piece++ % sizes.size()], body.size() - offset);
        platform::Data out(body.begin() + std::ptrdiff_t(offset), body.begin() + std::ptrdiff_t(offset + size));
        offset += size;
        return out;
    }
    std::optional<platform::Data> dataSourceDataForDataDestination(VQDHTTPConnectionDataDestination&) override {
        if (pushing) return platform::Data{}; // nothing now: pushed later
        return next();
    }
    void dataDestinationDidBeginNeedingData(VQDHTTPConnectionDataDestination& d) override {
        ++begins;
        offset = 0;
        piece = 0;
        destination = &d;
    }
    void dataDestinationDidEndNeedingDataWithError(VQDHTTPConnectionDataDestination*,
                                                   const std::optional<platform::Error>&) override {
        ++ends;
        destination = nullptr;
    }
    // A producer that has bytes a little later pushes them on a later turn of the loop.
    void dataDestinationBecameReadyForData(VQDHTTPConnectionDataDestination&) override {
        if (pushing) platform::RunLoop::main().perform([this] { push(); });
    }
    // Pushes two pieces at once (the second may wait behind the first), or the end.
    void push() {
        if (!destination) return;
        auto first = next();
        destination->sendData(first, this);
        if (first && destination) destination->sendData(next(), this);
    }
};

} // namespace nettest
