#include "ServiceOption.h"

void registerServiceOption(CLI::App& app, ProgramRequest& request) {
    // Checked by the application when the command runs: the check belongs to its server hosts.
    app.add_option("--service", request.service, "Use the local service at HOST:PORT for every server of this run")
        ->type_name("HOST:PORT");
}
