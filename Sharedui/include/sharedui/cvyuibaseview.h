#pragma once

#include <QPalette>
#include <QSize>
#include <QString>

#include "sharedui/cvyuievents.h"
#include "sharedui/cvyuiobject.h"
#include "sharedui/cvyuisignal.h"

namespace VyUIKit
{
class CVyUIBaseViewImpl;

// Base of every visible kit element. Keeps the common widget state in its implementation and
// applies it to the frontend widget when the handle is one; getters answer the stored values.
//
// Children: addView leaves a view that already has a parent where it is; insertView moves it;
// removeView detaches only its own children and never deletes them. Deleting a view deletes its
// child views first (then the other kit children) and schedules its frontend's deletion.
//
// Adopted views (derived classes binding a widget of their own with setHandle) get a generic
// implementation at their first addView, insertView or signal access; they place child widgets
// themselves and call setHandle(nullptr) before the base destructor, which then releases nothing.
//
// Without an implementation state operations do nothing and queries answer false, 0 or -1.
class SHAREDUI_EXPORT CVyUIBaseView : public CVyUIObject
{
public:
  // Qt's alignment flag values.
  enum TextAlignment : int
  {
    kAlignLeft = 1,
    kAlignRight = 2,
    kAlignCenter = 132
  };
  // Preferred width classes of the text fields: 69, 158, 248 and 336 pixels; any other value 39.
  enum UIWidthSizePolicy : int
  {
    kWidthNarrow = 0,
    kWidthSmall = 1,
    kWidthMedium = 2,
    kWidthLarge = 3,
    kWidthExtraLarge = 4
  };
  static int PreferableWidth(UIWidthSizePolicy policy);

  CVyUIBaseView();
  ~CVyUIBaseView() override;

  // Kit events; the base does nothing.
  virtual void showEvent(CVyUIShowEvent* event);
  virtual void hideEvent(CVyUIHideEvent* event);
  virtual void paintEvent(CVyUIPaintEvent* event);
  virtual void resizeEvent(CVyUIResizeEvent* event);
  virtual void focusInEvent(CVyUIFocusEvent* event);
  virtual void focusOutEvent(CVyUIFocusEvent* event);

  void addView(CVyUIBaseView* view, float stretch = 0);
  void insertView(CVyUIBaseView* view, int index, float stretch = 0);
  void removeView(CVyUIBaseView* view);
  int indexOf(CVyUIBaseView* view) const;

  void setEnabled(bool enabled);
  void setDisabled(bool disabled);
  bool isEnabled() const;
  bool hasFocus() const;
  bool isVisible() const;
  // Emits aboutToShow first when showing (unless signals are blocked).
  void setVisible(bool visible);
  void setFocus();
  void setFocus(int reason); // no effect
  void setFocusPolicy(int policy);
  static void setTabOrder(CVyUIObject* first, CVyUIObject* second);

  int backgroundRole() const;
  // Applied only while enabled: base as background colour, text as text colour, alternate base as
  // border colour.
  void setPalette(const QPalette& palette);
  QPalette palette() const;

  int width() const;
  int height() const;
  void setWidth(int width);
  void setHeight(int height);
  void resize(int width, int height);
  // Stored as size and preferable size; the widget is not resized.
  void setPreferableSize(int width, int height);

  void setMinimumWidth(int width);
  void setMinimumHeight(int height);
  void setMinimumSize(const QSize& size);
  void setMaximumWidth(int width);
  void setMaximumHeight(int height);
  void setMaximumSize(const QSize& size);
  int minimumWidth() const;
  int minimumHeight() const;
  int maximumWidth() const;
  int maximumHeight() const;

  void setToolTip(const QString& toolTip);
  QString toolTip() const;
  void update();
  void setBusyState(bool busy);
  // One-shot: lets a handler of aboutToPassEventToParent (or keyWentDown) consume the key press.
  void setEventAccepted(bool accepted);
  void setCornerRadius(float radius); // no effect

  // Style-sheet edits on the frontend widget.
  void setBorderWidth(float width);
  void setBorderWidth(float left, float top, float right, float bottom);
  void setBorderColor(int red, int green, int blue);

  CVyUISignal<void()>& aboutToPassEventToParent();
  CVyUISignal<void()>& aboutToShow();
  CVyUISignal<void()>& hoverEnter();
  CVyUISignal<void()>& hoverLeave();

protected:
  CVyUIBaseViewImpl* ViewImpl() const;

private:
  // The generic implementation of an adopted view, made on first need.
  CVyUIBaseViewImpl* EnsureImpl();
};
} // namespace VyUIKit
