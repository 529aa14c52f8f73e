#pragma once

#include "Classes/pages/PeravoListController.h"

// The song list of one cluster of the user's map: the item list screen over map markers, without
// a banner. Main thread.
class VQUMapAnnotationListViewController : public PeravoListController {
public:
    std::string className() const override { return "VQUMapAnnotationListViewController"; }
    static std::shared_ptr<VQUMapAnnotationListViewController> initWithItemList(std::shared_ptr<PeravoItemList> list,
                                                                                bool exposeUserRenditions, bool deferred);
    bool adEnabled() const override { return false; }
};
