#include "Classes/assistant/VQDQuilloAskCommand.h"

#include "Classes/assistant/VQDQuilloManager.h"
#include "Classes/net/VQServerHosts.h"
#include "QuilloSDK/Quillo.h"
#include "platform/foundation/TerminalText.h"

namespace {

std::string quilloAskFirstResultText(const std::optional<platform::Value>& answer, const char* key) {
    if (!answer) return {};
    const auto& results = (*answer)["AllResults"];
    if (!results.isArray() || results.array().empty()) return {};
    return results.array().front()[key].stringValue().value_or("");
}

} // namespace

int VQDQuilloAskCommand::runText(const VQAskCommand::Options& options, VQCommandIO& io) {
    if (!options.text) return VQAskCommand::Failure;
    if (!VQServerHosts::serviceOverride()) {
        io.err << "varnello: ask needs --service HOST:PORT\n";
        return VQAskCommand::Failure;
    }
    auto manager = VQDQuilloManager::sharedInstance();
    // Credentials given to the command replace the manager's (the environment's or the registered ones) for this run.
    if (options.clientID) Quillo::setClientID(*options.clientID);
    if (options.clientKey) Quillo::setClientKey(*options.clientKey);

    bool ended = false;
    std::optional<platform::Error> error;
    std::optional<platform::Value> answer;
    manager->startTextSearchWithTextQuery(*options.text,
                                          [&](const std::optional<platform::Error>& e, const std::optional<platform::Value>& a) {
                                              error = e;
                                              answer = a;
                                              ended = true;
                                          });
    if (!io.wait([&] { return ended; }, VQAskCommand::kMaximumWait)) {
        io.err << "varnello: no answer to the typed query\n";
        return VQAskCommand::Failure;
    }
    if (error) {
        io.err << "varnello: " << error->domain << " " << error->code << ": "
               << platform::terminalText(error->localizedDescription()) << '\n';
        return VQAskCommand::StatusError;
    }
    io.out << "transcript: " << platform::terminalText(*options.text) << '\n'
           << "written: " << platform::terminalText(quilloAskFirstResultText(answer, "WrittenResponse")) << '\n'
           << "spoken: " << platform::terminalText(quilloAskFirstResultText(answer, "SpokenResponse")) << '\n';
    const auto& page = manager->lastOpenedPage();
    io.out << "page: " << (page ? platform::terminalText(page->name) : "none");
    if (page)
        for (const auto& [name, value] : page->parameters)
            io.out << ' ' << platform::terminalText(name) << '=' << platform::terminalText(value.stringValue().value_or(""));
    io.out << '\n';
    return VQAskCommand::Answered;
}
