#pragma once

#include "VyCustBlockDialogUndo.h"
#include "Custblocks/Database/VyCustBlockVisibilityParameter.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"
#include "Custblocks/Database/custblocks_export.h"
#include "cvydialog.h"

#include <QPoint>
#include <QSize>

class CVyDocument;
class CVyQtDialogButtonBox;
class CVyQtTitleLabel;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QSpacerItem;
class QVBoxLayout;

// The form of the "Visibility States" dialog.
class CUSTBLOCKS_EXPORT Ui_CVyDlgVisibilityStates
{
public:
  QVBoxLayout* verticalLayout = nullptr;
  QLabel* label = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  QListWidget* listWidget = nullptr;
  QVBoxLayout* verticalLayout_3 = nullptr;
  QPushButton* pbActivate = nullptr;
  QPushButton* pbNew = nullptr;
  QPushButton* pbRename = nullptr;
  QPushButton* pbDelete = nullptr;
  QPushButton* pbMoveUp = nullptr;
  QPushButton* pbMoveDown = nullptr;
  QSpacerItem* verticalSpacer = nullptr;
  CVyQtDialogButtonBox* buttonBox = nullptr;

  void setupUi(CVyDialog* dialog);
  void retranslateUi(CVyDialog* dialog);
};

// "Visibility States": the visibility states of the edited block's visibility parameter, to
// activate for the block editor, create, rename in place, delete and reorder (by buttons or by
// dragging). Every change goes to the parameter at once; Cancel takes all of them back (by undo,
// or from a copy of the graph when the drawing records no undo). The dialog keeps only ids: every
// operation opens the graph afresh, and one that no longer finds the parameter changes nothing.
class CUSTBLOCKS_EXPORT CVyDlgVisibilityStates : public CVyDialog, public Ui_CVyDlgVisibilityStates
{
  Q_OBJECT

public:
  CVyDlgVisibilityStates(CVyDocument* document, QWidget* parent);
  ~CVyDlgVisibilityStates() override;

  // False when the block has no visibility parameter; the dialog is then not run.
  bool IsValid() const { return !m_graphId.isNull(); }
  int GetHelpId() const override { return 1371; }

public slots:
  void reject() override;
  void OnDoubleClick(QListWidgetItem* item);
  void OnActivate();
  void OnSelectionChanged();
  void OnDelete();
  void OnNew();
  void OnRename(QListWidgetItem* item);
  void OnRenameClicked();
  void OnMoved();
  void OnMoveUp();
  void OnMoveDown();
  void UpdateStates();

protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

private:
  // The graph and its visibility parameter in the mode asked; both null when either is gone.
  CVyCustBlockVisibilityParameterPtr GetParameter(OdDb::OpenMode mode, CVyDbCustBlockGraphPtr& graph) const;
  QList<int> SelectedRows() const;
  void MoveRow(int from, int to);
  void Warn(const QString& text);

  CVyDocument* m_document = nullptr;
  int m_nodeId = 0;
  OdDbObjectId m_graphId;
  bool m_updating = false;
  CVyCustBlockDialogUndo m_undo;

  static QSize s_DialogSize;
  static QPoint s_DialogPosition;
};

// The form of the "New Visibility State" dialog.
class CUSTBLOCKS_EXPORT Ui_CVyDlgVisibilityStateNew
{
public:
  QGridLayout* gridLayout = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  QLabel* label = nullptr;
  QLineEdit* lineEdit = nullptr;
  QVBoxLayout* verticalLayout = nullptr;
  CVyQtTitleLabel* label_2 = nullptr;
  QFrame* line = nullptr;
  QRadioButton* radioButtonHide = nullptr;
  QRadioButton* radioButtonShow = nullptr;
  QRadioButton* radioButtonActive = nullptr;
  QSpacerItem* verticalSpacer = nullptr;
  CVyQtDialogButtonBox* buttonBox = nullptr;

  void setupUi(CVyDialog* dialog);
  void retranslateUi(CVyDialog* dialog);
};

// "New Visibility State": the name of a new state, proposed by the parameter, and whether it
// hides every entity, none, or what the active state hides. OK refuses an empty name and a name
// that a state has already (letter case ignored) with a warning, and stays open.
class CUSTBLOCKS_EXPORT CVyDlgVisibilityStateNew : public CVyDialog, public Ui_CVyDlgVisibilityStateNew
{
  Q_OBJECT

public:
  enum Option
  {
    kHideAll = 0,
    kShowAll = 1,
    kUseActive = 2
  };

  CVyDlgVisibilityStateNew(const CVyCustBlockVisibilityParameterPtr& parameter, QWidget* parent);
  ~CVyDlgVisibilityStateNew() override;

  QString GetName() const;
  int GetOption() const;
  int GetHelpId() const override { return 1371; }

public slots:
  void accept() override;
  void reject() override;

protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

private:
  CVyCustBlockVisibilityParameterPtr m_parameter;

  static QSize s_DialogSize;
  static QPoint s_DialogPosition;
};
