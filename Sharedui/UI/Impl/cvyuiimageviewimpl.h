#pragma once

#include <QImage>
#include <QPixmap>

#include "UI/Impl/cvyuibaseviewimpl.h"

class QPainter;

namespace VyUIKit
{
// Renders the view through its paintEvent into an off-screen canvas; no frontend.
class CVyUIImageViewImpl : public CVyUIBaseViewImpl
{
public:
  explicit CVyUIImageViewImpl(CVyUIBaseView* pub);
  ~CVyUIImageViewImpl() override;

  QString GetFrontendClassName() const override;
  void CreateFrontendControl() override;
  void OnSizeChanged(int width, int height) override;
  void UpdateImpl() override;

  // Where a platform would show the canvas; nothing on this one.
  void SetPixmapImpl(const QImage& canvas);
  void MakePreviewWidget();

  QImage m_canvas;
  QPixmap m_pixmap;
  QPainter* m_pPainter = nullptr;
};
} // namespace VyUIKit
