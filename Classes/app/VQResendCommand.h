#pragma once

#include "Classes/app/VQCommandIO.h"

// `varnello resend`: sends every pending search again, one after the other, against the
// search host. A search that is answered with results moves to the history. Exit 0 when every
// pending search got its answer, 2 when one did not (it stays pending). A search whose recording
// cannot be read is skipped and named.
class VQResendCommand {
public:
    static constexpr double kMaximumWaitPerSearch = 120;
    static int run(VQCommandIO& io);
};
