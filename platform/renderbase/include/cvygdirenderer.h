#pragma once

#include <QImage>

#include <memory>

#include "cvygsmetafilecontext.h"
#include "renderbase_export.h"

class OdDbEntity;
class QPainter;

// The renderer of the painter-based devices: a pass paints one picture of the output size,
// filled with the background at BeginUpdate and finished at EndUpdate. Grouped data and other
// framework geometry come through the output primitives; entities are painted as the painter
// device paints them.
class RENDERBASE_EXPORT CVyGDIRenderer : public CVyGsMetafileContext
{
public:
  explicit CVyGDIRenderer(bool forTrackers = false);
  ~CVyGDIRenderer() override;

  void BeginUpdate(const CVyViewDrawInfo& info) override;
  void EndUpdate() override;
  // False outside a pass, or for a null entity.
  bool DrawEntity(const OdDbEntity* entity, bool highlighted);
  int GetEntitiesDrawn() const { return m_entities; }

  // The picture of the last finished pass (null for an empty output size).
  const QImage& GetPicture() const { return m_picture; }
  QImage TakePicture();

  void polylineOut(OdInt32 count, const OdGePoint3d* points) override;
  void triangleOut(const OdGePoint3d* points) override;
  void pointOut(const OdGePoint3d& point) override;
  void ClearBackground(ODCOLORREF color) override;

private:
  void applyPen();

  QImage m_picture;
  std::unique_ptr<QPainter> m_painter;
  int m_entities = 0;
};
