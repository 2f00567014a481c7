#pragma once

// What screen readers learn about the painted components: the mini switch is a check box with its
// on/off state and a toggle action, a statistic card is a text with its title, value and hint, a
// badge is a text. Each component asks for this once, when the first one is made.
namespace ThemeAccessibility {

void ensureInstalled();

}  // namespace ThemeAccessibility
