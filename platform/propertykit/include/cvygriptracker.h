#pragma once

#include <memory>
#include <vector>

#include "DbDimData.h"

#include "cvydraggingpreview.h"
#include "cvygrips.h"
#include "cvytracker.h"
#include "propertykit_export.h"

class CVyDocument;

// Follows the cursor while hot grips are dragged: copies of their entities show the grips
// moved to the cursor, and Apply moves them in the drawing.
class PROPERTYKIT_EXPORT CVyGripTracker : public CVyTracker
{
public:
  enum EditMode
  {
    kMove = 0,   // the grips' entities move as a whole
    kStretch = 1 // the hot grips move, as the entities' grip extensions say
  };

  // directions, when given and not empty, hold the drag to the one of them nearest the cursor;
  // without the rubber line only the copies show.
  CVyGripTracker(CVyDocument* document, const std::vector<CVyGripPointEx>& grips, const OdGePoint3d& gripPoint,
                 int editMode, bool highlighted = false, const std::vector<OdGeVector3d>* directions = nullptr,
                 bool noRubberLine = false);
  ~CVyGripTracker() override;

  int Update(CVyTrackerContext* context, CVyHitTestInfo* hit) override;
  void DrawTracker(CVyTrackerContext* context) override;

  // The copies follow the point as they follow the cursor.
  void SetPoint(const OdGePoint3d& point);
  const OdGePoint3d& GetGripPoint() const { return m_gripPoint; }
  const OdGePoint3d& GetCurrentPoint() const { return m_current; }
  int GetEditMode() const { return m_editMode; }
  CVyEntityDraggingPreview* GetPreview() const { return m_preview.get(); }
  // The grips' entities changed for the point; eOk when every one took it.
  OdResult Apply(const OdGePoint3d& point);

private:
  OdGeVector3d offsetTo(const OdGePoint3d& point) const;
  // The entity's grip data of the hot grips, as its extension answers them now.
  OdDbVoidPtrArray hotDataOf(const OdDbEntity* entity, const OdDbObjectId& id,
                             std::vector<std::unique_ptr<OdDbGripData>>& owned) const;
  OdResult moveOne(OdDbEntity* entity, const OdDbObjectId& id, const OdGeVector3d& offset) const;
  // The dragged grip's dimensions, measured on its entity's copy as the drag has it now.
  void measureCopy();

  CVyDocument* m_document;
  std::vector<CVyGripPointEx> m_grips;
  std::vector<OdDbObjectId> m_ids;
  OdGePoint3d m_gripPoint;
  OdGePoint3d m_current;
  int m_editMode;
  std::vector<OdGeVector3d> m_directions;
  bool m_noRubberLine;
  CVyEntityDraggingPreviewPtr m_preview;
  OdGiDrawablePtr m_rubberLine;
  std::vector<std::unique_ptr<OdDbDimData>> m_dimensions;
};

// The modes of the hot grip of a document's grip edit: Ctrl pressed while the grip drags turns
// to its next mode, as the entity's multi-mode grip extension lists them.
class PROPERTYKIT_EXPORT CVyMultiModesGripTracker : public CVyTracker
{
public:
  CVyMultiModesGripTracker(CVyDocument* document, const std::vector<CVyString>& keywords,
                           const std::vector<CVyString>& globalKeywords, int editMode);
  ~CVyMultiModesGripTracker() override;

  bool DoAction(CVyTrackerContext* context, CVyHitTestInfo* hit) override;
  // The hot grip's next mode (after the last, the first); false when it has fewer than two or
  // the entity refused it. The new mode's status line goes to the command line.
  bool NextMode();
  int GetEditMode() const { return m_editMode; }
  const std::vector<CVyString>& GetKeywords() const { return m_keywords; }

  // The prompt and status line ("** MODE **") of the first hot grip's current mode, and the
  // modes' names as keywords; false, with a stretch prompt, when the grip has no modes.
  static bool GetCurrentPrompt(const std::vector<CVyGripPointEx>& grips, std::vector<CVyString>& keywords,
                               CVyString& prompt, CVyString& status);

private:
  CVyDocument* m_document;
  std::vector<CVyString> m_keywords;
  std::vector<CVyString> m_globalKeywords;
  int m_editMode;
};
