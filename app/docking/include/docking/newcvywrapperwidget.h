#pragma once

#include <QWidget>

class QHBoxLayout;
class NewCVyPaletteWidget;
class NewCVyDockWidgetResizeHandler;

// The auto-hide wrapper's separator: a strip at the content's inner edge.
class NewCVySeparatorWidget : public QWidget
{
  Q_OBJECT

public:
  explicit NewCVySeparatorWidget(QWidget* parent);

protected:
  void paintEvent(QPaintEvent* event) override;
};

// The panel that holds a separated palette's content over the main window's central area, beside
// the palette's title bar, so that showing and hiding never re-lays out the main window.
class NewCVyWrapperWidget : public QWidget
{
  Q_OBJECT

public:
  NewCVyWrapperWidget(NewCVyPaletteWidget* palette, QWidget* parent);

  void addContentWidget(bool separatorFirst, QWidget* content);
  void removeContentWidget(QWidget* content);
  int getSeparatorWidth() const { return m_separatorWidth; }
  bool separatorFirst() const { return m_separatorFirst; }
  NewCVySeparatorWidget* separator() const { return m_separator; }
  NewCVyDockWidgetResizeHandler* resizeHandler() const { return m_resizeHandler; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  NewCVyPaletteWidget* m_palette;
  NewCVySeparatorWidget* m_separator;
  QHBoxLayout* m_layout;
  NewCVyDockWidgetResizeHandler* m_resizeHandler;
  bool m_separatorFirst = true;
  int m_separatorWidth = 0;
};
