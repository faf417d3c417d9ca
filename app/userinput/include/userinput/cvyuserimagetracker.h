#pragma once

#include "Ge/GePoint3d.h"
#include "cvydocumentmanager.h"
#include "cvytracker.h"

class CVyDocument;

// Measures the pixel size of a rectangle in the view, for an image drawn over it. It draws
// nothing itself. Offered to outside modules; registers with the document manager while it
// lives so that it lets go of a destroyed document.
class CVyUserImageTracker : public CVyTracker, public CVyDocumentManagerReactor
{
public:
  explicit CVyUserImageTracker(CVyDocument* document);
  ~CVyUserImageTracker() override;

  int Update(CVyTrackerContext*, CVyHitTestInfo*) override { return 0; }
  void DrawTracker(CVyTrackerContext*) override {}
  void DrawDDTracker(CVyTrackerContext*) override {}
  void DocumentToBeDestroyed(CVyDocument* document) override;

  // The rectangle of the image in world coordinates.
  void SetCorners(const OdGePoint3d& first, const OdGePoint3d& second);
  // The size in pixels of the rectangle seen face-on and unrotated, each side at most 2048;
  // -1, -1 otherwise or when a side is below 10 pixels.
  void CalculateImageSize(CVyTrackerContext* context);
  int GetImageWidth() const { return m_width; }
  int GetImageHeight() const { return m_height; }
  CVyDocument* GetVyDocument() const { return m_document; }
  bool IsActive() const { return m_active; }
  void SetActive(bool active) { m_active = active && m_document; }
  void CreateOwnerDrawDC() {}
  void DestroyOwnerDrawDC() {}

  // Lives on its owner's stack or as a member; the reference count is not used.
  void addRef() override {}
  void release() override {}

private:
  CVyDocument* m_document;
  bool m_active = false;
  OdGePoint3d m_first;
  OdGePoint3d m_second;
  int m_width = -1;
  int m_height = -1;
};
