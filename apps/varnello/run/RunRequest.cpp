// The application's side of the varnello program: runs what the command line asked for.
#include "Classes/app/VQAnalyticsCommand.h"
#include "Classes/app/VQDetectCommand.h"
#include "Classes/app/VQHistoryCommand.h"
#include "Classes/app/VQResendCommand.h"
#include "Classes/migration/PRVModelDumper.h"
#include "Classes/net/VQServerHosts.h"
#include "apps/varnello/request/ProgramRequest.h"
#include "apps/varnello/request/UsageLine.h"
#include "apps/varnello/run/DrawPage.h"
#include "apps/varnello/run/HeadlessLaunch.h"
#include "apps/varnello/run/OpenLink.h"
#include "apps/varnello/run/ProgramIO.h"
#include "apps/varnello/run/ShowScreen.h"

#include <iostream>

extern "C" __attribute__((visibility("default"))) int varnelloRunRequest(const ProgramRequest* request) {
    using Command = ProgramRequest::Command;
    if (request->service && !VQServerHosts::setServiceOverride(request->service)) {
        std::cerr << "varnello: --service: expected HOST:PORT, got " << *request->service << '\n' << usageLine();
        return kUsageErrorExitCode;
    }
    auto io = programIO();
    switch (request->command) {
    case Command::Launch: return runHeadlessLaunch(request->inputDevice, request->outputDevice);
    case Command::Recognize: return VQRecognizeCommand::run(request->recognize, io);
    case Command::History: return VQHistoryCommand::run(false, io);
    case Command::Pending:
        return request->dropPendingID ? VQHistoryCommand::dropPending(*request->dropPendingID, io)
                                      : VQHistoryCommand::run(true, io);
    case Command::Resend: return VQResendCommand::run(io);
    case Command::DumpModel: {
        const auto& options = request->dumpModel;
        PRVModelDumper dumper(options.file, options.type, options.format);
        dumper.includeGeneralDetails = dumper.includeArtistAlbumTrackDrillDown = options.details;
        dumper.includeExternalLinkDetails = dumper.includeLyricsDetails = options.details;
        dumper.includeGalleryImageDetails = dumper.includeTextDetails = options.details;
        io.out << dumper.dumpToString() << std::endl;
        return 0;
    }
    case Command::Page:
        if (request->page.png) return runDrawPage(request->page, std::cout, std::cerr);
        return VQFPageReport::run(request->page, std::cout, std::cerr);
    case Command::Open: return runOpenLink(request->url);
    case Command::Screen: return runShowScreen(request->screen);
    case Command::Detect: return VQDetectCommand::run(request->detect, io);
    case Command::Analytics: return VQAnalyticsCommand::run(request->analytics, io);
    }
    return 1;
}
