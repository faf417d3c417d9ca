#pragma once

#include "CmColor.h"
#include "OdPlatform.h"

// One colour of a material: whether it overrides the object's colour (method), the colour it
// overrides with and how strongly it counts (factor, 0..1).
class ODSDK_EXPORT OdGiMaterialColor
{
public:
  enum Method
  {
    kInherit = 0,
    kOverride = 1
  };

  OdGiMaterialColor() = default;
  OdGiMaterialColor(Method method, double factor, const OdCmEntityColor& color)
    : m_method(method), m_factor(factor), m_color(color)
  {}

  Method method() const { return m_method; }
  void setMethod(Method method) { m_method = method; }
  double factor() const { return m_factor; }
  void setFactor(double factor) { m_factor = factor; }
  const OdCmEntityColor& color() const { return m_color; }
  void setColor(const OdCmEntityColor& color) { m_color = color; }

  bool operator==(const OdGiMaterialColor& other) const
  {
    return m_method == other.m_method && m_factor == other.m_factor &&
           m_color.color() == other.m_color.color();
  }
  bool operator!=(const OdGiMaterialColor& other) const { return !(*this == other); }

private:
  Method m_method = kInherit;
  double m_factor = 1.0;
  OdCmEntityColor m_color = OdCmEntityColor(OdCmEntityColor::kByColor);
};
