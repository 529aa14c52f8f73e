#include "Classes/app/VQAskScreenMoments.h"

#include "QuilloSDK/QuilloListeningViewController.h"
#include "QuilloSDK/Quillonet.h"

#include <cstdio>

bool VQAskScreenMoments::watch() {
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
    return false;
}

void VQAskScreenMoments::drawAnswer() {
    if (!screen_ || drawnAnswer_) return;
    drawnAnswer_ = true;
    draw("answer");
}

void VQAskScreenMoments::draw(const std::string& moment) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d", ++drawn_);
    if (screen_->draw) screen_->draw(std::string(number) + "-" + moment);
}
