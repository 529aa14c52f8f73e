#pragma once

#include "VQQuillo/VQMainQueue.h"
#include "platform/foundation/BoundStreamPair.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/XMLParserDelegate.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class DispatchQueue;
class XMLParser;
} // namespace platform

class VQXMLResponseParser;

class VQ_EXPORT VQXMLResponseParserDelegate {
public:
    virtual ~VQXMLResponseParserDelegate() = default;
    virtual void XMLResponseParserDidComplete(VQXMLResponseParser* parser) = 0;
    virtual void XMLResponseParserDidFailWithError(VQXMLResponseParser* parser, const platform::Error& error) = 0;
};

// Turns an XML document written to it in pieces into a tree of dictionaries the binder reads:
// each element a node with "__name", its attributes, "__children" (always) and "__text" (all
// its own character data, when there was any). The tree is the first element named tagName
// (the root element when tagName is empty) with everything inside it.
//
// Threads: write() and complete() from any thread but the parser's queue (a write there is
// refused: the reader holds that queue); the reader and the delegate run on the parser's queue;
// read root() after the delegate was told.
class VQ_EXPORT VQXMLResponseParser : public std::enable_shared_from_this<VQXMLResponseParser> {
public:
    static constexpr std::size_t kBufferSize = 4096;

    // Builds the pipe and the reader and starts the parse job, which keeps the parser alive
    // until the document ends.
    static std::shared_ptr<VQXMLResponseParser> init();
    ~VQXMLResponseParser();
    VQXMLResponseParser(const VQXMLResponseParser&) = delete;
    VQXMLResponseParser& operator=(const VQXMLResponseParser&) = delete;

    // Waits while the pipe is full; false when not everything could be written (the parse has
    // ended or failed, the document was completed, or the call came on the parser's queue).
    bool write(const std::uint8_t* bytes, std::size_t length);
    bool write(const std::string& text) { return write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()); }
    // The end of the document.
    void complete();

    // The tree's root node; an empty dictionary until the tree starts.
    platform::Value root() const;
    std::optional<platform::Error> error() const;

    std::shared_ptr<VQXMLResponseParserDelegate> delegate() const;
    void setDelegate(std::weak_ptr<VQXMLResponseParserDelegate> delegate);
    std::string tagName() const;
    void setTagName(std::string tagName);
    std::shared_ptr<void> userInfo() const;
    void setUserInfo(std::shared_ptr<void> userInfo);

    struct Reader;
    struct Node;

private:
    VQXMLResponseParser();
    void run();
    platform::Data readInput();

    std::shared_ptr<platform::DispatchQueue> queue_;
    std::shared_ptr<Reader> reader_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::shared_ptr<platform::BoundStreamPair::InputStream> input_;
    std::shared_ptr<platform::BoundStreamPair::OutputStream> output_;
    bool writerClosed_ = false;
    bool readerClosed_ = false;

    std::weak_ptr<VQXMLResponseParserDelegate> delegate_;
    std::string tagName_;
    std::shared_ptr<void> userInfo_;
    std::optional<platform::Error> error_;
    std::shared_ptr<Node> document_;
    std::vector<std::shared_ptr<Node>> stack_; // parser's queue only
    bool didStartParsing_ = false;
    bool didStopParsing_ = false;
};
