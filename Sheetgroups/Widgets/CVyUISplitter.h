#pragma once

#include <QVariant>

#include "Sheetgroups/Core/sheetgroups_export.h"
#include "sharedui/cvyuibaseview.h"

class QListWidget;
class QSplitter;

// A Qt splitter behind the kit's view interface (the palette's panes); its panes never collapse.
class SHEETGROUPS_EXPORT CVyUISplitter : public VyUIKit::CVyUIBaseView
{
public:
  CVyUISplitter();
  ~CVyUISplitter() override;
  void setOrientation(Qt::Orientation orientation);
  void setProperty(const char* name, const QVariant& value);
  // The view's widget becomes the last pane.
  void addView(VyUIKit::CVyUIBaseView* view);
  QSplitter* splitter() const { return m_splitter; }

private:
  QSplitter* m_splitter;
};

// A Qt list widget behind the kit's view interface (the details pane's rows).
class SHEETGROUPS_EXPORT CVyUIListWidget : public VyUIKit::CVyUIBaseView
{
public:
  CVyUIListWidget();
  ~CVyUIListWidget() override;
  void setProperty(const char* name, const QVariant& value);
  QListWidget* listWidget() const { return m_list; }

private:
  QListWidget* m_list;
};
