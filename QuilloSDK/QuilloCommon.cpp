/*
 * Holds the state that queries share and turns it into request information ready to send.
 * prepareRequestInfo starts from the host's dictionary, fills the gaps with defaults read from the
 * shared instance, the device and the user defaults, adds a request ID and derives the JSON bytes,
 * headers and signing values from the result. A response feeds its conversation state back, so the
 * next request carries it. The log is a second path: setting the data trace bit names a file and
 * opens a cache, lines collect there, and writeCacheToFile moves them to disk. One mutex covers
 * the instance's fields and is not recursive, so no method may call another locking one while
 * holding it.
 */
#include "QuilloSDK/QuilloCommon.h"

#include "QuilloCommandParser/QuilloDataCommandResult.h"
#include "QuilloCommandParser/QuilloDataCommandResultArray.h"
#include "QuilloCommandParser/QuilloDataQuilloServer.h"
#include "VQQuillo/VQAuthenticationManager.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/UUID.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/Bundle.h"
#include "platform/system/CellularCarrier.h"
#include "platform/system/Device.h"
#include "platform/system/Locale.h"
#include "platform/system/TimeZone.h"

#include "platform/foundation/Date.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/system/DateFormatter.h"
#include "platform/system/UTF16Text.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

const std::string kByteOrderMark = "\xff\xfe"; // UTF-16, little-endian

// Gives an empty string when the file cannot be opened.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

std::shared_ptr<QuilloCommon> QuilloCommon::instance() { return platform::SharedInstance<QuilloCommon>::get(); }

void QuilloCommon::resetForTesting() { platform::SharedInstance<QuilloCommon>::reset(); }

QuilloLoggingOption QuilloCommon::loggingOptions() const {
    std::lock_guard lock(mutex_);
    return options_;
}

void QuilloCommon::setLoggingOptions(QuilloLoggingOption options) {
    bool makeFile = false;
    {
        std::lock_guard lock(mutex_);
        options_ = options;
        // The name is made only the first time tracing is switched on. Clearing the bit later
        // leaves the name and the cache in place, so a second switch-on goes on with the same
        // file.
        makeFile = (options & QuilloLoggingOptionDataTrace) && !fileNameWithPath_;
    }
    // Called after the block above has released the mutex, because initalizeLogFile takes the same
    // mutex and would deadlock otherwise.
    if (makeFile) initalizeLogFile();
}

// Builds the file name from the current time, so a formatted time of "9:41:05 AM" gives
// "QuilloSDKLog-9:41:05-AM.txt". No file is created here; that waits for the first write.
void QuilloCommon::initalizeLogFile() {
    platform::DateFormatter formatter;
    formatter.setTimeStyle(platform::DateFormatter::Style::Medium);
    const std::string time = formatter.stringFromDate(platform::Date::now());
    // Blanks and "/" become "-"; locales may put a narrow no-break space before the day period.
    const std::string narrowSpace = "\xe2\x80\xaf";
    std::string name = "QuilloSDKLog-";
    for (std::size_t at = 0; at < time.size(); ++at) {
        if (time.compare(at, narrowSpace.size(), narrowSpace) == 0) {
            name += '-';
            // The narrow space is three bytes long: skip two here and let the loop step over the
            // third, so one character yields one "-".
            at += narrowSpace.size() - 1;
        } else {
            name += time[at] == ' ' || time[at] == '/' ? '-' : time[at];
        }
    }
    name += ".txt";
    const auto path = platform::FileLocations::documentsDirectory() / name;
    // The lock is taken only now, since formatting needs no shared state. Name and cache are set
    // under it together, so other threads see both or neither.
    std::lock_guard lock(mutex_);
    fileNameWithPath_ = path;
    cachedLogs_ = std::string();
}

void QuilloCommon::cacheLogContent(const std::string& text) {
    std::lock_guard lock(mutex_);
    if (cachedLogs_) *cachedLogs_ += text + "\n";
}

bool QuilloCommon::writeCacheToFile() {
    std::lock_guard lock(mutex_); // one writer at a time, lines never interleaved
    if (!fileNameWithPath_ || !cachedLogs_) return false;
    const auto& path = *fileNameWithPath_;
    // Converted before the size check, so the cap is compared in the bytes the file will really
    // grow by.
    const std::string addition = platform::utf16LittleEndianFromUTF8(*cachedLogs_);
    cachedLogs_ = std::string();

    std::error_code error;
    // A failure here is not reported on its own; it shows when the file below cannot be written.
    std::filesystem::create_directories(path.parent_path(), error);
    // A file that does not exist counts as size 0, which leads to the branch that writes the
    // byte-order mark.
    const auto size = std::filesystem::exists(path, error) ? std::filesystem::file_size(path, error) : 0;
    // With a cap of 2,097,152 bytes, a file of 2,097,000 and an addition of 1,000 come to
    // 2,098,000 and cause a rewrite. The body is then cut to its last 1,048,576 bytes, and with
    // the two-byte mark the new file has 1,048,578, which leaves room for many plain appends
    // before the next rewrite.
    if (size == 0 || size + addition.size() > kMaxLogFileBytes) {
        // Start the file anew; past the cap only the newest half of the allowed size stays.
        std::string body = size > kByteOrderMark.size() ? readFile(path).substr(kByteOrderMark.size()) : std::string();
        body += addition;
        if (kByteOrderMark.size() + body.size() > kMaxLogFileBytes) {
            // An odd count would start the kept text in the middle of a UTF-16 unit and garble
            // everything after it, so the lowest bit is cleared.
            const std::size_t keep = (kMaxLogFileBytes / 2) & ~std::size_t{1}; // whole 16-bit units
            body.erase(0, body.size() - keep);
        }
        // The new content is written beside the log and renamed over it at the end. If writing
        // fails, the old log is still whole.
        const auto temporary = std::filesystem::path(path).concat(".tmp");
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << kByteOrderMark << body;
            if (!out.flush()) return false;
        }
        // Access is narrowed to the owner before the rename, so the file never appears under its
        // final name with wider permissions set. The rename then overwrites the error code, so the
        // return value reports the rename alone.
        std::filesystem::permissions(temporary, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, error);
        std::filesystem::rename(temporary, path, error);
        return !error;
    }
    // The file already begins with its byte-order mark, so only the converted lines are added; a
    // second mark would end up inside the text.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << addition;
    return static_cast<bool>(out.flush());
}

std::optional<std::filesystem::path> QuilloCommon::fileNameWithPath() const {
    std::lock_guard lock(mutex_);
    return fileNameWithPath_;
}

std::optional<std::string> QuilloCommon::cachedLogs() const {
    std::lock_guard lock(mutex_);
    return cachedLogs_;
}

bool QuilloCommon::XMLResponse() const {
    std::lock_guard lock(mutex_);
    return XMLResponse_;
}
void QuilloCommon::setXMLResponse(bool value) {
    std::lock_guard lock(mutex_);
    XMLResponse_ = value;
}
std::optional<std::string> QuilloCommon::clientID() const {
    std::lock_guard lock(mutex_);
    return clientID_;
}
void QuilloCommon::setClientID(std::optional<std::string> value) {
    std::lock_guard lock(mutex_);
    clientID_ = std::move(value);
}
std::optional<std::string> QuilloCommon::clientKey() const {
    std::lock_guard lock(mutex_);
    return clientKey_;
}
void QuilloCommon::setClientKey(std::optional<std::string> value) {
    std::lock_guard lock(mutex_);
    clientKey_ = std::move(value);
}
std::optional<platform::Dictionary> QuilloCommon::conversationState() const {
    std::lock_guard lock(mutex_);
    return conversationState_;
}
void QuilloCommon::setConversationState(std::optional<platform::Dictionary> value) {
    std::lock_guard lock(mutex_);
    conversationState_ = std::move(value);
}
std::string QuilloCommon::wakeUpPattern() const {
    std::lock_guard lock(mutex_);
    return wakeUpPattern_;
}
void QuilloCommon::setWakeUpPattern(std::string value) {
    std::lock_guard lock(mutex_);
    wakeUpPattern_ = std::move(value);
}

void QuilloCommon::setDefaultRequestInfo(platform::Dictionary& requestInfo, const std::string& name,
                                         const std::optional<platform::Value>& value) {
    // A key that is present but null counts as missing and gets the default. Any other host value
    // wins, even an empty string or false.
    const auto it = requestInfo.find(name);
    if ((it != requestInfo.end() && !it->second.isNull()) || !value) return;
    requestInfo[name] = *value;
}

// Works on the shared instance, although the dictionary belongs to the caller. Each getter locks
// for itself, so settings changed by another thread in the meantime may be partly old and partly
// new in one request.
void QuilloCommon::setDefaultRequestInfoValues(platform::Dictionary& requestInfo, bool speech) {
    const auto common = instance();
    const auto text = [](const std::optional<std::string>& value) -> std::optional<platform::Value> {
        if (!value) return std::nullopt;
        return platform::Value(*value);
    };
    // Every value first, the user ID made here when there is none yet.
    const auto timestamp = static_cast<std::int32_t>(static_cast<std::int64_t>(platform::Date::now().timeIntervalSince1970()));
    const auto clientVersion =
        platform::Bundle::mainBundle()->objectForInfoDictionaryKey("CFBundleShortVersionString").stringValue();
    const std::string user = userID();
    const auto conversation = common->conversationState();
    auto country = platform::CellularCarrier::isoCountryCode();
    // The carrier code is sent in upper case ("us" becomes "US"); without a carrier code the key
    // is left out.
    if (country)
        std::transform(country->begin(), country->end(), country->begin(), [](unsigned char c) { return std::toupper(c); });

    setDefaultRequestInfo(requestInfo, "TimeStamp", platform::Value(static_cast<long long>(timestamp)));
    setDefaultRequestInfo(requestInfo, "ClientID", text(common->clientID()));
    setDefaultRequestInfo(requestInfo, "ClientVersion", text(clientVersion));
    setDefaultRequestInfo(requestInfo, "UserID", platform::Value(user));
    setDefaultRequestInfo(requestInfo, "DeviceID", text(platform::Device::identifierForVendor()));
    setDefaultRequestInfo(requestInfo, "UnitPreference",
                          platform::Value(platform::Locale::current().usesMetricSystem() ? "METRIC" : "US"));
    setDefaultRequestInfo(requestInfo, "TimeZone", platform::Value(platform::TimeZone::local().identifier()));
    // Without a stored state nothing is offered, so the key appears only if the host supplied it.
    setDefaultRequestInfo(requestInfo, "ConversationState",
                          conversation ? std::optional(platform::Value(*conversation)) : std::nullopt);
    setDefaultRequestInfo(requestInfo, "Country", text(country));
    if (speech) {
        setDefaultRequestInfo(requestInfo, "PartialTranscriptsDesired", platform::Value(true));
        setDefaultRequestInfo(requestInfo, "ObjectByteCountPrefix", platform::Value(true));
    }
    setDefaultRequestInfo(requestInfo, "SDK", platform::Value("iOS"));
    setDefaultRequestInfo(requestInfo, "SDKVersion", platform::Value("1.2"));
    setDefaultRequestInfo(requestInfo, "WakeUpPattern", platform::Value(common->wakeUpPattern()));
}

void QuilloCommon::updateConversationStateFromResponse(const QuilloDataQuilloServer& response) {
    const auto& results = response.allResults();
    if (!results || results->count() == 0) return;
    // The list's elements are variants. get_if gives null for a plain value, and the cast gives
    // null for an object of another class, so only a command result gets past the next check.
    const auto* element = std::get_if<std::shared_ptr<QuilloObject>>(&*results->array()->begin());
    const auto result = element ? std::dynamic_pointer_cast<QuilloDataCommandResult>(*element) : nullptr;
    // A state that is missing or not a dictionary leaves the stored one alone, unlike
    // Quillo::handleDynamicResponse, which clears it.
    if (!result || !result->conversationState() || !result->conversationState()->isDictionary()) return;
    instance()->setConversationState(result->conversationState()->dictionary());
}

std::string QuilloCommon::userID() {
    static std::mutex made;
    // The lock spans the read, the creation and the store. Released in between, two callers could
    // both find nothing and return different IDs.
    std::lock_guard lock(made); // two first queries at once still make one ID
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // An empty stored string counts as no ID and is replaced.
    if (auto stored = defaults.stringForKey(kQuilloUserIDDefaultsKey); stored && !stored->empty()) return *stored;
    const std::string fresh = VQAuthenticationManager::instance()->UUID();
    defaults.setObject(platform::Value(fresh), kQuilloUserIDDefaultsKey);
    return fresh;
}

std::string QuilloCommon::deviceName() {
    std::string model = platform::Device::model();
    std::erase_if(model, [](unsigned char c) { return std::isspace(c); });
    const auto machine = platform::Device::machineIdentifier();
    std::string suffix = "UNKNOWN";
    // Takes the third character from the end and the last one: "iPhone9,1" gives "9" and "1", so a
    // model of "iPhone" becomes "iPhone_9.1". A name shorter than three characters, or none, keeps
    // "UNKNOWN".
    if (machine && machine->size() >= 3) suffix = std::string(1, (*machine)[machine->size() - 3]) + "." + machine->back();
    return model + "_" + suffix;
}

std::string QuilloCommon::userAgentForSearch() {
    const auto version = platform::Bundle::mainBundle()->objectForInfoDictionaryKey("CFBundleShortVersionString").stringValue();
    const auto locale = platform::Locale::current();
    // An absent version or identifier leaves an empty value after its name, so the list of fields
    // stays the same.
    return "AppNumber=72 AppVersion=" + version.value_or("") + " COUNTRY=" + locale.countryCode() +
           " LANG=" + locale.languageCode() + " VUID=" + platform::Device::identifierForVendor().value_or("") +
           " MFR=apple DEV=" + deviceName();
}

QuilloCommon::PreparedRequest QuilloCommon::prepareRequestInfo(const std::optional<platform::Dictionary>& hostRequestInfo,
                                                               bool speech) {
    PreparedRequest prepared;
    // Works on a copy, so the host's dictionary is not changed by the defaults.
    prepared.requestInfo = hostRequestInfo.value_or(platform::Dictionary());
    setDefaultRequestInfoValues(prepared.requestInfo, speech);
    // Assigned directly and not offered as a default, so a "RequestID" from the host is replaced.
    // It must be in place before the dictionary is turned into JSON below.
    prepared.requestInfo["RequestID"] = platform::Value(VQAuthenticationManager::instance()->requestID());
    // If serialization fails, JSONData stays empty and the other members are still filled.
    if (auto data = platform::JSONSerialization::dataWithJSONObject(platform::Value(prepared.requestInfo)))
        prepared.JSONData = *data;
    static const std::pair<const char*, const char*> kLanguageHeaders[] = {
        {"InputLanguageIETFTag", "Quillo-Input-Language-IETF-Tag"},
        {"InputLanguageEnglishName", "Quillo-Input-Language-English-Name"},
        {"InputLanguageNativeName", "Quillo-Input-Language-Native-Name"},
    };
    // The host's own dictionary is searched, and only string values become headers; a number or
    // null under one of these keys is passed over.
    if (hostRequestInfo)
        for (const auto& [key, header] : kLanguageHeaders)
            if (auto it = hostRequestInfo->find(key); it != hostRequestInfo->end())
                if (auto value = it->second.stringValue()) prepared.headers[header] = *value;
    // Read back from the merged dictionary, not from the defaults, so the values match what the
    // request carries even when the host set its own.
    const platform::Value info(prepared.requestInfo);
    prepared.userID = info["UserID"].stringValue().value_or("");
    // A host string is taken character for character, while a number such as 1700000000 becomes
    // "1700000000".
    prepared.timestamp =
        info["TimeStamp"].isString() ? info["TimeStamp"].string() : std::to_string(info["TimeStamp"].integerValue());
    return prepared;
}
