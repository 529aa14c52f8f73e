#include "ServiceOption.h"

#include "Classes/net/VQServerHosts.h"

#include <string>

void registerServiceOption(CLI::App& app) {
    app.add_option_function<std::string>(
           "--service",
           [](const std::string& hostAndPort) {
               if (!VQServerHosts::setServiceOverride(hostAndPort))
                   throw CLI::ValidationError("--service", "expected HOST:PORT, got " + hostAndPort);
           },
           "Use the local service at HOST:PORT for every server of this run")
        ->type_name("HOST:PORT");
}
