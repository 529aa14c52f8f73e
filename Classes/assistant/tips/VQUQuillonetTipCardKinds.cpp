/*
 * Registers, in one call, the factories of four tip contents, the two tip card controllers and the
 * builder of the microphone page. Nothing is built here: the registries receive functions under
 * class names, so a name must be registered before it is looked up.
 */
#include "Classes/assistant/tips/VQUQuillonetTipCardKinds.h"

#include "Classes/assistant/tips/VQFExpandTipContentDataSource.h"
#include "Classes/assistant/tips/VQFExternalTipContentDataSource.h"
#include "Classes/assistant/tips/VQFQuillonetTipCardContentDataSource.h"
#include "Classes/assistant/tips/VQUExpandableTipCardController.h"
#include "Classes/assistant/tips/VQUGenericWithMicrophonePageViewController.h"
#include "Classes/assistant/tips/VQUQuillonetTipCardController.h"
#include "Classes/cards/VQFCardContentDataSourceRegistry.h"
#include "Classes/cards/VQFExternalImageTipContentDataSource.h"
#include "Classes/cards/VQUPageManager.h"

namespace {
// T needs a kClassName and a constructor without arguments. The factory makes a new content at
// each call, so two objects made from one name share no state.
template <typename T>
void registerTipContent() {
    VQFCardContentDataSourceRegistry::registerClass(T::kClassName, [] { return std::make_shared<T>(); });
}
} // namespace

void VQUQuillonetTipCardKinds::registerKinds() {
    registerTipContent<VQFQuillonetTipCardContentDataSource>();
    registerTipContent<VQFExpandTipContentDataSource>();
    registerTipContent<VQFExternalTipContentDataSource>();
    registerTipContent<VQFExternalImageTipContentDataSource>();
    VQUQuillonetTipCardController::install();
    VQUExpandableTipCardController::install();
    VQUPageManager::registerPageBuilder(VQUGenericWithMicrophonePageViewController::kClassName,
                                        &VQUGenericWithMicrophonePageViewController::build);
}
