#pragma once

#include "VyCustBlockDialogUndo.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"
#include "Custblocks/Database/custblocks_export.h"
#include "cvydialog.h"

#include <QPoint>
#include <QSize>

class CVyDocument;
class CVyQtDialogButtonBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

// The form of the "Base Point Cycling" dialog.
class CUSTBLOCKS_EXPORT Ui_CVyDlgCycleOrder
{
public:
  QVBoxLayout* verticalLayout = nullptr;
  QLabel* label = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  QListWidget* listWidget = nullptr;
  QVBoxLayout* verticalLayout_3 = nullptr;
  QPushButton* pbActivate = nullptr;
  QPushButton* pbMoveUp = nullptr;
  QPushButton* pbMoveDown = nullptr;
  QSpacerItem* verticalSpacer = nullptr;
  CVyQtDialogButtonBox* buttonBox = nullptr;

  void setupUi(CVyDialog* dialog);
  void retranslateUi(CVyDialog* dialog);
};

// "Base Point Cycling": the grips of the block being edited in their insertion-point cycling
// order, each switched on or off for cycling, reordered by buttons or by dragging. Every change
// is written into the active graph at once and marks the edited block modified; Cancel takes all
// of them back (by undo, or from a copy of the graph when the drawing records no undo). Without
// an active graph the list stays empty and only OK, Cancel and Help work.
class CUSTBLOCKS_EXPORT CVyDlgCycleOrder : public CVyDialog, public Ui_CVyDlgCycleOrder
{
  Q_OBJECT

public:
  CVyDlgCycleOrder(CVyDocument* document, QWidget* parent);
  ~CVyDlgCycleOrder() override;

  bool IsValid() const;
  int GetHelpId() const override { return 1376; }
  // A grip row's text: its parameter's value set names (or the parameter's name), " - ", and
  // "Base Point" for a grip on the parameter's point 0, else "Endpoint".
  static QString GripText(const CVyDbCustBlockGraph* graph, int gripId);

public slots:
  void reject() override;
  void UpdateStates();
  void OnSelectionChanged();
  void OnActivate();
  void OnMoveUp();
  void OnMoveDown();
  void OnMoved();
  void SetBlockModified();

protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

private:
  QList<int> SelectedRows() const;
  void MoveRow(int from, int to);

  CVyDocument* m_document = nullptr;
  CVyCustBlockDialogUndo m_undo;

  static QSize s_DialogSize;
  static QPoint s_DialogPosition;
};
