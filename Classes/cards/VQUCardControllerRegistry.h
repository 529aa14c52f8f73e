#pragma once

#include "Classes/Model/VQFCardTypes.h"

#include <functional>
#include <memory>
#include <string>

class VQFCardContentDataSource;
class VQUCardController;

// The card controller classes of the card kinds, by class name. A card kind's group installs its
// makers at launch, before the home page; a card whose class has no maker is left out of its page.
class VQUCardControllerRegistry {
public:
    // None: the card is left out.
    using Maker = std::function<std::shared_ptr<VQUCardController>(const std::shared_ptr<VQFCardContentDataSource>&)>;

    // A later maker replaces an earlier one; none removes it.
    static void registerClass(const std::string& className, Maker maker);
    // The maker of the card type's controller class; none for an unknown type or a class no
    // group installed.
    static Maker cardControllerClassWithCardType(VQFCardType type);
    static void resetForTesting();
};
