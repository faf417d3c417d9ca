#pragma once

#include <QString>

#include "sharedui/cvyuibaseview.h"

namespace VyUIKit
{
// A titled frame whose views go into a vertical layout. Collapsing has no visual form.
class SHAREDUI_EXPORT CVyUIGroupBox : public CVyUIBaseView
{
public:
  CVyUIGroupBox();
  ~CVyUIGroupBox() override;
  void setTitle(const QString& title);
  QString title() const;
  void setContentsMargins(int left, int top, int right, int bottom);
  void setSpacing(int spacing);
  void setCollapsed(bool collapsed);
  bool isCollapsed() const;
  void setFoldable(bool foldable);
  CVyUISignal<void(bool)>& onCollapsedStateChanged();
};

// Pages under tabs. The stored index follows setCurrentIndex and the user's tab changes, with
// one currentChanged per change.
class SHAREDUI_EXPORT CVyUITabWidget : public CVyUIBaseView
{
public:
  CVyUITabWidget();
  ~CVyUITabWidget() override;
  void addTab(CVyUIBaseView* view, const QString& text);
  // The page count when the view is no page.
  int indexOf(CVyUIBaseView* view) const;
  int count() const;
  void setTabText(int index, const QString& text);
  QString tabText(int index) const;
  int currentIndex() const;
  void setCurrentIndex(int index);
  void setCurrentWidget(CVyUIBaseView* view);
  CVyUISignal<void(int)>& currentChanged();
  CVyUISignal<void(int)>& tabCloseRequested();
  CVyUISignal<void(int)>& tabBarClicked();
  CVyUISignal<void(int)>& tabBarDoubleClicked();
};

class SHAREDUI_EXPORT CVyUIStackedWidget : public CVyUIBaseView
{
public:
  CVyUIStackedWidget();
  ~CVyUIStackedWidget() override;
  void addPage(CVyUIBaseView* view);
  int indexOf(CVyUIBaseView* view) const;
  int currentIndex() const;
  void setCurrentIndex(int index);
  void setCurrentWidget(CVyUIBaseView* view);
  CVyUISignal<void(int)>& currentChanged();
};

// Holds one content view; adding another takes the previous widget out first, so its view keeps
// a live widget.
class SHAREDUI_EXPORT CVyUIScrollableArea : public CVyUIBaseView
{
public:
  CVyUIScrollableArea();
  ~CVyUIScrollableArea() override;
  void scrollTo(CVyUIBaseView* view);
  void setHorizontalScrollingEnabled(bool enabled);
  bool horizontalScrollingEnabled() const;
  void setVerticalScrollingEnabled(bool enabled);
  bool verticalScrollingEnabled() const;
};
} // namespace VyUIKit
