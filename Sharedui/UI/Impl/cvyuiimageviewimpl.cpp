/*
 * Draws a view into an image in memory instead of a Qt widget: a size change or an update runs the
 * view's paintEvent while m_pPainter points at a painter on the canvas.
 */
#include "UI/Impl/cvyuiimageviewimpl.h"

#include <QPainter>

#include "sharedui/cvyuibaseview.h"

namespace VyUIKit
{
CVyUIImageViewImpl::CVyUIImageViewImpl(CVyUIBaseView* pub) : CVyUIBaseViewImpl(pub) {}

CVyUIImageViewImpl::~CVyUIImageViewImpl() = default;

QString CVyUIImageViewImpl::GetFrontendClassName() const { return QString(); }

void CVyUIImageViewImpl::CreateFrontendControl() {}

void CVyUIImageViewImpl::OnSizeChanged(int width, int height)
{
  CVyUIBaseViewImpl::OnSizeChanged(width, height);
  UpdateImpl();
}

void CVyUIImageViewImpl::UpdateImpl()
{
  // A render inside a render (update() from paintEvent) would paint on a canvas in use.
  if (m_width <= 0 || m_height <= 0 || m_pPainter)
    return;
  // A new canvas for each render, matching the current size; QImage leaves its pixels
  // uninitialised, so it is cleared before painting.
  m_canvas = QImage(m_width, m_height, QImage::Format_ARGB32);
  m_canvas.fill(Qt::transparent);
  QPainter painter(&m_canvas);
  m_pPainter = &painter;
  CVyUIPaintEvent event(QRect(0, 0, m_width, m_height));
  GetPublicView()->paintEvent(&event);
  SetPixmapImpl(m_canvas);
  painter.end();
  // The painter lives on the stack, so the pointer must not outlast it; left set, it would also
  // block every later render.
  m_pPainter = nullptr;
}

void CVyUIImageViewImpl::SetPixmapImpl(const QImage&) {}

void CVyUIImageViewImpl::MakePreviewWidget() {}
} // namespace VyUIKit
