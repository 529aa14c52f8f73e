/*
 * Starts a title configuration with the factory's title and subtitle colours, while the background
 * colour keeps its default state.
 */
#include "Classes/cards/VQUCardTitleConfiguration.h"

#include "Classes/ui/VQUIAppearanceFactory.h"

VQUCardTitleConfiguration::VQUCardTitleConfiguration()
    : titleColor_(VQUIAppearanceFactory::cardSystemColorHexCardTitle(), VQUIAppearanceFactory::cardSystemColorCardTitle()),
      subtitleColor_(VQUIAppearanceFactory::cardSystemColorHexCardSubtitle(),
                     VQUIAppearanceFactory::cardSystemColorCardSubtitle()) {}
