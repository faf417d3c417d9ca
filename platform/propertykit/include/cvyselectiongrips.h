#pragma once

#include <memory>
#include <vector>

#include "DbDimData.h"
#include "DbGripPoints.h"
#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "propertykit_export.h"

class CVyDocument;
class CVyTrackerContext;

// How grips look: their half size in pixels (GRIPSIZE) and the colours (ACI) of a warm grip
// (GRIPCOLOR), of the grip under the cursor (GRIPHOVER) and of a hot grip (GRIPHOT).
struct PROPERTYKIT_EXPORT CVyGripLook
{
  int size = 5;
  int warm = 160;
  int hover = 3;
  int hot = 1;

  // The host variables' values; the defaults without host services.
  static CVyGripLook Current();
  int ColorOf(OdDbGripOperations::DrawType type) const;
};

// One grip to draw: its data, the entity it belongs to and how it is drawn.
struct PROPERTYKIT_EXPORT CVyGripToDraw
{
  OdDbGripData* data = nullptr;
  OdDbObjectId entityId;
  OdDbGripOperations::DrawType type = OdDbGripOperations::kWarmGrip;
};

// Draws grips over the view into a tracker context, so every display device shows them in its
// tracker pass: a grip with a draw callback draws itself (its size given in drawing units), the
// others are filled squares of the look's size and colour. Grips are batched by colour so that a
// large selection stays one drawable per colour; grips off the window are left out and, of very
// many warm ones, one per grip-sized patch of the screen is drawn.
PROPERTYKIT_EXPORT void VyDrawGrips(CVyTrackerContext* context, const std::vector<CVyGripToDraw>& grips,
                                    const CVyGripLook& look);

// The dimensions a grip shows while it hovers or drags, drawn over the view: aligned and
// three-point angular dimensions with their measured value in text of a fixed size on screen;
// invisible ones are left out.
PROPERTYKIT_EXPORT void VyDrawGripDimensions(CVyTrackerContext* context,
                                             const std::vector<std::unique_ptr<OdDbDimData>>& dimensions);
// The dimensions of the grip's hover (hover true) or drag callback; none when it has none.
PROPERTYKIT_EXPORT std::vector<std::unique_ptr<OdDbDimData>> VyGripDimensions(OdDbGripData* grip,
                                                                              const OdDbObjectId& entityId,
                                                                              double unitsPerPixel, bool hover);

// The grips of a document's main selection as the user sees them while no grip is dragged:
// collected from the entities' grip extensions when the selection changes, drawn warm, the one
// under the cursor in the hover colour. Shown while GRIPS is not 0 and the selection holds no
// more entities than GRIPOBJLIMIT (0: any number).
class PROPERTYKIT_EXPORT CVySelectionGrips
{
public:
  CVySelectionGrips();
  ~CVySelectionGrips();
  CVySelectionGrips(const CVySelectionGrips&) = delete;
  CVySelectionGrips& operator=(const CVySelectionGrips&) = delete;

  // The grips are asked anew at the next draw.
  void Invalidate() { m_dirty = true; }
  // Where the cursor is (drawing units); the grip within the grip size of it hovers.
  void SetCursor(const OdGePoint3d& point, bool inside = true);
  // Collects (when the selection or the entities changed) and draws the grips of the selection.
  void Draw(CVyTrackerContext* context, const std::vector<OdDbObjectId>& selection);
  // The grips of the last draw, and which of them hovered (-1: none).
  int GetCount() const { return static_cast<int>(m_grips.size()); }
  const OdDbGripData* GetAt(int index) const;
  int GetHovered() const { return m_hovered; }
  // The grip of the last collection nearest the point within the distance (in the XY plane),
  // with its entity; null when none.
  OdDbGripData* GripAt(const OdGePoint3d& point, double distance, OdDbObjectId* entityId = nullptr) const;
  // Whether a selection of that many entities shows grips (GRIPS on, GRIPOBJLIMIT not passed);
  // a click edits only the grips that show.
  static bool ShownFor(size_t count);
  // Collects without drawing (units per pixel as a view gives it); the number of grips.
  int Collect(const std::vector<OdDbObjectId>& selection, double unitsPerPixel);

private:
  struct Grip
  {
    std::unique_ptr<OdDbGripData> data;
    OdDbObjectId entityId;
  };
  std::vector<OdDbObjectId> m_ids;
  std::vector<Grip> m_grips;
  bool m_dirty = true;
  bool m_hasCursor = false;
  OdGePoint3d m_cursor;
  int m_hovered = -1;
};
