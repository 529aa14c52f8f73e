/*
 * Creates the song list screen and hands it the list through setUpWithItemList before returning,
 * so the caller of initWithItemList gets it set up.
 */
#include "Classes/mapscreens/VQUMapAnnotationListViewController.h"

std::shared_ptr<VQUMapAnnotationListViewController>
VQUMapAnnotationListViewController::initWithItemList(std::shared_ptr<PeravoItemList> list, bool exposeUserRenditions,
                                                     bool deferred) {
    auto screen = std::make_shared<VQUMapAnnotationListViewController>();
    screen->setUpWithItemList(std::move(list), exposeUserRenditions, deferred);
    return screen;
}
