#pragma once

#include "Classes/net/VQDDataDocument.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One sync channel (1 searches, 2 bookmarks): builds and sends the four requests of the sync
// protocol to the data host and hands each reply on. It keeps only the client revision token,
// sent as "key" with every request. Used on the main thread; completions run there.
class VQDSyncChannel {
public:
    enum DocumentType : unsigned long { None = 0, Searches = 1, Bookmarks = 2 };

    // A document and no error; no document and the transport error; or neither when the reply
    // was empty or not XML.
    using Completion = std::function<void(std::shared_ptr<VQDDataDocument> document, std::optional<platform::Error> error)>;

    // What judging a reply found: the call's element, or the error of the call's client code.
    struct Reply {
        std::shared_ptr<VQDDataElement> element;
        std::optional<platform::Error> error;
    };

    VQDSyncChannel() = default;
    explicit VQDSyncChannel(unsigned long documentType) : documentType_(documentType) {}

    unsigned long documentType() const { return documentType_; }
    const std::optional<std::string>& clientRevisionToken() const { return clientRevisionToken_; }
    void setClientRevisionToken(std::optional<std::string> token) { clientRevisionToken_ = std::move(token); }

    void enquireUserStatusCompletion(Completion completion) const;
    void enquireUserDiffCompletion(Completion completion) const;
    void receiveUserDataServerToken(const std::optional<std::string>& serverToken, std::optional<std::uint64_t> position,
                                    std::optional<std::uint64_t> length, Completion completion) const;
    // The document's root is "actions".
    void sendUserData(const std::shared_ptr<VQDDataDocument>& changes, Completion completion) const;

    // "searches", "bookmarks", or nothing.
    std::optional<std::string> typeURLString() const;
    static std::optional<std::string> stringForDocumentType(unsigned long documentType);
    std::vector<std::string> modelStoreFilenames() const;
    std::vector<std::string> modelStoreFilenamesWithAppendedName(const std::string& name) const;
    static std::string modelMOMFilename() { return "sync"; }
    std::string databaseResetDateKey() const;
    // The distant past, stored, when nothing is stored yet.
    platform::Date dateDatabaseLastReset() const;
    void setDateDatabaseLastReset(platform::Date date) const;
    static std::string stringForRevision(long revision);

    // The request's URL on the data host: HTTPS on port 443, or plain HTTP to a local service.
    std::string urlForParameters(const platform::Dictionary& parameters) const;
    platform::Dictionary parametersForMethod(const std::string& method) const;

    // Judges a reply of the call whose element is `elementName`; failures carry `errorCode`.
    Reply judgeReply(const std::shared_ptr<VQDDataDocument>& document, const std::optional<platform::Error>& fetchError,
                     const std::string& elementName, long errorCode) const;
    // The truth value of a "success" or "upToDate" text.
    static bool boolFromText(const std::optional<std::string>& text);
    static std::int64_t int64FromText(const std::optional<std::string>& text);
    static std::optional<std::string> attribute(const VQDDataElement& element, const std::string& name);

private:
    void fetch(const platform::Dictionary& parameters, std::shared_ptr<VQDDataDocument> body, Completion completion) const;

    unsigned long documentType_ = None;
    std::optional<std::string> clientRevisionToken_;
};
