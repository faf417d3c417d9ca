#pragma once

#include <QWidget>

#include "cvyuicontrol.h"
#include "commandbase_export.h"

class QVBoxLayout;

// The properties palette. A refresh asked for while the palette is hidden waits until it shows,
// so that hidden palettes cost nothing while the selection changes. Other modules add their
// own widgets below the property list.
class COMMANDBASE_EXPORT CVyPropertiesWindow : public QWidget, public CVyUIControl
{
  Q_OBJECT

public:
  explicit CVyPropertiesWindow(QWidget* parent = nullptr);
  ~CVyPropertiesWindow() override;

  // Refreshes now when shown, else at the next show.
  void UpdateProperties();
  // Refreshes now, shown or not.
  void ForcedUpdate();
  // PICKADD changed: the selection rules differ, so the shown selection is refreshed.
  void On_PICKADD_Changed();
  bool IsUpdatePending() const { return m_pending; }
  int UpdateCount() const { return m_updates; }

  // The palette shows the widget (and becomes its parent) until it is removed; a removed widget
  // is handed back without a parent and not deleted.
  void addCustomWidget(QWidget* widget);
  void removeCustomWidget(QWidget* widget);

  QObject* GetQObject() override { return this; }

signals:
  void propertiesUpdated();

protected:
  void showEvent(QShowEvent* event) override;
  void UpdateInternal() override;

private:
  void refresh();

  QVBoxLayout* m_layout;
  bool m_pending = false;
  int m_updates = 0;
};
