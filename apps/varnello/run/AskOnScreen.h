#pragma once

#include "Classes/app/VQAskCommand.h"

// `varnello ask FILE --ws --screen DIR`: launches the application headless as `varnello open`
// does and runs the spoken query with the listening screen over its root controller, drawing
// it into DIR at each moment.
int runAskOnScreen(const VQAskCommand::Options& options, VQCommandIO& io);
