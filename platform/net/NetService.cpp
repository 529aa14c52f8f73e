/*
 * Keeps the state of one announced service and passes publishing, withdrawing, record changes and
 * monitoring on to the current backend. A found copy cannot publish, and a service made for
 * publishing cannot monitor. News for a found copy comes in through recordChanged, which stores
 * the record before the delegate hears of it. Two static functions convert between the TXT bytes
 * and a map.
 */
#include "platform/net/NetService.h"

#include "platform/net/NetServiceBackend.h"

#include <algorithm>

namespace platform {

NetService::NetService(std::string domain, std::string type, std::string name, std::uint16_t port)
    : domain_(std::move(domain)), type_(std::move(type)), name_(std::move(name)), hostName_("127.0.0.1"), port_(port) {}

NetService::NetService(const NetService& published, bool found)
    : domain_(published.domain_), type_(published.type_), name_(published.name_), hostName_(published.hostName_),
      port_(published.port_), record_(published.record_), found_(found) {}

NetService::~NetService() {
    // The directory keeps a bare pointer to a published service, so the entry has to go before the
    // object does.
    if (published_) NetServiceBackend::current().withdraw(*this);
}

void NetService::publish() {
    if (published_ || found_) return;
    published_ = true;
    // The backend may settle on another name when this one is taken, and name() then gives that
    // one.
    name_ = NetServiceBackend::current().publish(*this);
}

void NetService::stop() {
    if (!published_) return;
    published_ = false;
    NetServiceBackend::current().withdraw(*this);
}

bool NetService::setTXTRecordData(const Data& record) {
    // A DNS record's data length is a 16-bit field, hence 65535. The parse serves only as a check,
    // and a refused record leaves the old one in place.
    if (record.size() > 65535 || !dictionaryFromTXTRecordData(record)) return false;
    record_ = record;
    if (published_) NetServiceBackend::current().recordChanged(*this);
    return true;
}

std::optional<Data> NetService::TXTRecordData() const { return record_; }

void NetService::startMonitoring() {
    if (!found_ || monitoring_) return;
    monitoring_ = true;
    // shared_from_this() needs the service to be owned by a shared_ptr already.
    NetServiceBackend::current().startMonitoring(shared_from_this());
}

void NetService::stopMonitoring() { monitoring_ = false; }

void NetService::recordChanged(const Data& record) {
    record_ = record;
    if (monitoring_ && delegate_) delegate_->netServiceDidUpdateTXTRecordData(*this, record);
}

Data NetService::dataFromTXTRecordDictionary(const TXTRecord& record) {
    Data out;
    for (const auto& [key, value] : record) {
        // Key "a" with value "1" gives the bytes 3, 'a', '=', '1'. A 10-byte key with a 300-byte
        // value would need 311 bytes, so the length is 255 and the value keeps its first 244.
        const std::size_t length = std::min<std::size_t>(255, key.size() + 1 + value.size());
        Data entry(key.begin(), key.end());
        entry.push_back('=');
        entry.insert(entry.end(), value.begin(), value.end());
        entry.resize(length); // a string is at most 255 bytes
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), entry.begin(), entry.end());
    }
    return out;
}

std::optional<NetService::TXTRecord> NetService::dictionaryFromTXTRecordData(const Data& data) {
    TXTRecord record;
    for (std::size_t at = 0; at < data.size();) {
        const std::size_t length = data[at++];
        // A length byte of 5 with three bytes left makes the whole record invalid, not just its
        // last string.
        if (at + length > data.size()) return std::nullopt;
        const auto begin = data.begin() + static_cast<long>(at);
        const auto end = begin + static_cast<long>(length);
        at += length;
        // Empty strings are skipped, so a single zero byte reads as an empty record.
        if (length == 0) continue;
        const auto equals = std::find(begin, end, '=');
        const std::string key(begin, equals);
        // A string such as "=x" has no key and refuses the whole record; "x" without '=' is
        // accepted with an empty value, the same as "x=".
        if (key.empty()) return std::nullopt;
        // The first of a repeated key counts.
        record.emplace(key, equals == end ? Data{} : Data(equals + 1, end));
    }
    return record;
}

} // namespace platform
