/*
 * A new configuration takes its separator insets from the appearance factory and keeps the
 * in-class default for everything else.
 */
#include "Classes/cardkinds/lists/VQFTableListCardControllerConfiguration.h"

#include "Classes/ui/VQUIAppearanceFactory.h"

VQFTableListCardControllerConfiguration::VQFTableListCardControllerConfiguration()
    : separatorInset(VQUIAppearanceFactory::cardSystemDefaultRowSeparatorInsets()) {}
