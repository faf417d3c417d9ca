#pragma once

#include <QPixmap>

#include "sharedui/cvyuibaseview.h"

class QPainter;

namespace VyUIKit
{
// A view that renders into an off-screen ARGB image through its own paintEvent whenever it is
// updated or its size changes; no frontend shows the image on this platform. Nothing renders while
// the width or the height is 0.
class SHAREDUI_EXPORT CVyUIImageView : public CVyUIBaseView
{
public:
  CVyUIImageView();
  ~CVyUIImageView() override;

  // Stored only; nothing is redrawn.
  void setPixmap(const QPixmap& pixmap);
  const QPixmap* pixmap() const;
  // The painter of the render in progress, null outside one.
  QPainter* GetPainter() const;

  // Draws the stored picture scaled into the event's rectangle.
  void paintEvent(CVyUIPaintEvent* event) override;
};

class SHAREDUI_EXPORT CVyUIPreviewView : public CVyUIImageView
{
public:
  CVyUIPreviewView();
  ~CVyUIPreviewView() override;
};
} // namespace VyUIKit
