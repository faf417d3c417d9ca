#pragma once

#include <QDockWidget>

#include "cvydockwidget.h"
#include "cvystring.h"

// The frame of one palette of the main window: a Qt dock widget that the kernel and the UI
// customisation drive through their dock widget interface.
class CVyDockWidgetImpl : public QDockWidget, public CVyDockWidget
{
  Q_OBJECT

public:
  // The palette's name is its identity for the whole session; the Qt object name keeps its case.
  CVyDockWidgetImpl(const CVyString& objectName, QWidget* parent);
  ~CVyDockWidgetImpl() override;

  void SetObjectName(const CVyString& name);
  // The palette's name, in lower case.
  CVyString GetObjectName() const override { return m_objectName; }

  QWidget* GetVyWidget() override { return this; }
  void SetInternalWidget(QWidget* widget) override { setWidget(widget); }
  QWidget* GetInternalWidget() const override { return widget(); }
  QAction* GetToggleViewAction() const override { return toggleViewAction(); }
  // The on-top state and the no-document visibility come with the frame variants.
  bool IsOnTop() const override { return false; }
  bool GetVisibleOnNoDocument() const override { return false; }

private:
  CVyString m_objectName;
};
