#pragma once

// The accessible interfaces of the painted widgets (switches, statistic cards, badges, the lots
// and orders tables), installed once when the program starts. It must run before the first widget
// exists: the toolkit makes and caches an interface for a widget the first time anything asks for
// one, often while the widget is still being built, and a factory installed after that is never
// asked about that widget again. Screen readers on the accessibility bus then hear the toolkit's
// plain interface (the lots table as a flat list of texts) while in-process checks look fine.
namespace AccessibleFactories {

void install();

}  // namespace AccessibleFactories
