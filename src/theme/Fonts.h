#pragma once

#include <QFont>
#include <QList>

// The text faces of the interface, embedded in the binary. Sizes are given in the design's points,
// which are logical pixels here; fractional sizes (8.5, 12.5) are kept exact.
namespace Fonts {

// Registers the embedded faces the system does not already offer, once; safe to call again.
// Returns false when a face is missing, which leaves the system's fallback fonts in use rather
// than failing.
bool ensureLoaded();

QString textFamily();  // "Inter"
QString monoFamily();  // "DejaVu Sans Mono"
QString iconFamily();  // "Material Icons"

QFont text(qreal size, QFont::Weight weight = QFont::Normal);
QFont mono(qreal size, QFont::Weight weight = QFont::Normal);
// The design asks for a rounded face for a few figures; the embedded family has none, so this is
// the text face: kept as its own name so the choice stays in one place.
QFont rounded(qreal size, QFont::Weight weight = QFont::Normal);

// The faces, sizes and weights the screens use, the most used first: what is worth preparing
// before a screen first needs it.
QList<QFont> interfaceScale();

// `font` set to `size` logical pixels, fractional sizes included.
void setSize(QFont& font, qreal size);

}  // namespace Fonts
