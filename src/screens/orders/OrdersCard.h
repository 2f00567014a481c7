#pragma once

#include "theme/CardSlice.h"

// The table card of the orders screen. It spans many items of the list: the header row, the order
// rows or the empty text each paint the slice of the card that lies in them.
namespace OrdersCard {

inline constexpr CardSlice kCard{14};

}  // namespace OrdersCard
