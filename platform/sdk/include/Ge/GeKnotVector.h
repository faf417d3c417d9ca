#pragma once

#include "Ge/GeDoubleArray.h"
#include "OdExport.h"

// A non-decreasing sequence of knots; knots closer than the tolerance count as one.
class ODSDK_EXPORT OdGeKnotVector
{
public:
  explicit OdGeKnotVector(double tol = 1e-9);
  // Knots that decrease raise OdError(eInvalidInput).
  OdGeKnotVector(int size, const double* knots, double tol = 1e-9);
  OdGeKnotVector(const OdGeDoubleArray& knots, double tol = 1e-9);

  double operator[](int i) const { return m_knots[i]; }
  double& operator[](int i) { return m_knots[i]; }
  int length() const { return static_cast<int>(m_knots.size()); }
  bool isEmpty() const { return m_knots.isEmpty(); }
  double startParam() const;
  double endParam() const;
  const OdGeDoubleArray& getArray() const { return m_knots; }
  const double* getPtr() const { return m_knots.getPtr(); }

  // How often the knot at index (or the value) occurs.
  int multiplicityAt(int index) const;
  int multiplicityAt(double value) const;
  // Distinct knots in order.
  void getDistinctKnots(OdGeDoubleArray& knots) const;
  int numIntervals() const;
  bool isOn(double knot) const;
  bool contains(double param) const;

  // Inserting keeps the order: the knot goes after any equal knots.
  OdGeKnotVector& insert(double value);
  int append(double value);
  OdGeKnotVector& setLogicalLength(int size);
  OdGeKnotVector& set(int size, const double* knots, double tol = 1e-9);
  double tolerance() const { return m_tol; }
  OdGeKnotVector& setTolerance(double tol);

  bool isEqualTo(const OdGeKnotVector& other) const;

private:
  OdGeDoubleArray m_knots;
  double m_tol;
};
