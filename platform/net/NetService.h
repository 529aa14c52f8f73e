#pragma once

#include "platform/foundation/Value.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class NetServiceDirectory;

// A service announced on the local network: one this process publishes, or one a browser found.
// Announcements go through the process's backend: its own directory of services, or multicast
// DNS (NetServiceBackend). Main thread only; delegates are told on the main run loop.
class NetService : public std::enable_shared_from_this<NetService> {
public:
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void netServiceDidUpdateTXTRecordData(NetService&, const Data&) {}
    };
    using TXTRecord = std::map<std::string, Data>;

    // A service to publish; an empty name takes the host's name (made unique in the directory).
    NetService(std::string domain, std::string type, std::string name, std::uint16_t port);
    ~NetService();

    const std::string& domain() const { return domain_; }
    const std::string& type() const { return type_; }
    const std::string& name() const { return name_; }
    std::uint16_t port() const { return port_; }
    // Where a connection to the service goes.
    const std::string& hostName() const { return hostName_; }

    void setDelegate(Delegate* delegate) { delegate_ = delegate; }
    void publish();
    void stop();
    bool isPublished() const { return published_; }

    // On a published service the record is announced at once; false for a record too long.
    bool setTXTRecordData(const Data& record);
    std::optional<Data> TXTRecordData() const;
    // A found service then tells its delegate of the record, now and whenever it changes.
    void startMonitoring();
    void stopMonitoring();
    bool isMonitoring() const { return monitoring_; }

    // The DNS TXT form: strings of "key=value", each after its length byte.
    static Data dataFromTXTRecordDictionary(const TXTRecord& record);
    // Nothing when the bytes are not such strings.
    static std::optional<TXTRecord> dictionaryFromTXTRecordData(const Data& data);

private:
    friend class NetServiceDirectory;
    friend class AvahiNetServiceBackend;
    // A found copy of a published service.
    NetService(const NetService& published, bool found);
    void recordChanged(const Data& record);

    std::string domain_, type_, name_, hostName_;
    std::uint16_t port_ = 0;
    Delegate* delegate_ = nullptr;
    std::optional<Data> record_;
    bool published_ = false;
    bool monitoring_ = false;
    bool found_ = false;
};

} // namespace platform
