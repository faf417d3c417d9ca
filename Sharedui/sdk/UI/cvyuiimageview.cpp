/*
 * Holds a pixmap in the impl and draws it when a paint event arrives while a painter is set.
 */
#include "sharedui/cvyuiimageview.h"

#include <QPainter>

#include "UI/Impl/cvyuiimageviewimpl.h"

namespace VyUIKit
{
namespace
{
CVyUIImageViewImpl* Impl(CVyUIBaseViewImpl* impl) { return static_cast<CVyUIImageViewImpl*>(impl); }
} // namespace

CVyUIImageView::CVyUIImageView()
{
  auto* impl = new CVyUIImageViewImpl(this);
  SetImpl(impl);
  impl->CreateFrontendControl();
}

CVyUIImageView::~CVyUIImageView() = default;

void CVyUIImageView::setPixmap(const QPixmap& pixmap) { Impl(ViewImpl())->m_pixmap = pixmap; }

// Points into the impl, so it is not null even without a picture, shows later setPixmap() calls
// and dies with the view.
const QPixmap* CVyUIImageView::pixmap() const { return &Impl(ViewImpl())->m_pixmap; }

QPainter* CVyUIImageView::GetPainter() const { return Impl(ViewImpl())->m_pPainter; }

void CVyUIImageView::paintEvent(CVyUIPaintEvent* event)
{
  QPainter* painter = GetPainter();
  if (!painter || !event)
    return;
  const QPixmap& picture = Impl(ViewImpl())->m_pixmap;
  // Stretches the picture to the event's size from the origin: a 40 by 20 rectangle at (10, 5) is
  // filled as (0, 0, 40, 20).
  if (!picture.isNull())
    painter->drawPixmap(QRect(0, 0, event->rect().width(), event->rect().height()), picture);
}

CVyUIPreviewView::CVyUIPreviewView() { Impl(ViewImpl())->MakePreviewWidget(); }

CVyUIPreviewView::~CVyUIPreviewView() = default;
} // namespace VyUIKit
