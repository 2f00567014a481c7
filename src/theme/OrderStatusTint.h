#pragma once

#include "theme/Palette.h"

#include <QStringView>

// The colour of an order status, wherever a status is shown (the orders table, the order sheet,
// the statistics). The label is the order's own statusTitle(); a status outside the five known
// words keeps its raw text and this muted colour, so it never looks like a known state.
Palette::Role statusTint(QStringView status);
