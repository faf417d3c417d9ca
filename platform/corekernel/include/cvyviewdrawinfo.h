#pragma once

#include <cfloat>
#include <vector>

#include "DbObjectId.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeMatrix3d.h"
#include "Gi/GiPalette.h"
#include "corekernel_export.h"

class CVyView;
class OdDbDatabase;
class OdGsModel;

// Everything a device needs to draw one view of a drawing into an output (a window, a preview,
// a thumbnail): the drawing, the view, the output size, the palette and the drawing switches.
class COREKERNEL_EXPORT CVyViewDrawInfo
{
public:
  // Draw-mode bits.
  enum
  {
    kDrawHidden = 0x02,
    kDrawLineweights = 0x04,
    kDrawTransparency = 0x08,
    // A window's picture: the drawing grid (GRIDMODE) under the drawing.
    kDrawGrid = 0x10,
    kOptionPlotStyles = 0x400,
  };
  enum Projection
  {
    kParallel = 0,
    kPerspective = 1,
  };

  CVyViewDrawInfo();
  virtual ~CVyViewDrawInfo();

  void InitializeDatabase(OdDbDatabase* db, OdGsModel* model = nullptr);
  // The view shows the whole box, centred, with the output's aspect.
  void InitializeViewByExtents(const OdGeExtents3d& extents);
  void InitializeFromVyView(const CVyView* view);
  // The standard palette for the background; entry 0 is the background.
  void InitializePalette(ODCOLORREF background);
  // Negative sizes count as 0.
  void InitializeOutputSize(int width, int height);
  void AllowHardwareTransformations(bool allow) { m_hardware = allow; }

  OdDbDatabase* m_database = nullptr;
  OdGsModel* m_model = nullptr;
  int m_width = 0;
  int m_height = 0;
  // 256 entries, 0x00BBGGRR.
  std::vector<ODCOLORREF> m_palette;
  ODCOLORREF m_background = ODRGB(255, 255, 255);
  int m_renderMode = 0;
  int m_drawMode = 0;
  bool m_noOutput = false;
  // The colour (0x00BBGGRR) every entity is drawn in, -1 for their own colours.
  long long m_singleColor = -1;
  // Entities taken off the picture for a while (an in-place edit), sorted: not drawn.
  std::vector<OdDbObjectId> m_offScreen;
  bool IsOffScreen(const OdDbObjectId& id) const;
  bool m_hardware = false;
  Projection m_projection = kParallel;
  bool m_transparency = false;
  double m_frontClip = 0.0;
  double m_backClip = 0.0;
  bool m_frontClipOn = false;
  bool m_backClipOn = false;
  // The eye depths outside which draw-ordered geometry is cut; unbounded unless a view clips.
  double m_drawOrderMin = -DBL_MAX;
  double m_drawOrderMax = DBL_MAX;
  bool m_drawText = true;
  // TrueType text is filled (TEXTFILL); off, its outlines show.
  bool m_textFill = true;
  bool m_drawImages = true;
  bool m_drawRasters = true;
  bool m_drawImageFrames = true;
  unsigned char m_immediate = 0;
  OdGePoint3d m_target;
  OdGeVector3d m_direction = OdGeVector3d::kZAxis;
  OdGeVector3d m_up = OdGeVector3d::kYAxis;
  double m_fieldWidth = 1.0;
  double m_fieldHeight = 1.0;
  OdGeMatrix3d m_eyeToDevice;
  OdGeExtents3d m_box;
  OdGeExtents3d m_extents;

  OdGeMatrix3d GetWorldToEye() const { return GetWorldToEyeMatrix(m_target, m_direction, m_up); }
  // World to device pixels (origin top left, y down) of this view and output.
  OdGeMatrix3d GetWorldToDevice() const;

  // Eye coordinates: x right, y up, z towards the viewer; the target at the origin.
  static OdGeMatrix3d GetWorldToEyeMatrix(const OdGePoint3d& target, const OdGeVector3d& direction,
                                          const OdGeVector3d& up);
  // Eye to normalised device (-1..1) for a field; the field keeps its aspect inside the output.
  static OdGeMatrix3d GetAdjustedProjectionMatrix(double fieldWidth, double fieldHeight, int width,
                                                  int height);
  // Normalised device to pixels with the origin top left.
  static OdGeMatrix3d GetAdjustedViewportMatrix(int width, int height);
  // The window id of a viewport object: its handle's low 32 bits, 0 for a null id.
  static unsigned int GetCadWindowId(const OdDbObjectId& viewportId);

  // The drawing and the view of a viewport: a model viewport record (the view it keeps) or a
  // paper viewport (its area on the sheet), for an output of that size. False when the id opens
  // neither; the view is left as it was then.
  bool InitializeFromDbViewport(const OdDbObjectId& viewportId, int width, int height, bool useModel);
};

class OdGiDrawable;
// Whether the drawable is a drawing object among the sorted ids of what is off the picture.
COREKERNEL_EXPORT bool VyIsOffScreen(const std::vector<OdDbObjectId>& offScreen, const OdGiDrawable* drawable);
