#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>

class QMouseEvent;
class NewCVyPaletteWidget;
class NewCVyWrapperWidget;

// Tells a palette when the user drags it by its vertical title bar: a press on the bar arms it,
// a move of the palette while pressed starts the drag, the next release anywhere ends it. One
// for the application, made on first use.
class NewCVyPaletteDragSupport : public QObject
{
  Q_OBJECT

public:
  enum EInternalState
  {
    Idle = 0,
    Pressed = 1,
    Dragging = 2,
    Released = 3
  };

  static NewCVyPaletteDragSupport* instance();
  ~NewCVyPaletteDragSupport() override;

  void handlePress(NewCVyPaletteWidget* palette);
  void handleDBlClick(NewCVyPaletteWidget* palette);
  void setInternalState(EInternalState state);
  void setInsideDrag(bool inside);
  void reset();
  void installFilter();
  void removeFilter();
  EInternalState internalState() const { return m_state; }
  NewCVyPaletteWidget* palette() const { return m_palette; }
  bool filterInstalled() const { return m_filterInstalled; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  NewCVyPaletteDragSupport() = default;
  void finishDrag();

  static NewCVyPaletteDragSupport* sm_pInstance;
  QPointer<NewCVyPaletteWidget> m_palette;
  bool m_filterInstalled = false;
  EInternalState m_state = Idle;
};

// Remembers a palette's last floating sizes and positions and the width of palettes docked on
// each side, so that a palette floated again or docked into an empty side comes back as it was.
class NewCVyPreservedGeometrySupport : public QObject
{
  Q_OBJECT

public:
  NewCVyPreservedGeometrySupport(NewCVyPaletteWidget* palette, NewCVyWrapperWidget* wrapper);

  void setEnabled(bool on) { m_enabled = on; }
  bool isEnabled() const { return m_enabled; }
  void setPalSize(const QSize& size);
  void setPalPos(const QPoint& pos);
  void restoreFloatingGeometry();
  // The newest valid entries; invalid when the history is empty.
  QSize newestSize() const;
  QPoint newestPos() const;
  bool hasSize() const { return m_sizes[0].valid || m_sizes[1].valid; }
  bool hasPos() const { return m_positions[0].valid || m_positions[1].valid; }

  // The width recorded for palettes docked on the side, or -1.
  static int dockedWidth(bool right);
  static void forgetDockedWidths();

  static bool sm_bDockedLeftWidthCalculated;
  static int sm_iDockedLeftWidth;
  static bool sm_bDockedRightWidthCalculated;
  static int sm_iDockedRightWidth;

public slots:
  void onDragFinished();
  void onCheckAfterDrag();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  template <class T>
  struct Entry
  {
    T value;
    bool valid = false;
  };
  template <class T>
  static void push(Entry<T> (&history)[2], const T& value);
  template <class T>
  static void dropNewest(Entry<T> (&history)[2]);

  bool m_enabled = true;
  NewCVyWrapperWidget* m_wrapper;
  NewCVyPaletteWidget* m_palette;
  Entry<QPoint> m_positions[2];
  Entry<QSize> m_sizes[2] = {{QSize(-1, -1), false}, {QSize(-1, -1), false}};
};

// Lets the user change a separated palette's content width by dragging the wrapper's separator.
class NewCVyDockWidgetResizeHandler : public QObject
{
  Q_OBJECT

public:
  NewCVyDockWidgetResizeHandler(NewCVyWrapperWidget* wrapper, NewCVyPaletteWidget* palette);

  void setEnabled(bool on);
  bool isEnabled() const { return m_enabled; }
  void setIsDockedRight(bool right) { m_dockedRight = right; }
  bool isPressed() const { return m_pressed; }
  void mouseMoveEventHanler(QMouseEvent* event);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  NewCVyWrapperWidget* m_wrapper;
  NewCVyPaletteWidget* m_palette;
  bool m_enabled = false;
  bool m_dockedRight = false;
  bool m_pressed = false;
  QPoint m_pressOffset;
  QPoint m_inverseOffset;
};
