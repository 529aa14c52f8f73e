/*
 * Builds the descriptor that links response field names to the setters of QuilloDataQuilloServer.
 * QuilloField::make reads the kind from the argument type: counts and codes become 64-bit
 * Unsigned, timings Floating, messages Text, and pointers Record or List depending on whether the
 * class pointed to derives from QuilloDataArray. That test and the later pointer cast need
 * complete types, which is why the nested classes are included here although the header only names
 * them. Four of the integers are also linked to enumeration descriptors through the hooks.
 */
#include "QuilloCommandParser/QuilloDataQuilloServer.h"

#include "QuilloCommandParser/QuilloDataBuildInfo.h"
#include "QuilloCommandParser/QuilloDataCommandResultArray.h"
#include "QuilloCommandParser/QuilloDataEnumQuilloServerFormat.h"
#include "QuilloCommandParser/QuilloDataEnumQuilloServerFormatVersion.h"
#include "QuilloCommandParser/QuilloDataEnumQuilloServerLocalOrRemote.h"
#include "QuilloCommandParser/QuilloDataEnumQuilloServerStatus.h"
#include "QuilloCommandParser/QuilloDataNumberArray.h"
#include "QuilloCommandParser/QuilloDataQuilloServerDisambiguation.h"
#include "QuilloCommandParser/QuilloDataQuilloServerDomainUsageArray.h"

const QuilloClass& QuilloDataQuilloServer::classDescriptor() {
    // A function-local static is built on the first call, and only once even with several threads.
    // Its arguments are evaluated first, so the parent's descriptor exists before this one.
    static const QuilloClassOf<QuilloDataQuilloServer> descriptor(
        "QuilloDataQuilloServer", &QuilloData::classDescriptor(),
        {
            QuilloField::make("format", &QuilloDataQuilloServer::setFormat),
            QuilloField::make("formatVersion", &QuilloDataQuilloServer::setFormatVersion),
            QuilloField::make("status", &QuilloDataQuilloServer::setStatus),
            QuilloField::make("errorMessage", &QuilloDataQuilloServer::setErrorMessage),
            QuilloField::make("numToReturn", &QuilloDataQuilloServer::setNumToReturn),
            QuilloField::make("allResults", &QuilloDataQuilloServer::setAllResults),
            QuilloField::make("disambiguation", &QuilloDataQuilloServer::setDisambiguation),
            QuilloField::make("resultsAreFinal", &QuilloDataQuilloServer::setResultsAreFinal),
            QuilloField::make("domainUsage", &QuilloDataQuilloServer::setDomainUsage),
            QuilloField::make("buildInfo", &QuilloDataQuilloServer::setBuildInfo),
            QuilloField::make("serverGeneratedId", &QuilloDataQuilloServer::setServerGeneratedId),
            QuilloField::make("audioLength", &QuilloDataQuilloServer::setAudioLength),
            QuilloField::make("realSpeechTime", &QuilloDataQuilloServer::setRealSpeechTime),
            QuilloField::make("cpuSpeechTime", &QuilloDataQuilloServer::setCpuSpeechTime),
            QuilloField::make("realTime", &QuilloDataQuilloServer::setRealTime),
            QuilloField::make("cpuTime", &QuilloDataQuilloServer::setCpuTime),
            QuilloField::make("localOrRemote", &QuilloDataQuilloServer::setLocalOrRemote),
            QuilloField::make("localOrRemoteReason", &QuilloDataQuilloServer::setLocalOrRemoteReason),
        },
        [] {
            QuilloClassHooks hooks;
            // Each name must match a table entry letter for letter. The field numToReturn is
            // Unsigned as well but stays out of this list, so no enumeration is linked to it.
            hooks.enums = {{"format", &QuilloDataEnumQuilloServerFormat::descriptor},
                           {"formatVersion", &QuilloDataEnumQuilloServerFormatVersion::descriptor},
                           {"status", &QuilloDataEnumQuilloServerStatus::descriptor},
                           {"localOrRemote", &QuilloDataEnumQuilloServerLocalOrRemote::descriptor}};
            return hooks;
        }());
    return descriptor;
}
