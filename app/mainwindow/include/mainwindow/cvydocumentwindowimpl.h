#pragma once

#include <QPointer>
#include <QScrollBar>

#include "cvydocumentwindow.h"

class CVyDocument;
class CVySheetTabWidget;
class QMimeData;

// The window of one open drawing: the drawing area, a bottom strip with the sheet tabs beside the
// horizontal scroll bar, the vertical scroll bar, and the title. A close request becomes a command
// of the document (closing the active one, activating an inactive one) instead of closing the
// window under it.
class CVyDocumentWindowImpl : public CVyDocumentWindow
{
  Q_OBJECT

public:
  explicit CVyDocumentWindowImpl(CVyDocument* document);
  ~CVyDocumentWindowImpl() override;

  // Installs the factory that gives every new document its window.
  static void InstallFactory();

  CVyDocument* GetDocument() const override { return m_document; }
  QString currentFile() const override { return m_currentFile; }
  // The file-name part of the current file.
  QString userFriendlyCurrentFile() const { return strippedName(m_currentFile); }
  static QString strippedName(const QString& path);
  void setCurrentFile(const QString& name, bool readOnly) override;
  void UpdateLayoutTabs() override;
  Qt::WindowStates GetSavedWndState() const override { return m_savedState; }
  void SetSavedWndState(Qt::WindowStates states) override { m_savedState = states; }

  QWidget* GetOverallWindow() const override { return m_drawingArea; }
  // The drawing area; the display context puts its widget here.
  void SetOverallWindow(QWidget* area) override;
  QScrollBar* GetHorizontalScroller() const { return m_horizontal; }
  QScrollBar* GetVerticalScroller() const { return m_vertical; }
  QWidget* GetBottomBar() const { return m_bottomBar; }
  // The sheet tabs of the drawing; null for a document that is not one of the program's.
  CVySheetTabWidget* GetSheetTabs() const { return m_sheetTabs; }
  // Shows or hides the tab strip; lays out again only on a change.
  void ShowTabBar(bool show);
  void ShowScrollBars(bool show);

  // Whether a dropped file may go to a drawing: an existing file of a drawing, LISP, script, DGN
  // or image extension (the whole name when it has no dot), in any case.
  static bool IsAcceptableDropFile(const QString& path);
  // The command texts a file dropped on the drawing sends: a LISP file loads through its path as
  // an escaped LISP string, a script runs, an image or DGN file is attached, any other file is
  // inserted as a block.
  static QStringList DropCommand(const QString& path);
  // The command for the file, sent to this window's drawing.
  void InsertBlock(const QString& path);
  // Geometry dragged out of a drawing: "._DROPGEOMETRY" with the file, the point, the action and
  // the token under which the program keeps the drag's data.
  void DropGeometry(const QMimeData* data, Qt::DropAction action);

  // The scroll value at a pixel position along the bar.
  static int PixelPosToRangeValue(QScrollBar* bar, int pixel);

public slots:
  void ArrangeWindows();
  // The menu of the bar that asked: scroll here, to either end, by a page or by a step.
  void DisplayScrollBarContextMenu(const QPoint& pos);

protected:
  // Cursor and page keys go to the command line.
  void keyPressEvent(QKeyEvent* event) override;
  // Window state changes reach the kernel's editor reactors (false: a document window).
  bool event(QEvent* event) override;
  // Both tell the drawing library's editor reactors (moved true for a move).
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  bool IsValidDrop(const QMimeData* data) const;

  CVyDocument* m_document;
  QString m_currentFile;
  QString m_lastName;
  bool m_lastNameSet = false;
  QWidget* m_bottomBar = nullptr;
  QWidget* m_tabContainer = nullptr;
  CVySheetTabWidget* m_sheetTabs = nullptr;
  QPointer<QWidget> m_drawingArea;
  QScrollBar* m_horizontal = nullptr;
  QScrollBar* m_vertical = nullptr;
  Qt::WindowStates m_savedState = Qt::WindowMaximized;
  bool m_scrollBarsOn = true;
  bool m_tabsOn = true;
};
