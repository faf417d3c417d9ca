#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Ge/GePoint2d.h"
#include "OdExport.h"
#include "OdString.h"

class OdDbDatabase;

// The shapes of a shape file: the text form (.shp: "*number,bytes,NAME" then the definition bytes)
// or the compiled form (.shx, "AutoCAD-86 shapes 1.x"). A shape is kept as its definition bytes;
// its strokes are made from them on request, in the shape's own units.
class ODSDK_EXPORT OdGiShapeFile
{
public:
  struct Shape
  {
    std::uint16_t number = 0;
    std::string name;
    std::vector<std::uint8_t> bytes;
  };
  using Stroke = std::vector<OdGePoint2d>;

  // Reads either form, told apart by the compiled form's signature. False, with the reason in
  // error when given, for data that holds no shape; shapes of a damaged definition are left out.
  bool read(const std::string& data, std::string* error = nullptr);
  bool readText(const std::string& text, std::string* error = nullptr);
  bool readCompiled(const std::string& data, std::string* error = nullptr);

  const std::vector<Shape>& shapes() const { return m_shapes; }
  // By name without regard to case; null when the file holds none of that name.
  const Shape* find(const std::string& name) const;
  const Shape* find(std::uint16_t number) const;
  // The height of a capital letter when the file is a font (its shape 0 gives it), else 0.
  double above() const { return m_above; }

  // The pen's strokes of a shape (sub-shapes drawn in place); points are finite, and a damaged or
  // endless definition ends where it fails.
  std::vector<Stroke> strokes(const Shape& shape) const;

private:
  void finish();
  struct Pen;
  void strokesOf(const Shape& shape, int depth, std::vector<Stroke>& out, Pen& pen) const;

  std::vector<Shape> m_shapes;
  double m_above = 0.0;
};

// The shape file a shape-file text style names, found as the drawing's host finds shape files
// (the compiled file, else the text file of the same stem); null when there is none or it holds
// no shape. Files are read once and again only when they change.
ODSDK_EXPORT std::shared_ptr<const OdGiShapeFile> odgiShapeFileOfStyle(OdDbDatabase* db, const OdString& fileName);
