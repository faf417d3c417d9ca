/*
 * Keeps the palette's situation in one word of bits (where it is docked, which title bar it has,
 * whether its content is hidden), and the short queries read that word instead of asking Qt. A
 * change to the window therefore has to update its bits too, or the queries answer from an old
 * state. Auto-hide, separation and wrapper sizing come in forms for the tab group and for one
 * palette, with private static helpers that work on a list of palettes. The wrapper, the auto-hide
 * handler and the geometry memory are objects of their own, reached through getters.
 */
#pragma once

#include <cstdint>
#include <vector>

#include <QDockWidget>
#include <QPointer>

#include "docking/cvydockwidgetimpl.h"
#include "docking/newcvywrapperwidget.h"

class QFrame;
class QMainWindow;
class QTabBar;
class NewCVyAutohideHandler;
class NewCVyPaletteTitleBarWidget;
class NewCVyPreservedGeometrySupport;
class NewCVyWrapperWidget;

// The palette frame: a dock widget that carries one panel's content, picks its title bar by where
// it is docked, keeps the palettes of one dock area together as tabs, collapses to its title bar
// with auto-hide and saves its state as a DockWidgetData record.
class NewCVyPaletteWidget : public QDockWidget
{
  Q_OBJECT

public:
  // Each value is a single bit, so several can hold at once. Nothing here stops contradictory
  // pairs such as Floating with Docked: clear the old bits before setting new ones.
  enum PaletteWidgetStates : std::uint32_t
  {
    Shown = 0x1,
    HasContent = 0x2,
    Floating = 0x4,
    Docked = 0x8,
    DockedLeft = 0x10,
    DockedRight = 0x20,
    DockedTop = 0x40,
    DockedBottom = 0x80,
    // hasVerticalTitleBar tests this bit alone, so a side bit (0x200 or 0x400) set without it does
    // not count as a vertical bar.
    VerticalTitleBar = 0x100,
    VerticalTitleBarRight = 0x200,
    VerticalTitleBarLeft = 0x400,
    HorizontalTitleBar = 0x800,
    // Having no bar is a state of its own: with all the title bar bits clear, as at construction,
    // no choice is recorded yet.
    NoTitleBar = 0x1000,
    AutohideOn = 0x2000,
    Separated = 0x4000,
    // Separate from AutohideOn, because an auto-hide palette may have its content open: 0x2000 is
    // auto-hide with the content showing, 0xA000 with it hidden.
    ContentHidden = 0x8000,
    SizeLimitsStored = 0x10000,
    OnTop = 0x20000,
    FirstShowPending = 0x40000,
    NoDocMode = 0x80000,
  };
  // A mask for clearing, 0xF8 in all. Removing it from 0x51B (shown, with content, docked left,
  // vertical bar on the left) leaves 0x503: the docking is gone, the title bar bits stay.
  static constexpr std::uint32_t kDockedBits = Docked | DockedLeft | DockedRight | DockedTop | DockedBottom;
  static constexpr std::uint32_t kTitleBarBits =
    VerticalTitleBar | VerticalTitleBarRight | VerticalTitleBarLeft | HorizontalTitleBar | NoTitleBar;
  // The combos are meant for verifyState, which wants all the bits. This one is 0xB: a state of
  // 0x1B passes, while 0x19, docked but without content, fails. checkFlag would accept both.
  static constexpr std::uint32_t kDockedCombo = Shown | HasContent | Docked;
  static constexpr std::uint32_t kVerticalCombo = Shown | HasContent | VerticalTitleBar;
  static constexpr std::uint32_t kFloatingCombo = Shown | HasContent | Floating;

  explicit NewCVyPaletteWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~NewCVyPaletteWidget() override;

  void SetContentWidget(QWidget* widget);
  QWidget* GetContentWidget() const { return m_content; }
  bool isSeparated() const { return checkFlag(Separated); }
  bool hasVerticalTitleBar() const { return checkFlag(VerticalTitleBar); }
  int getTitleBarWidth() const;
  // Not virtual, and so does not fulfil the frame interface's IsOnTop by itself;
  // CVyPaletteDockFrame overrides that one and calls this by its qualified name. The icon methods
  // below are joined in the same way.
  bool IsOnTop() const { return checkFlag(OnTop); }
  bool isInsideDrag() const { return m_insideDrag; }
  void setInsideDrag(bool inside) { m_insideDrag = inside; }

  void SetDockIcon(const QIcon& icon);
  QIcon GetDockIcon() const;
  void SetDockIconPath(const QString& path);
  QString GetDockIconPath() const;

  std::uint32_t state() const { return m_state; }
  void setFlag(std::uint32_t bits) { m_state |= bits; }
  void removeFlag(std::uint32_t bits) { m_state &= ~bits; }
  // Any of the bits.
  bool checkFlag(std::uint32_t bits) const { return (m_state & bits) != 0; }
  // All of the bits.
  bool verifyState(std::uint32_t bits) const { return (m_state & bits) == bits; }
  // Has the same effect as removeFlag: bits that are not set are ignored, so a whole mask can be
  // passed.
  void removeAnyOfFlags(std::uint32_t bits) { m_state &= ~bits; }

  void useVerticalTitlebar(bool right);
  void useHorizontalTitlebar();
  void useNoTitlebar();
  NewCVyPaletteTitleBarWidget* verticalTitleBar() const { return m_verticalTitleBar; }
  QFrame* horizontalTitleBar() const { return m_horizontalTitleBar; }

  void saveState(DockWidgetData& data);
  void restoreState(const DockWidgetData& data);
  void setNoDocModeEx(bool noDoc);

  void tabify(Qt::DockWidgetArea area);
  // Gives back two results: the tab bar as the return value and a position through index, which
  // must therefore be a variable of the caller.
  static QTabBar* getTabBar(QWidget* widget, int& index);
  static int getTabPos(QWidget* widget);
  static int getTabBarWidth(QWidget* widget);
  static void setWidgetSize(QWidget* widget, const QSize& size);
  static void setWidgetWidth(QWidget* widget, int width);
  static void setWidgetHeight(QWidget* widget, int height);

  // Auto-hide: Ex forms act on the tab group, plain forms on this palette alone.
  void setAutohideEnabledEx(bool on);
  void setAutohideEnabled(bool on);
  // Reads this palette's own bit just as the plain form does; the group is not consulted, so the
  // answer holds for the group only while its members' bits agree.
  bool getAutohideEnabledEx() const { return checkFlag(AutohideOn); }
  bool getAutohideEnabled() const { return checkFlag(AutohideOn); }
  void setAutohideButtonEnabledEx(bool on);
  void setAutohideButtonEnabled(bool on);
  void showContentWidgetEx();
  void hideContentWidgetEx();
  void showContentWidget();
  void hideContentWidget();
  bool isHiddenContentWidgetEx() const { return checkFlag(ContentHidden); }
  bool isHiddenContentWidget() const { return checkFlag(ContentHidden); }
  void showContentWidgetWithDelayEx();
  void hideContentWidgetWithDelayEx();
  void separateEx();
  void separate();
  void joinEx();
  void join();
  void setWrapperWidgetSizeEx(const QSize& size);
  void setWrapperWidgetSize(const QSize& size);
  void adjustWrapperWidgetSizeAndPosEx();
  void adjustWrapperWidgetSizeAndPos();

  void storeMinMaxSize();
  void restoreMinMaxSize();

  NewCVyWrapperWidget* wrapperWidget() const { return m_wrapper; }
  NewCVyAutohideHandler* autohideHandler() const { return m_autohide; }
  NewCVyPreservedGeometrySupport* preservedGeometry() const { return m_geometry; }
  QWidget* emptyWidget() const { return m_empty; }
  QMainWindow* mainWindow() const;
  // The palette's tab group: the docked palettes tabified with it, itself last.
  std::vector<NewCVyPaletteWidget*> tabGroup();
  // The other docked palettes of the same dock area.
  std::vector<NewCVyPaletteWidget*> dockedPalettesOfArea(Qt::DockWidgetArea area);
  Qt::DockWidgetArea currentArea() const;

  // Qt's show() and hide() are routed through this virtual method, so they arrive here too, or
  // first in the dock frame's override when the palette is part of one.
  void setVisible(bool visible) override;

signals:
  void tabified(bool bTabified);
  void autohideStateChanged(bool bIsAutohideEnabled);
  void dragStarted();
  void dragFinished();

public slots:
  void onWindowTitleChanged(const QString& text);
  void onDockLocationChanged(Qt::DockWidgetArea area);
  void onTopLevelChanged(bool topLevel);
  // Differs from the dock frame's OnVisibilityChanged in the case of one letter only. They are two
  // separate methods, and a slip in a connect or a call can still compile.
  void onVisibilityChanged(bool bVisible);
  void onCheckIfReallyInvisible();
  void onHTitleBarToggleFloating();
  void onSwitchIcons() {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  void createVerticalTitlebar();
  void createHorizontalTitlebar();
  void pickTitleBar(Qt::DockWidgetArea area);
  void connectContentSignals(bool connectThem);
  void emitUntabified(const std::vector<NewCVyPaletteWidget*>& others);
  void placeWrapperAndRaise();

  // The Base helpers are static and have no palette of their own: what they act on must be in the
  // list, the calling palette included.
  static void setAutohideEnabledBase(const std::vector<NewCVyPaletteWidget*>& list, bool direct, bool on);
  static void setAutohideButtonEnabledBase(const std::vector<NewCVyPaletteWidget*>& list, bool on);
  static void separateBase(const std::vector<NewCVyPaletteWidget*>& list, bool direct);
  static void joinBase(const std::vector<NewCVyPaletteWidget*>& list);
  static void hideContentWidgetBase(const std::vector<NewCVyPaletteWidget*>& list);
  static void showContentWidgetBase(const std::vector<NewCVyPaletteWidget*>& list);
  static void setWrapperWidgetSizeBase(const std::vector<NewCVyPaletteWidget*>& list, const QSize& size);
  static void adjustWrapperWidgetSizeAndPosBase(const std::vector<NewCVyPaletteWidget*>& list);
  // The group when every member holds the bits (and the extra test), else empty.
  std::vector<NewCVyPaletteWidget*> groupWhere(std::uint32_t bits, bool (*extra)(const NewCVyPaletteWidget*));

  // Starts at 0x40000, so Shown, Docked and Floating all read false until something sets them.
  std::uint32_t m_state = FirstShowPending;
  // A guarded pointer, which turns null when the content is deleted elsewhere; test it before use.
  // The plain pointers below give no such notice.
  QPointer<QWidget> m_content;
  QWidget* m_empty = nullptr;
  QPointer<NewCVyWrapperWidget> m_wrapper;
  NewCVyAutohideHandler* m_autohide = nullptr;
  NewCVyPreservedGeometrySupport* m_geometry = nullptr;
  NewCVyPaletteTitleBarWidget* m_verticalTitleBar = nullptr;
  QFrame* m_horizontalTitleBar = nullptr;
  // Widget size limits are never negative in Qt, so -1 cannot be mistaken for a real limit.
  int m_minWidth = -1;
  int m_minHeight = -1;
  int m_maxWidth = -1;
  int m_maxHeight = -1;
  int m_storedContentWidth = 0;
  // Until a record is put here it holds the defaults: not visible, not floating, dock area 0 and
  // tab index -1.
  DockWidgetData m_restored;
  bool m_shownSinceRestore = false;
  bool m_insideRestore = false;
  // Kept apart from m_state, so setting or clearing state bits leaves a drag mark untouched.
  bool m_insideDrag = false;
  QPointer<QWidget> m_filteredCentral;
};
