#pragma once

namespace OdDb
{
// The standard view a UCS looks along when it is one of the six orthographic UCSs.
enum OrthographicView
{
  kNonOrthoView = 0,
  kTopView = 1,
  kBottomView = 2,
  kFrontView = 3,
  kBackView = 4,
  kLeftView = 5,
  kRightView = 6
};
} // namespace OdDb
