#pragma once

#include <QMdiArea>

class CVyDocument;
class CVyDrawingTabCtrl;

// The multiple-document area of the main window: one sub-window per drawing's document window.
// Its filter turns a click on an inactive drawing and the document-switching and close keys
// (Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+W) into commands of the command processor.
class CVyWorkspaceImpl : public QMdiArea
{
  Q_OBJECT

public:
  explicit CVyWorkspaceImpl(QWidget* parent);
  ~CVyWorkspaceImpl() override;

  // Frames the document window in a new sub-window, deleted when it closes.
  QWidget* AddWindow(QWidget* documentWindow);
  // Takes the document window's sub-window away; a maximized drawing leaves the next one
  // maximized.
  void RemoveWindow(QWidget* documentWindow);
  // The sub-window framing the document window, or null.
  QMdiSubWindow* FindSubWindow(const QWidget* documentWindow) const;

  // The document shown in the widget (a document window), or null.
  static CVyDocument* DocumentOfWindow(const QWidget* documentWindow);
  // Sends "_SETACTIVEDOCUMENT _NU number" with hidden commands allowed.
  static void SendActivation(unsigned short number);
  static void SendClose();

  // The strip of document tabs along the top edge (hidden while FILETABSTATE is 0).
  CVyDrawingTabCtrl* GetDrawingTabCtrl() const { return m_drawingTabs; }
  // Shows or hides the strip as FILETABSTATE says and keeps the sub-windows below it.
  void SwitchDrawingTabVisibility();

protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool FilterSubWindow(QMdiSubWindow* subWindow, QEvent* event);
  bool FilterKey(QKeyEvent* event);

  CVyDrawingTabCtrl* m_drawingTabs = nullptr;
};
