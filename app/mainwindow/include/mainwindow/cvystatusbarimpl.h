#pragma once

#include <QProgressBar>
#include <QStatusBar>
#include <QVariant>

#include "cvystatusbar.h"
#include "cvystring.h"
#include "docking/cvyqtwidgetannotationscalelist.h"

class QFrame;
class QHBoxLayout;
class QLabel;
class QMenu;
class QToolButton;
class QWidgetAction;
class CVyDocument;

// The progress bar of the status bar: a busy bar (range 0 to 0) shows its format as a label.
class CVyQtProgressBar : public QProgressBar
{
  Q_OBJECT

public:
  explicit CVyQtProgressBar(QWidget* parent = nullptr);
  QString text() const override;
};

// The main window's status bar: messages at the left, the drafting toggles, the progress bar
// during long operations and the cursor coordinates at the right end. The toggles follow their
// variables through the On...Changed reflections; a click changes the variable and confirms it
// on the command line.
class CVyStatusBarImpl : public QStatusBar, public CVyStatusBar
{
  Q_OBJECT

public:
  explicit CVyStatusBarImpl(QWidget* parent = nullptr);
  ~CVyStatusBarImpl() override;

  // CVyStatusBar
  void StartProgressor(const CVyString& text) override;
  void StopProgressor() override;
  void MeterProgress(double percent) override;
  CVyString GetText(bool message) const override;
  void SetText(const CVyString& text, bool message) override;
  void RefreshCoords(const OdGePoint3d& point, bool relative, const OdGePoint3d* base) override;
  QWidget* GetVyWidget() override { return this; }
  WId GetWindowHandle() const override { return winId(); }
  QWidget* GetSubControl(SubElementId id) const override;
  // Also reflects the drawing toggles (SNAPMODE, GRIDMODE, LWDISPLAY, TILEMODE), whose changes
  // reach the bar only here, then refreshes the status-line macro.
  void sysVarChanged(OdDbDatabase* db, const OdString& name) override;

  // Reflections: the button shows the state without running its click slot.
  void OnSNAPChanged(bool on);
  void OnGRIDChanged(bool on);
  void OnORTHOChanged(bool on) override;
  void OnPOLARChanged(bool on) override;
  void OnOSNAPChanged(bool on) override;
  void OnENTTRACKChanged(bool on) override;
  void OnSELCYCChanged(bool on);
  void OnDYNChanged(bool on) override;
  void OnDYNCCSChanged(bool on);
  void OnLWTChanged(bool on);
  // Always checked; the text names the space: true for a sheet.
  void OnMODELChanged(bool sheet);

  // Brings every toggle up to date with the document when it is the active one.
  void UpdateButtons(CVyDocument* document) override;
  void SetVisible(bool visible);
  void DisplayApplicationName();

  // The sign of DYNMODE and SELECTIONCYCLING holds on and off, the magnitude the mode.
  static short SignRule(short value, bool on, short defaultMode);

  // The annotation scale that applies where the user works: the drawing's, or that of the
  // active or selected viewports of a sheet ("*VARIES*" when they differ).
  CVyString getUpdatedScaleValue() const;
  QLabel* ScaleLabel() const { return m_scaleLabel; }
  QToolButton* AnnotationButton() const { return m_annotationButton; }
  QMenu* AnnotationMenu() const { return m_annotationMenu; }
  // The list of the menu's last opening; null when the menu offered none.
  CVyQtWidgetAnnotationScaleList* AnnotationScaleList() const;
  // Fills the annotation menu afresh: the scale list where it applies, then the entries.
  void addAnnotationScaleListMenu();
  QPoint adjustScaleListMenuPosition() const;

  // The model and sheet buttons stand in for the layout tabs while those are off.
  void ShowLayoutButtons(bool show);
  void UpdateLayoutsButtons();
  // Rebuilds the sheet menu: the drawing's sheets by name, the active one checked.
  void CreateLayoutsPopupMenu(QWidget* parent);
  QMenu* SheetMenu() const { return m_sheetMenu; }

  QLabel* MessageLabel() const { return m_message; }
  QLabel* CoordinateLabel() const { return m_coordinates; }
  CVyQtProgressBar* ProgressBar() const { return m_progress; }

public slots:
  // Shows a scale text in parentheses beside the annotation button, shortened to the label.
  void onUpdateScaleValue(const QString& text);
  void OnSNAPButton(bool bOptionActivated);
  void OnGRIDButton(bool bOptionActivated);
  void OnORTHOButton(bool bOptionActivated);
  void OnPOLARButton(bool bOptionActivated);
  void OnENTSNAPButton(bool bOptionActivated);
  void On3DENTSNAPButton(bool bOptionActivated);
  void OnENTTRACKButton(bool bOptionActivated);
  void OnDYNButton(bool bOptionActivated);
  void OnCYCSELButton(bool bOptionActivated);
  void OnDYNCCSButton(bool bOptionActivated);
  void OnLWTButton(bool bOptionActivated);
  void OnMODELButton(bool bOptionActivated);
  void DisplayContextMenu(const QPoint& position);
  void popupSheetMenu();
  void OnSetCurrentLayout();
  void OnMODELLAYOUTButton(bool bOptionActivated);
  void OnSheetMenuHide();
  void OnAction();
  void popupAnnotationScaleListWidget();
  void OnAnnotationActionClicked(QAction* action);
  void OnAnnotationMenuHide();
  void OnListWidgetItemClicked();
  void OnActionWidgetHoverd(CVyQtWidgetAnnotationScaleList::AnnotationMenuActionType type);

protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QToolButton* addToggle(QHBoxLayout* box, const char* name, const char* text, const char* tooltip,
                         void (CVyStatusBarImpl::*slot)(bool));
  QFrame* addGroup(const QString& layoutName, QHBoxLayout*& box);
  // Checks a button with its signals blocked; a missing button is left alone.
  void reflect(const char* name, bool on);
  void confirm(const char* message, bool on, const char* onText, const char* offText);
  // Runs a menu macro, parsed as a menu item would be.
  static void runMacro(const wchar_t* macro);
  void showMessage(const QString& text);
  int messageRoom() const;
  bool guiOff() const;
  void createAnnotationMenu();

  QLabel* m_message = nullptr;
  QLabel* m_coordinates = nullptr;
  CVyQtProgressBar* m_progress = nullptr;
  QFrame* m_group1 = nullptr;
  QFrame* m_group2 = nullptr;
  QFrame* m_annotationGroup = nullptr;
  QToolButton* m_annotationButton = nullptr;
  QLabel* m_scaleLabel = nullptr;
  QMenu* m_annotationMenu = nullptr;
  QWidgetAction* m_scaleListAction = nullptr;
  QWidget* m_layoutButtons = nullptr;
  QToolButton* m_modelButton = nullptr;
  QToolButton* m_sheetButton = nullptr;
  QMenu* m_sheetMenu = nullptr;
  QVariant m_modelLayoutId;
  QString m_lastScale;
  int m_lastScaleWidth = 0;
  QString m_lastOpened;
  QString m_lastElided;
  CVyString m_statusText;
  bool m_guiOff = false;
  int m_debugMode2 = 0;
};
