#pragma once

#include <vector>

#include "OdPlatform.h"

// The simple vector font the graphics system writes text with when it has no font of its own:
// strokes on a grid 4 wide and 6 high (the capital height), one character each 6 across.
namespace odgi
{
struct StrokePoint
{
  double x, y;
};
using Stroke = std::vector<StrokePoint>;

// The character's strokes in grid units; a character the font lacks gets a box.
const std::vector<Stroke>& glyphStrokes(OdChar c);
// The advance of a character, and the glyph's width, height and depth below the baseline in
// units of the text height (with width factor 1).
constexpr double kAdvance = 0.6;
constexpr double kGridX = 0.1;         // a grid step across
constexpr double kGridY = 1.0 / 6.0;   // a grid step up
constexpr double kDescent = 2.0 / 6.0; // below the baseline
} // namespace odgi
