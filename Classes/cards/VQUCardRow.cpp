/*
 * Stores the identifier and a starting frame; create runs setUp afterwards.
 */
#include "Classes/cards/VQUCardRow.h"

VQUCardRow::VQUCardRow(std::string reuseIdentifier)
    : View(platform::Rect(0, 0, 320, 44)), reuseIdentifier_(std::move(reuseIdentifier)) {}
