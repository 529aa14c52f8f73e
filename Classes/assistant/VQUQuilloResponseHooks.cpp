/*
 * Holds the functions through which commands speak and show their answers, so that a test can
 * replace them. The set lives in one optional that is empty at first: `current()` fills it with
 * `standard()` when needed, `install` overwrites it and the reset empties it again.
 */
#include "Classes/assistant/VQUQuilloResponseHooks.h"

#include "Classes/assistant/VQUQuilloSuggestedContentViewController.h"
#include "Classes/assistant/VQUTextToSpeech.h"
#include "Classes/assistant/VQUWrittenResponseViewController.h"
#include "platform/foundation/ResetRegistry.h"

namespace {

// Empty means that nothing has been installed or used since the start or the last reset.
std::optional<VQUQuilloResponseHooks>& installedResponseHooks() {
    static std::optional<VQUQuilloResponseHooks> hooks;
    return hooks;
}

// Evaluated at load time for its effect, so the hooks take part in the common reset.
[[maybe_unused]] const bool kResponseHooksResetRegistered =
    platform::ResetRegistry::add(&VQUQuilloResponseHooks::resetForTesting);

} // namespace

VQUQuilloResponseHooks VQUQuilloResponseHooks::standard() {
    // Designated initialisers must follow the order in which the struct declares its members.
    return {
        .speak = [](const std::optional<std::string>& text,
                    std::function<void()> done) { VQUTextToSpeech::sharedInstance()->textToSpeech(text, std::move(done)); },
        .updateWrittenResponse =
            [](const std::optional<std::string>& text) { VQUWrittenResponseViewController::updateWrittenResponse(text); },
        .showWrittenResponse =
            [](const std::optional<std::string>& transcription, const std::optional<std::string>& written,
               const std::shared_ptr<platform::ViewController>& screen) {
                VQUWrittenResponseViewController::showWrittenResponse(transcription, written, screen);
            },
        .suggestedContentSheet = [](const std::optional<std::string>& title, const std::optional<std::string>& subtitle,
                                    const std::optional<std::string>& firstTip, const std::optional<std::string>& secondTip,
                                    const std::optional<std::string>& footer,
                                    const std::optional<std::string>& footerURL) -> std::shared_ptr<platform::ViewController> {
            // Gives null when there is no screen to open the sheet over, so the result needs a
            // check.
            return VQUQuilloSuggestedContentViewController::initWithHeaderTitle(title, subtitle, firstTip, secondTip, footer,
                                                                                footerURL);
        },
    };
}

const VQUQuilloResponseHooks& VQUQuilloResponseHooks::current() {
    // The reference returned points into the slot, so it must not be kept across a reset.
    auto& hooks = installedResponseHooks();
    if (!hooks) hooks = standard();
    return *hooks;
}

// Replaces the full set; functions a test leaves out are empty and throw when called.
void VQUQuilloResponseHooks::install(VQUQuilloResponseHooks hooks) { installedResponseHooks() = std::move(hooks); }

void VQUQuilloResponseHooks::resetForTesting() { installedResponseHooks().reset(); }
