#pragma once

#include <QIcon>

#include "cvydialog.h"
#include "cvypreviewparameters.h"

class CVyPlPreviewEngine;
class CVyPlotPreviewScrollArea;
class QAction;
class QStatusBar;
class QToolBar;

// The print preview window: the page canvas with its scroll bars, a tool bar to print, pan, zoom,
// zoom to a window, go back to the first view and close, and a status bar the canvas fills.
// exec answers 1 after Print and 2 after Close.
class CVyDlgPlotPreview : public CVyDialog
{
  Q_OBJECT

public:
  CVyDlgPlotPreview(CVyPlPreviewEngine* engine, CVyPreviewParameters& params, QWidget* parent = nullptr);
  ~CVyDlgPlotPreview() override;

  int exec() override;
  int GetHelpId() const override { return 2205; }

  static QIcon loadIcon(int style, const QString& name);
  static QIcon loadIcon(const QString& name);

  CVyPlotPreviewScrollArea* canvas() const { return m_canvas; }
  // The actions in the tool bar's order: Print, Pan, Zoom, Zoom Window, Zoom Original, Close.
  QList<QAction*> actions6() const;

public slots:
  void print();
  void pan();
  void zoom();
  void window();
  void reset();
  void cancel();

protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  CVyPlPreviewEngine* m_engine;
  QAction* m_print = nullptr;
  QAction* m_pan = nullptr;
  QAction* m_zoom = nullptr;
  QAction* m_window = nullptr;
  QAction* m_original = nullptr;
  QAction* m_close = nullptr;
  QToolBar* m_toolBar = nullptr;
  QStatusBar* m_statusBar = nullptr;
  CVyPlotPreviewScrollArea* m_canvas = nullptr;
  bool m_geometryApplied = false;
  CVyPreviewParameters m_params;
};
