#pragma once

// The shape of one clock hand: a line or a filled triangle between rings of
// the position table.

#include <cstdint>

#include "platform/ui/draw/gdi.h"

namespace iconclock {

enum HandStyle : uint8_t { LineHand = 0, TriangleHand = 1, NoHand = 2 };

// 0 (line) if the line word is set, else 1 (triangle) if the triangle word
// is set, else 2: the hand is not drawn.
uint8_t GetHandStyle(uint16_t lineWord, uint16_t triangleWord);

// The palette-relative colour of colour table entry `index`.
constexpr platform::COLORREF PaletteColor(uint16_t index) { return platform::PALETTEINDEX(index); }

// Draws one hand at `position` (0..59) into `dc`, whose palette resolves
// `color`. start 0 is `center`, start > 0 ring `start` at the hand's
// position, start < 0 ring -start at the opposite position (a tail); the tip
// is ring `end`. `width` is the pen width of a line or the half-width of a
// triangle's base in positions. Rings outside 1..17 are taken as the nearest
// one.
void DrawHand(platform::DC& dc, platform::POINT center, uint8_t position, int16_t start,
              int16_t end, int16_t width, uint8_t style, platform::COLORREF color);

}  // namespace iconclock
