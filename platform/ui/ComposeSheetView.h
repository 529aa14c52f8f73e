#pragma once

#include "platform/ui/AttributedString.h"
#include "platform/ui/View.h"

#include <functional>
#include <string>

namespace platform {

// The system composers' sheet in the window: a bar with Cancel, the sheet's title and Send (or
// the sheet's own word for it), the subject when there is one, and the message as the recipient
// will read it (an HTML message as its text, its links marked). The buttons call the answers the composer gives.
// Main thread.
class ComposeSheetView : public View {
public:
    static constexpr int kCancelButtonTag = 1;
    static constexpr int kSendButtonTag = 2;

    struct Content {
        std::string title;
        std::string subject; // empty: no subject row
        std::string body;
        bool bodyIsHTML = false;
        std::string sendTitle = "Send";
    };

    ComposeSheetView(Rect frame, const Content& content, std::function<void()> cancel, std::function<void()> send);

    // The text an HTML message shows, read with the HTML parser: its tags left out, line and
    // paragraph ends kept, its entities read; a link's text in the link attributes.
    static AttributedString attributedTextOfHTML(const std::string& html, const TextAttributes& link);
    static std::string textOfHTML(const std::string& html);
};

} // namespace platform
