#pragma once

#include <functional>
#include <vector>

#include <QString>

#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "Gi/GiDrawable.h"
#include "Gs/Gs.h"
#include "StaticRxObject.h"

// How the stamp's lines are placed: the corner (0 top left, 1 top right, 2 bottom left,
// 3 bottom right), horizontal (orientation 0) or vertical text, turned over or not, wrapped or
// on one line.
struct CVyPrintStampPlacement
{
  int location = 0;
  int orientation = 0;
  bool upsideDown = false;
  bool singleLine = false;
};

struct CVyPrintStampLine
{
  QString text;
  OdGePoint3d position; // insertion point, on the sheet's plane (z 0)
};

// The stamp laid out inside the inner rectangle from a (lower left) to b (upper right): its
// lines in drawing order, and the direction the text runs. measure gives a text's width and
// height. No lines when the first character is wider than the room.
struct CVyPrintStampLayout
{
  std::vector<CVyPrintStampLine> lines;
  OdGeVector3d direction = OdGeVector3d::kXAxis;

  static CVyPrintStampLayout Lay(const QString& text, const OdGePoint3d& a, const OdGePoint3d& b,
                                 const CVyPrintStampPlacement& placement,
                                 const std::function<void(const QString&, double&, double&)>& measure);
};

// The drawable of a stamp view: the stamp's text in one corner of the sheet the view shows.
class PrintStampDrawable : public OdGiDrawableImpl<OdGiDrawable>
{
public:
  PrintStampDrawable() = default;
  ~PrintStampDrawable() override;
  void setView(OdGsView* view) { m_view = view; }
  OdGsView* view() const { return m_view; }

  OdUInt32 setAttributes(OdGiDrawableTraits* traits) const override { return subSetAttributes(traits); }
  bool worldDraw(OdGiWorldDraw* draw) const override { return subWorldDraw(draw); }
  void viewportDraw(OdGiViewportDraw*) const override {}
  bool isPersistent() const override { return false; }
  OdDbObjectId id() const override { return OdDbObjectId(); }

  OdUInt32 subSetAttributes(OdGiDrawableTraits* traits) const;
  // Draws the stamp when the settings and the plot device allow one; true in every case.
  bool subWorldDraw(OdGiWorldDraw* draw) const;

private:
  // The view that owns the drawable: a counted reference back to it would keep both forever.
  OdGsView* m_view = nullptr;
};
