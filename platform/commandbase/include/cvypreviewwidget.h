#pragma once

#include <QImage>
#include <QWidget>

#include "Gi/GiRasterImage.h"
#include "commandbase_export.h"

class OdDbDatabase;
class OdGiDrawable;

// A small picture of a drawing, a block or a stored thumbnail, painted with the painter renderer
// (no OpenGL). The picture is made once, fitted to the widget, and kept: the widget holds no
// reference to the drawing afterwards, so the drawing may go.
class COMMANDBASE_EXPORT CVyPreviewWidget : public QWidget
{
  Q_OBJECT

public:
  explicit CVyPreviewWidget(QWidget* parent = nullptr);
  ~CVyPreviewWidget() override;

  // The drawing's entities fitted to the widget. fitExtents: to the entities' extents (else to
  // the drawing's limits); fillBackground: on the drawing background colour (else transparent);
  // activeSpace: the current layout's space (else model space). False when nothing could be drawn.
  bool CreatePreview(OdDbDatabase* database, bool fitExtents = true, bool fillBackground = true,
                     bool activeSpace = true);
  // A block definition's entities, or a single entity, fitted to the widget.
  bool CreatePreviewForDrawable(OdGiDrawable* drawable, bool fillBackground = true);
  // A stored picture (a thumbnail); keepAspect keeps its proportions. False for an empty image.
  bool LoadPreview(const OdGiRasterImagePtr& image, bool keepAspect = true);
  // Lets the picture go; the widget shows its background only.
  void Destroy();

  bool HasPreview() const { return !m_picture.isNull(); }
  const QImage& GetPicture() const { return m_picture; }
  int GetEntitiesDrawn() const { return m_entities; }

  QSize sizeHint() const override { return QSize(160, 160); }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QSize pictureSize() const;

  QImage m_picture;
  bool m_keepAspect = true;
  int m_entities = 0;
};
