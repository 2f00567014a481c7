#pragma once

// The clickable places of the lots table: the controls of a lot row, and the section raise button
// of a group header. The list tracks which one is under the pointer or held down.
enum class LotPart { None, Toggle, Price, Minus, Plus, Menu, RaiseSection };
