#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The photo-and-sticker service's sharing kit, in process: a photo content with an animated
// sticker and an attachment link, sent with a completion; a sending may be cancelled. How the
// service answers is the responder's choice (a test or the driver): sent, failed, or silent.
class SnapchatKit {
public:
    struct Content {
        Data photoPNG;
        std::string stickerPath;
        bool stickerAnimated = false;
        std::optional<std::string> attachmentURL;
    };
    enum class Answer { Sent, Failed, Silent };
    using Responder = std::function<Answer(const Content&)>;
    using Completion = std::function<void(std::optional<Error>)>;

    // One sending: its completion runs at most once; cancel() silences it.
    class Sending {
    public:
        void cancel() { completion_ = nullptr; }
        bool isCancelled() const { return !completion_; }
        void answer(std::optional<Error> error);

    private:
        friend class SnapchatKit;
        Completion completion_;
    };

    static SnapchatKit& shared();
    static void resetForTesting();

    void setResponder(Responder responder) { responder_ = std::move(responder); }
    // The answer arrives on the main queue; without a responder the kit stays silent.
    std::shared_ptr<Sending> send(Content content, Completion completion);
    // Everything handed to the kit, oldest first; silent sendings, to answer later.
    const std::vector<Content>& contents() const { return contents_; }
    const std::vector<std::shared_ptr<Sending>>& sendings() const { return sendings_; }

private:
    Responder responder_;
    std::vector<Content> contents_;
    std::vector<std::shared_ptr<Sending>> sendings_;
};

} // namespace platform
