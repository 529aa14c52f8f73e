/*
 * Parses an XML document on its own queue while other threads feed it through a bounded pipe, and
 * keeps the wanted element as a tree. Bytes go from write() through output_ and input_ to
 * readInput(), which the parser calls for more; the Reader's callbacks then grow document_, with
 * stack_ holding the open elements. mutex_ guards the tree, the flags and the settings, and
 * changed_ wakes whichever side waits. Set the tag name before the first write and the delegate
 * before the end, and call complete() after the last write, or a parse still running keeps
 * waiting.
 */
#include "VQQuillo/VQXMLResponseParser.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/XMLParser.h"

// One element, open or finished; text stays unset until characters arrive, so an element without
// any gets no "__text".
struct VQXMLResponseParser::Node {
    std::string name;
    platform::Dictionary attributes;
    std::vector<std::shared_ptr<Node>> children;
    std::optional<std::string> text;

    platform::Value value() const {
        platform::Dictionary node;
        node["__name"] = platform::Value(name);
        for (const auto& [key, attribute] : attributes) node[key] = attribute; // "__name" may be replaced
        platform::Array list;
        for (const auto& child : children) list.push_back(child->value());
        // Set after the attributes, so an attribute called "__children" cannot replace the list,
        // while one called "__text" survives when the element has no text of its own.
        node["__children"] = platform::Value(std::move(list));
        if (text) node["__text"] = platform::Value(*text);
        return platform::Value(std::move(node));
    }
};

// The reader's delegate: builds the tree on the parser's queue.
struct VQXMLResponseParser::Reader : platform::XMLParserDelegate {
    VQXMLResponseParser* owner = nullptr; // the parse job keeps the owner alive while it runs

    void parserDidStartElement(platform::XMLParser&, const std::string& name, const std::optional<std::string>&,
                               const std::optional<std::string>&, const platform::XMLAttributes& attributes) override {
        auto& o = *owner;
        std::lock_guard lock(o.mutex_);
        if (o.didStopParsing_) return;
        // With tagName "item" and a root holding two items, the root is skipped, the first item
        // starts the tree, and didStopParsing_ keeps the second out.
        if (o.tagName_.empty() || o.tagName_ == name) o.didStartParsing_ = true;
        if (!o.didStartParsing_) return;
        auto node = std::make_shared<Node>();
        node->name = name;
        node->attributes = attributes.dictionary();
        // With nothing open this is the tree's root; otherwise it belongs to the innermost open
        // element.
        if (o.stack_.empty())
            o.document_ = node;
        else
            o.stack_.back()->children.push_back(node);
        o.stack_.push_back(std::move(node));
    }
    void parserFoundCharacters(platform::XMLParser&, std::string_view characters) override {
        auto& o = *owner;
        std::lock_guard lock(o.mutex_);
        if (o.stack_.empty()) return;
        auto& text = o.stack_.back()->text;
        // Characters may come in several calls and around children, so "x", a child, then "y" end
        // up as "xy" in the same node.
        if (!text) text.emplace();
        text->append(characters);
    }
    void parserDidEndElement(platform::XMLParser&, const std::string&, const std::optional<std::string>&,
                             const std::optional<std::string>&) override {
        auto& o = *owner;
        std::lock_guard lock(o.mutex_);
        // An end tag from outside the tree, such as the root's when tagName picked an inner
        // element.
        if (o.stack_.empty()) return;
        o.stack_.pop_back();
        if (o.stack_.empty()) o.didStopParsing_ = true;
    }
};

VQXMLResponseParser::VQXMLResponseParser()
    : queue_(platform::DispatchQueue::create(std::string(kVQQueueLabelPrefix) + ".xmlresponseparser")),
      reader_(std::make_shared<Reader>()) {
    platform::BoundStreamPair::getBoundStreams(kBufferSize, &input_, &output_);
    reader_->owner = this;
    // Both ends wake whoever waits on the other: no polling.
    const auto wake = [this] {
        std::lock_guard lock(mutex_);
        changed_.notify_all();
    };
    input_->setBytesAvailableHandler(wake);
    output_->setSpaceAvailableHandler(wake);
}

std::shared_ptr<VQXMLResponseParser> VQXMLResponseParser::init() {
    std::shared_ptr<VQXMLResponseParser> parser(new VQXMLResponseParser());
    // The job's shared_ptr keeps the reader's raw owner pointer and the stream handlers valid
    // while parsing; the constructor could not hand one out yet.
    parser->queue_->async([parser] { parser->run(); });
    return parser;
}

VQXMLResponseParser::~VQXMLResponseParser() {
    // The handlers hold a raw this, so they are removed before the closes could call them on a
    // parser being destroyed.
    input_->setBytesAvailableHandler({});
    output_->setSpaceAvailableHandler({});
    output_->close();
    input_->close();
}

platform::Data VQXMLResponseParser::readInput() {
    std::uint8_t buffer[kBufferSize];
    while (true) {
        const auto result = input_->read(buffer, sizeof buffer);
        if (result.status == platform::BoundStreamPair::ReadStatus::Bytes) return platform::Data(buffer, buffer + result.count);
        // Empty data tells the parser that the input is over.
        if (result.status == platform::BoundStreamPair::ReadStatus::End) return {};
        // Woken by the writer's next bytes or its close; checked under the lock, so neither is missed.
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return input_->hasBytesAvailable() || writerClosed_; });
    }
}

void VQXMLResponseParser::run() {
    platform::XMLParser parser([this] { return readInput(); });
    parser.setShouldProcessNamespaces(false);
    parser.setDelegate(reader_);
    const bool parsed = parser.parse();
    std::shared_ptr<VQXMLResponseParserDelegate> delegate;
    {
        // The result is stored before readerClosed_ wakes the writers. The delegate is called
        // after the lock is released, because root() and error() take the same non-recursive
        // mutex.
        std::lock_guard lock(mutex_);
        if (!parsed) error_ = parser.parserError().value_or(platform::Error(platform::XMLParser::ErrorDomain, 1, "parse failed"));
        readerClosed_ = true;
        changed_.notify_all();
        delegate = delegate_.lock();
    }
    input_->close(); // a writer still waiting gives up
    if (delegate) {
        if (auto failure = error())
            delegate->XMLResponseParserDidFailWithError(this, *failure);
        else
            delegate->XMLResponseParserDidComplete(this);
    }
}

bool VQXMLResponseParser::write(const std::uint8_t* bytes, std::size_t length) {
    // The reader holds this queue while it waits for bytes: a write from it would wait for ever.
    if (queue_->isCurrent()) return false;
    std::size_t written = 0;
    std::unique_lock lock(mutex_);
    while (written < length) {
        if (readerClosed_ || writerClosed_) return false;
        // The stream is called unlocked because its handlers take mutex_. If each pass takes a
        // full buffer, 10000 bytes go as 4096, 4096 and 1808.
        lock.unlock();
        const std::size_t taken = output_->write(bytes + written, length - written);
        lock.lock();
        written += taken;
        // Nothing taken means the pipe is full; the close flags are in the condition so that a
        // finished parse also ends the wait.
        if (taken == 0) changed_.wait(lock, [&] { return output_->hasSpaceAvailable() || readerClosed_ || writerClosed_; });
    }
    return true;
}

void VQXMLResponseParser::complete() {
    {
        std::lock_guard lock(mutex_);
        if (writerClosed_) return;
    }
    output_->close(); // the reader sees the end once the buffered bytes are read
    std::lock_guard lock(mutex_);
    // Set only after the close: a reader that saw the flag earlier would find no end yet and spin
    // in readInput().
    writerClosed_ = true;
    changed_.notify_all();
}

// Copies the whole tree on every call, so keep the result instead of asking repeatedly. A
// well-formed document without the wanted element completes normally and leaves this dictionary
// empty.
platform::Value VQXMLResponseParser::root() const {
    std::lock_guard lock(mutex_);
    return document_ ? document_->value() : platform::Value(platform::Dictionary());
}

std::optional<platform::Error> VQXMLResponseParser::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

// Null once the delegate is gone, as the parser does not keep it alive.
std::shared_ptr<VQXMLResponseParserDelegate> VQXMLResponseParser::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

void VQXMLResponseParser::setDelegate(std::weak_ptr<VQXMLResponseParserDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

std::string VQXMLResponseParser::tagName() const {
    std::lock_guard lock(mutex_);
    return tagName_;
}

// Compared as elements start, so a name set after the tree has begun changes nothing.
void VQXMLResponseParser::setTagName(std::string tagName) {
    std::lock_guard lock(mutex_);
    tagName_ = std::move(tagName);
}

std::shared_ptr<void> VQXMLResponseParser::userInfo() const {
    std::lock_guard lock(mutex_);
    return userInfo_;
}

void VQXMLResponseParser::setUserInfo(std::shared_ptr<void> userInfo) {
    std::lock_guard lock(mutex_);
    userInfo_ = std::move(userInfo);
}
