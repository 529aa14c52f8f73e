#include "Classes/assistant/UIViewController+Varnello1.h"

#include "Classes/cards/VQFQuilloCommand.h"
#include "Classes/cards/VQUQuilloCommandHandling.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "platform/ui/ViewController.h"

bool supportsQuilloCommand(const platform::ViewController& controller, const VQFQuilloCommand& command) {
    if (const auto* handling = dynamic_cast<const VQUQuilloCommandHandling*>(&controller))
        if (auto answer = handling->supportsQuilloCommand(command)) return *answer;
    return !(command.type() == VQFQuilloCommandType::DoPlayerCommand && command.subtype() == VQFQuilloCommandSubtype::play &&
             quilloPlayerViewState(controller) == 0);
}
