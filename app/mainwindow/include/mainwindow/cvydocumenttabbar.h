#pragma once

#include <vector>

#include <QMetaType>
#include <QPointer>
#include <QTabBar>
#include <QWidget>

#include "EdCommandStack.h"
#include "RxEvent.h"
#include "StaticRxObject.h"
#include "cvydocumentmanager.h"
#include "cvystring.h"
#include "mainwindow/cvydocumentlist.h"
#include "mainwindow/cvydrawingpreview.h"

class QMenu;
class QTimer;
class QToolButton;
class OdDbDatabase;

// What a document tab carries: the number of its drawing. Tabs are matched to documents only
// through it; -1 means no document.
struct CVyDocumentTabData
{
  int documentNumber = -1;
};
// Movable: a tab's data then sits inside its QVariant, so reading it allocates nothing.
Q_DECLARE_TYPEINFO(CVyDocumentTabData, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(CVyDocumentTabData)

// One tab per open drawing, in the user's order, labelled with the file name and "*" while the
// drawing holds unsaved changes. Every change of documents goes as a command through the hub;
// the bar never activates, saves or closes a document itself.
class CVyDocumentTabBar : public QTabBar, public CVyLayoutPreviewInterface
{
  Q_OBJECT

public:
  explicit CVyDocumentTabBar(QWidget* parent);
  ~CVyDocumentTabBar() override;

  void AddDocumentTab(CVyDocument* document);
  void RemoveDocumentTab(CVyDocument* document);
  void ActivateDocumentTab(CVyDocument* document);
  int GetDocumentNumberByTabIndex(int index) const;
  int GetTabIndexByDocumentNumber(int number) const;
  // Sends "_SETACTIVEDOCUMENT _NU n"; nothing for a negative number or the active drawing.
  void ActivateDocumentByDocumentNumber(int number);
  // Relabels the document's tab: name, else the file name of its path, with "*" when modified.
  // False for a null document or one without database.
  bool UpdateFilename(CVyDocument* document, const QString& name = QString());
  void UpdateFilenames();
  // The next or previous tab's drawing, cyclically.
  void TraverseDocument(bool forward);
  // The drawing to activate after this one is closed, or null.
  CVyDocument* getNextDocument(CVyDocument* document);
  // The label of the document list's line of a drawing: name, "*" when modified, " ( Read Only )"
  // when read-only.
  static QString DocumentListText(CVyDocument* document);
  // The two halves of that line: the file name, and "*" and " ( Read Only )" as they apply.
  static QString DocumentListName(CVyDocument* document);
  static QString DocumentListSuffix(CVyDocument* document);
  // The full context menu of a tab, as it is offered (for the menu and its tests).
  QMenu* BuildContextMenu(int tabIndex);
  // A folder name of 10 characters or more as its first 6, "~" and its last 2.
  static QString WrapString(const QString& name);
  // The path a tab's tooltip shows: over 100 characters, its middle folder names wrapped.
  static QString ToolTipPath(const QString& path);
  QString ToolTipText() const { return m_toolTipText; }

  // The preview's pick: the drawing switches to the named layout.
  void ActivateLayout(CVyDocument* document, const OdString& layoutName) override;

  // The close buttons and tooltips of the current theme (light below 2, dark from 2).
  static QString StyleSheetString();

  QSize tabSizeHint(int index) const override;
  QSize minimumTabSizeHint(int index) const override;

  // Document manager events.
  void DocumentCreated(CVyDocument* document);
  void DocumentActivated(CVyDocument* document);
  void DocumentDestroyed(CVyDocument* document);
  // Editor events.
  void OnCommandEnded(const OdString& localName);
  void OnSaveComplete(OdDbDatabase* database, const OdString& fileName);

public slots:
  void AddAllDocuments();
  void OnTabChanged(int index);
  void OnTabCloseRequest(int index);
  void OnNewDocument();
  void OnOpenDocument();
  void OnSaveDocument();
  void OnSaveAllDocuments();
  void OnSaveAsDocument();
  // Sends "^C^C_CLOSE" to the drawing; answers the result type (-5002: the user kept it open).
  int CloseDocument(int number);
  void OnCloseDocument();
  void OnCloseAllDocuments();
  void OnCloseOtherDocuments();
  void OnMoveToFirst();
  void OnMoveToLast();
  void OnOpenContainingFolder();
  void CancelRunningCommand();
  // The path of the tab under the cursor, once the mouse has rested on it.
  void showToolTip();

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // Resting on a tab shows its drawing's layouts.
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent*) override {}
  // The theme's style sheet at each show, its frame after each paint and its text colour.
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Tabs coming, going or moving change which tab is whose.
  void tabInserted(int index) override;
  void tabRemoved(int index) override;

private:
  class CommandReactor : public OdEdCommandStackReactor
  {
  public:
    CVyDocumentTabBar* bar = nullptr;
    void commandEnded(OdEdCommand* command, OdEdCommandContext* context) override;
    void commandCancelled(OdEdCommand* command, OdEdCommandContext* context) override;
  };
  class DocumentReactor : public CVyDocumentManagerReactor
  {
  public:
    CVyDocumentTabBar* bar = nullptr;
    void DocumentCreated(CVyDocument* document) override { bar->DocumentCreated(document); }
    void DocumentActivated(CVyDocument* document) override { bar->DocumentActivated(document); }
    void DocumentDestroyed(CVyDocument* document, const CVyString&) override
    {
      bar->DocumentDestroyed(document);
    }
  };
  class SaveReactor : public OdRxEventReactor
  {
  public:
    CVyDocumentTabBar* bar = nullptr;
    void saveComplete(OdDbDatabase* database, const OdString& actualName) override;
  };

  void Update();
  // Relabels the document's tab as UpdateFilename does; true only when its text changed.
  bool RelabelIfChanged(CVyDocument* document);
  // What a relabel of the document's tab starts from; stands: the tab shows the last label made,
  // and path and mark are as they were then.
  struct LabelCheck
  {
    int index = -1;
    bool sameTab = false;
    bool modified = false;
    const CVyString* path = nullptr;
    CVyString converted;
    QString shown;
    bool stands = false;
  };
  // False: the document has no drawing or no tab, and nothing is to be relabelled.
  bool CheckLabel(CVyDocument* document, LabelCheck& check);
  // The label made from the check; true only when the tab's text changed.
  bool Relabel(CVyDocument* document, const LabelCheck& check);
  void SendMacro(const wchar_t* macro, CVyDocument* document = nullptr);
  CVyDocument* DocumentOfTab(int index) const;
  CVyDrawingPreview* Preview();

  QMenu* m_contextMenu = nullptr;
  int m_contextTab = -1;
  int m_hoveredTab = -1;
  OdStaticRxObject<DocumentReactor> m_documentReactor;
  OdStaticRxObject<CommandReactor> m_commandReactor;
  OdStaticRxObject<SaveReactor> m_saveReactor;
  bool m_reactorsAdded = false;
  // hover tooltip: no tooltip while a press that switched drawings is held.
  bool m_pressed = false;
  QTimer* m_toolTipTimer = nullptr;
  QString m_toolTipText;
  // The last label made after a command, from the display path and the modified mark.
  struct LastLabel
  {
    bool valid = false;
    bool modified = false;
    CVyString path;
    QString text;
    // Whose tab it was and where, while m_tabsChanged stays as it was then.
    int documentNumber = -1;
    int index = -1;
    unsigned tabsChanged = 0;
  } m_lastLabel;
  unsigned m_tabsChanged = 0;
};

// How the drawing strip lays out: how many tabs fit and whether the arrows and the list button
// show.
struct CVyDrawingTabLayout
{
  int visible = 0;
  int used = 0;
  bool scroll = false;
  int barWidth = 0;
  int newButtonX = 1;
};

// The strip of drawing tabs above the workspace: the tab bar with as many tabs as fit, two
// arrows and a list of all drawings while some tabs are hidden, and a new-drawing button.
class CVyDrawingTabCtrl : public QWidget
{
  Q_OBJECT

public:
  explicit CVyDrawingTabCtrl(QWidget* parent);

  CVyDocumentTabBar* GetTabBar() const { return m_tabBar; }
  QToolButton* GetListButton() const { return m_listButton; }
  QToolButton* GetLeftArrow() const { return m_leftArrow; }
  QToolButton* GetRightArrow() const { return m_rightArrow; }
  QToolButton* GetNewButton() const { return m_newButton; }
  void TraverseDocument(bool forward);
  // Lays the strip out over its own width.
  void Update();
  // The layout of tabs of these widths (the current one first) over a strip W wide and H high.
  static CVyDrawingTabLayout Layout(int W, int H, int listButtonWidth, int newButtonWidth,
                                    const std::vector<int>& widths, int current);
  // The list of every drawing, built afresh inside the list button's menu: each line the file name
  // elided in the middle and its marks, the tick on the active drawing's line.
  CVyDocumentList* BuildDocumentList();
  CVyDocumentListMenu* GetDocumentListMenu() const { return m_listMenu; }
  QListWidgetItem* GetActiveListEntry() const { return m_activeEntry; }

public slots:
  // Opens the list, or closes it when it is open.
  void ShowDocumentList();
  void OnNewDocumentTab();
  // Resting on a line shows that drawing's layouts to the left of the list.
  void OnExpansionMenuHovered(QListWidgetItem* item);
  void OnExpansionMenuTriggered(QListWidgetItem* item);
  void OnExpansionBtnMenuLeave();
  // The buttons' images for the current theme, inverted in the dark one.
  void UpdateStyle();
  // Registers the images of the tabs and the strip (once); before the first is read.
  static void LoadImages();

protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  CVyDocumentTabBar* m_tabBar = nullptr;
  QToolButton* m_newButton = nullptr;
  QToolButton* m_leftArrow = nullptr;
  QToolButton* m_rightArrow = nullptr;
  QToolButton* m_listButton = nullptr;
  CVyDocumentListMenu* m_listMenu = nullptr;
  QPointer<CVyDocumentList> m_documentList;
  QListWidgetItem* m_activeEntry = nullptr;
  bool m_listShown = false;
  bool m_inUpdate = false;
};
