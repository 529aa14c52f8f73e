#include "Classes/app/VQAskScreenMoments.h"

#include "QuilloSDK/QuilloListeningViewController.h"
#include "QuilloSDK/Quillonet.h"

#include <cstdio>

bool VQAskScreenMoments::watch(bool answered) {
    if (!screen_) return false;
    auto presenter = Quillonet::instance();
    auto shown = presenter->listeningViewController();
    if (!shown) return false;
    if (!drawnOpening_) {
        if (!presenter->presented() || !shown->buttonPresented()) return false;
        drawnOpening_ = true;
        draw("opening");
    }
    const std::string transcription = shown->statusView()->transcription();
    if (!transcription.empty() && transcription != lastTranscription_) {
        lastTranscription_ = transcription;
        draw("partial");
    }
    if (!drawnSearching_ && shown->searchButton()->state() == 2) {
        drawnSearching_ = true;
        draw("searching");
    }
    if (answered && !drawnAnswer_) {
        drawnAnswer_ = true;
        draw("answer");
    }
    return false;
}

void VQAskScreenMoments::draw(const std::string& moment) {
    char number[8];
    std::snprintf(number, sizeof number, "%02d", ++drawn_);
    if (screen_->draw) screen_->draw(std::string(number) + "-" + moment);
}
