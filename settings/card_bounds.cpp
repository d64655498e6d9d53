#include "card_bounds.h"

#include <algorithm>

#include "model_table.h"

CardBounds CardBoundsOf(SHORT familyCode) {
    return familyCode == kFamily4 ? CardBounds{1036, 664} : CardBounds{1016, 642};
}

void KeepInsideCard(CardArea& area, CardBounds card) {
    area.left = std::clamp<LONG>(area.left, 0, card.width);
    area.width = std::clamp<LONG>(area.width, 0, card.width - area.left);
    area.top = std::clamp<LONG>(area.top, 0, card.height);
    area.height = std::clamp<LONG>(area.height, 0, card.height - area.top);
}
