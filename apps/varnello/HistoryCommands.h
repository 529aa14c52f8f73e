#pragma once

#include "apps/varnello/request/ProgramRequest.h"

#include <CLI/CLI.hpp>

// `varnello history [remove SYNC_ID | clear]`, `varnello bookmarks [add TRACK_ID | remove ITEM_ID | clear]`,
// `varnello pending`, `varnello resend`, `varnello analytics` and `varnello dump-model`.
void registerHistoryCommands(CLI::App& app, ProgramRequest& request);
