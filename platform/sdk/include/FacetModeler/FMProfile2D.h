#pragma once

#include <vector>

#include "FacetModeler/FMContour2D.h"

namespace FacetModeler
{
// A region of several closed contours: outer boundaries and the holes lying in them. A contour
// inside an odd number of the others is a hole.
class ODSDK_EXPORT Profile2D
{
public:
  Profile2D() = default;
  explicit Profile2D(const Contour2D& contour) { m_contours.push_back(contour); }

  unsigned int size() const { return static_cast<unsigned int>(m_contours.size()); }
  bool empty() const { return m_contours.empty(); }
  // An index beyond the contours raises OdError_InvalidIndex.
  const Contour2D& operator[](unsigned int index) const;
  Contour2D& operator[](unsigned int index);
  void push_back(const Contour2D& contour) { m_contours.push_back(contour); }
  void clear() { m_contours.clear(); }
  std::vector<Contour2D>::const_iterator begin() const { return m_contours.begin(); }
  std::vector<Contour2D>::const_iterator end() const { return m_contours.end(); }

  // Sum of the contours' signed areas (holes run clockwise, so they subtract).
  double signedArea() const;
  // Sum of the contours' lengths.
  double perimeter() const;
  bool isHole(unsigned int index, const OdGeTol& tol = FMGeGbl::gTol) const;
  // The outer contours only, or the holes only.
  void getWithoutHoles(Profile2D& result, const OdGeTol& tol = FMGeGbl::gTol) const;
  void getHoles(Profile2D& result, const OdGeTol& tol = FMGeGbl::gTol) const;
  // The only contour; none gives an empty contour, several erWrongParameters (contour
  // untouched).
  Result getSingleContour(Contour2D& contour, const OdGeTol& tol = FMGeGbl::gTol) const;

private:
  std::vector<Contour2D> m_contours;
};
} // namespace FacetModeler
