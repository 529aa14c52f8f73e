#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class ViewController;
}

// How commands answer: the assistant's voice, its written-response overlay and the
// suggested-content sheet. The real ones unless a test installs its own.
struct VQUQuilloResponseHooks {
    std::function<void(const std::optional<std::string>& text, std::function<void()> done)> speak;
    // Replaces the overlay's written response when it is up (none clears it).
    std::function<void(const std::optional<std::string>& text)> updateWrittenResponse;
    std::function<void(const std::optional<std::string>& transcription, const std::optional<std::string>& written,
                       const std::shared_ptr<platform::ViewController>& screen)>
        showWrittenResponse;
    // Makes the suggested-content sheet from its six texts.
    std::function<std::shared_ptr<platform::ViewController>(
        const std::optional<std::string>& title, const std::optional<std::string>& subtitle,
        const std::optional<std::string>& firstTip, const std::optional<std::string>& secondTip,
        const std::optional<std::string>& footer, const std::optional<std::string>& footerURL)>
        suggestedContentSheet;

    static const VQUQuilloResponseHooks& current();
    static void install(VQUQuilloResponseHooks hooks);
    static void resetForTesting();
    // The application's own: the text-to-speech voice, the overlay and the sheet.
    static VQUQuilloResponseHooks standard();
};
