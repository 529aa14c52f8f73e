#include "Classes/cards/VQUCardPagesInstaller.h"

#include "Classes/cards/VQUCustomListPageViewController.h"
#include "Classes/cards/VQUGenericPageViewController.h"
#include "Classes/cards/VQUHomePageViewController.h"
#include "Classes/cards/VQUPageManager.h"

void VQUCardPagesInstaller::install() {
    VQUPageManager::registerPageBuilder(VQUGenericPageViewController::kClassName, &VQUGenericPageViewController::build);
    VQUPageManager::registerPageBuilder(VQUHomePageViewController::kClassName, &VQUHomePageViewController::build);
    VQUPageManager::registerPageBuilder(VQUCustomListPageViewController::kClassName, &VQUCustomListPageViewController::build);
}
