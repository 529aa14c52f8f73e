#pragma once

#include "VQQuillo/VQMainQueue.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using QuilloLoggingOption = std::uint64_t;
inline constexpr QuilloLoggingOption QuilloLoggingOptionAudioArchive = 1;
inline constexpr QuilloLoggingOption QuilloLoggingOptionDataTrace = 2;
inline constexpr QuilloLoggingOption QuilloLoggingOptionEventTrace = 4;

class QuilloDataQuilloServer;

// The wake-up expression queries carry unless the host sets another: the whole of it optional,
// an optional "OK" and then one of three spoken forms of the assistant's name.
inline constexpr const char* QuilloDefaultWakeUpPattern = "[[\"OK\"] (\"Quillo\" | \"Quill oh\" | \"Kwillo\")]";
// Where the installation's user ID lives in the standard user defaults.
inline constexpr const char* kQuilloUserIDDefaultsKey = "QuilloSDK.userID";

// The SDK's shared state behind the Quillo class operations: the credentials, the conversation
// state, the wake-up pattern and the XML switch that queries read when they are prepared (all
// under the object's lock), the request-info defaults, and the tracing mask and the
// diagnostic log: lines handed in from any queue are cached and appended to a text file
// (UTF-16 with a byte-order mark) in the Documents folder. The file is capped: past
// kMaxLogFileBytes its oldest part is dropped, so tracing left on cannot fill the device.
class VQ_EXPORT QuilloCommon {
public:
    static constexpr std::uintmax_t kMaxLogFileBytes = 2 * 1024 * 1024;

    static std::shared_ptr<QuilloCommon> instance();
    static void resetForTesting();

    QuilloLoggingOption loggingOptions() const;
    void setLoggingOptions(QuilloLoggingOption options);

    // Makes the log file's name (once per process) and starts the cache.
    void initalizeLogFile();
    // Dropped while no log file name exists.
    void cacheLogContent(const std::string& text);
    // Appends the cached lines to the file and empties the cache.
    bool writeCacheToFile();

    std::optional<std::filesystem::path> fileNameWithPath() const;
    std::optional<std::string> cachedLogs() const;

    bool XMLResponse() const;
    void setXMLResponse(bool value);
    std::optional<std::string> clientID() const;
    void setClientID(std::optional<std::string> value);
    // URL-safe Base64; never logged.
    std::optional<std::string> clientKey() const;
    void setClientKey(std::optional<std::string> value);
    std::optional<platform::Dictionary> conversationState() const;
    void setConversationState(std::optional<platform::Dictionary> value);
    std::string wakeUpPattern() const;
    void setWakeUpPattern(std::string value);

    // Offers every default key in turn; a value the host put in stays. The partial-transcript
    // and count-prefix keys only go with speech.
    static void setDefaultRequestInfoValues(platform::Dictionary& requestInfo, bool speech);
    // Sets the key only when the dictionary has no value for it and the value is present.
    static void setDefaultRequestInfo(platform::Dictionary& requestInfo, const std::string& name,
                                      const std::optional<platform::Value>& value);
    // The first result's conversation state replaces the stored one; none keeps it.
    static void updateConversationStateFromResponse(const QuilloDataQuilloServer& response);
    // Made once and kept in the user defaults.
    static std::string userID();
    // The device model without blanks, "_", and the machine name's shape ("iPhone_9.1").
    static std::string deviceName();
    static std::string userAgentForSearch();

    // A query's request information made ready to send: the host's keys, the defaults, a fresh
    // "RequestID"; its JSON bytes; the language headers; the values the signer needs.
    struct PreparedRequest {
        platform::Dictionary requestInfo;
        platform::Data JSONData;
        std::map<std::string, std::string> headers;
        std::string userID;
        std::string timestamp;
    };
    static PreparedRequest prepareRequestInfo(const std::optional<platform::Dictionary>& hostRequestInfo, bool speech);

private:
    mutable std::mutex mutex_;
    QuilloLoggingOption options_ = 0;
    std::optional<std::filesystem::path> fileNameWithPath_;
    std::optional<std::string> cachedLogs_;
    bool XMLResponse_ = false;
    std::optional<std::string> clientID_;
    std::optional<std::string> clientKey_;
    std::optional<platform::Dictionary> conversationState_;
    std::string wakeUpPattern_ = QuilloDefaultWakeUpPattern;
};
