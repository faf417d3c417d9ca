#pragma once

#include <QPalette>
#include <QString>

#include "UI/Impl/cvyuiobjectimpl.h"
#include "sharedui/cvyuisignal.h"

class QWidget;

namespace VyUIKit
{
class CVyUIBaseView;

// State of a view and its Qt half. Also the generic implementation of adopted views, whose child
// operations place nothing.
class CVyUIBaseViewImpl : public CVyUIObjectImpl
{
public:
  explicit CVyUIBaseViewImpl(CVyUIBaseView* pub);
  ~CVyUIBaseViewImpl() override;

  CVyUIBaseView* GetPublicView() const;

  virtual void AddViewImpl(CVyUIBaseView* child, float stretch);
  virtual void InsertViewImpl(CVyUIBaseView* child, int index, float stretch);
  virtual void RemoveViewImpl(CVyUIBaseView* child);
  virtual void setBusyStateImpl(bool busy);
  virtual void SetEnabled(bool enabled);
  virtual void OnSizeChanged(int width, int height);
  virtual void UpdateImpl();
  virtual void SetVisible(bool visible);

  // From the frontends.
  void OnVisibilityChanged(bool visible);
  // Stores the size and tells the view; old size first, as the resize event carries both.
  void DeliverResize(int width, int height);
  // Consumes the one-shot flag: true once after a handler accepted the event.
  bool TakeEventAccepted();

  void SetBorderWidthImpl(float width);
  void SetBorderWidthImpl(float left, float top, float right, float bottom);
  void SetBorderColorImpl(int red, int green, int blue);
  void SetBackgroundColorImpl(int red, int green, int blue);
  void SetPaletteImpl(const QPalette& palette);

  QWidget* Widget() const;

  QPalette m_palette;
  bool m_visible = false;
  bool m_enabled = true;
  bool m_hasFocus = false;
  bool m_busy = false;
  int m_width = 0;
  int m_height = 0;
  int m_minimumWidth = 0;
  int m_minimumHeight = 0;
  int m_maximumWidth = 16777215;
  int m_maximumHeight = 16777215;
  int m_preferableWidth = 0;
  int m_preferableHeight = 0;
  bool m_eventAccepted = false;
  QString m_toolTip;
  CVyUISignal<void()> m_aboutToPassEventToParent;
  CVyUISignal<void()> m_aboutToShow;
  CVyUISignal<void()> m_hoverEnter;
  CVyUISignal<void()> m_hoverLeave;
};
} // namespace VyUIKit
