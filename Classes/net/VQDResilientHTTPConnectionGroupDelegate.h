/*
 * Callbacks by which a resilient group reports starts, ends, pauses and network activity, with
 * empty defaults so that a listener overrides just what it needs.
 */
#pragma once

#include <string>
#include <vector>

class VQDResilientHTTPConnectionGroup;

// What a resilient group tells about its logical requests (by high ID). Every method is optional.
class VQDResilientHTTPConnectionGroupDelegate {
public:
    virtual ~VQDResilientHTTPConnectionGroupDelegate() = default;

    // Also sent for a request accepted during a pause, before any attempt exists.
    virtual void connectionGroupDidStartConnectionWithID(VQDResilientHTTPConnectionGroup& group,
                                                         const std::string& connectionID) {}
    // Comes after the client's own callback, and also for a cancelled request.
    virtual void connectionGroupDidFinishConnectionWithID(VQDResilientHTTPConnectionGroup& group,
                                                          const std::string& connectionID) {}
    // Sent for the outermost pause only, before the attempts are cancelled.
    virtual void connectionGroupWillPauseConnections(VQDResilientHTTPConnectionGroup& group,
                                                     const std::vector<std::string>& connectionIDs) {}
    virtual void connectionGroupDidUnpauseConnections(VQDResilientHTTPConnectionGroup& group,
                                                      const std::vector<std::string>& connectionIDs) {}
    virtual void connectionGroupDidBeginNetworkActivity(VQDResilientHTTPConnectionGroup& group) {}
    virtual void connectionGroupDidEndNetworkActivity(VQDResilientHTTPConnectionGroup& group) {}
};
