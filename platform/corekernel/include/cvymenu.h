#pragma once

#include <QMenu>
#include <QString>

#include "corekernel_export.h"

class QAction;
class QPoint;

// The menu class of every context menu. Its "styleclass" property picks the look that style
// sheets give it. Modal use goes through exec, which asks the scripted-answer seam first (kind
// "CVyMenu", value: the text or object name of the entry to pick), so menus run offscreen;
// with the interface off and no answer it picks nothing.
class COREKERNEL_EXPORT CVyMenu : public QMenu
{
  Q_OBJECT

public:
  explicit CVyMenu(QWidget* parent = nullptr);
  explicit CVyMenu(const QString& title, QWidget* parent = nullptr);
  ~CVyMenu() override;

  static const char* const kStyleClassProperty; // "styleclass"
  void setStyleClass(const QString& styleClass);
  QString styleClass() const;

  // Shows the menu at a global position, moved to stay on the screen that holds the point.
  void popupAt(const QPoint& globalPos);
  // Runs the menu modally at a global position; the picked action, or null.
  QAction* exec(const QPoint& globalPos, QAction* at = nullptr);

  // The enabled entry (searched through submenus) whose text without "&" or object name is
  // text; null when there is none.
  QAction* findAction(const QString& text) const;
};
