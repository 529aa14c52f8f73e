#pragma once

#include "Classes/app/VQAskCommand.h"
#include "Classes/app/VQCommandIO.h"

// `varnello ask --text WORDS` as the application asks: through the voice manager, with the
// context of the page on screen. Prints the query, the written and the spoken answer and the
// page the answer names ("page: NAME k=v", or "page: none"). Exit codes as `VQAskCommand`'s.
class VQDQuilloAskCommand {
public:
    static int runText(const VQAskCommand::Options& options, VQCommandIO& io);
};
