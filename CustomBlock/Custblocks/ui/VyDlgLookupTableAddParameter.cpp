/*
 * Lists the properties of other parameters in a lookup parameter's graph and hands back the ones
 * the user selects as (element id, value index) pairs. The constructor builds the form, connects
 * its signals and fills the list, and switching the property type fills it again. Each row carries
 * its pair as item data, which accept copies into m_selected for the caller to read through
 * GetSelectedParameters. The lookup parameter is only queried here, so adding the chosen
 * properties to it is left to the caller.
 */
#include "VyDlgLookupTableAddParameter.h"
#include "VyCustBlockDialogSupport.h"

#include "Custblocks/Database/VyCustBlockAlignmentParameter.h"
#include "Custblocks/Database/VyCustBlockBasePointParameter.h"
#include "Custblocks/Database/VyCustBlockFlipParameter.h"
#include "Custblocks/Database/VyCustBlockLinearParameter.h"
#include "Custblocks/Database/VyCustBlockParameterValueInfo.h"
#include "Custblocks/Database/VyCustBlockPointParameter.h"
#include "Custblocks/Database/VyCustBlockPolarParameter.h"
#include "Custblocks/Database/VyCustBlockRotationParameter.h"
#include "Custblocks/Database/VyCustBlockVisibilityParameter.h"
#include "Custblocks/Database/VyCustBlockXYParameter.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"

#include "cvyqtdialogbuttonbox.h"
#include "cvyqttitlelabel.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

// Shared by all instances for the life of the process: resizeEvent writes them and the constructor
// passes them to VyCustBlockRestorePlace. Until a first resize event the size is Qt's invalid
// default of -1 by -1.
QSize CVyDlgLookupTableAddParameter::s_DialogSize;
QPoint CVyDlgLookupTableAddParameter::s_DialogPosition;

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyDlgLookupTableAddParameter", text); }
QString qtText(const OdString& text) { return QString::fromStdWString(text.c_str()); }
} // namespace

// Every widget is a child of the dialog, so Qt deletes them with it and the form's plain pointers
// must not be used after that.
void Ui_CVyDlgLookupTableAddParameter::setupUi(QDialog* dialog)
{
  dialog->setObjectName(QStringLiteral("CVyDlgLookupTableAddParameter"));
  dialog->resize(300, 335);
  dialog->setMinimumSize(350, 250);
  verticalLayout_2 = new QVBoxLayout(dialog);
  verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
  label = new QLabel(dialog);
  label->setObjectName(QStringLiteral("label"));
  verticalLayout_2->addWidget(label);
  tableWidget = new QTableWidget(dialog);
  tableWidget->setObjectName(QStringLiteral("tableWidget"));
  tableWidget->setColumnCount(2);
  verticalLayout_2->addWidget(tableWidget);
  verticalLayout = new QVBoxLayout();
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  label_2 = new CVyQtTitleLabel(dialog);
  label_2->setObjectName(QStringLiteral("label_2"));
  verticalLayout->addWidget(label_2);
  line = new QFrame(dialog);
  line->setObjectName(QStringLiteral("line"));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  verticalLayout->addWidget(line);
  radioButtonHide = new QRadioButton(dialog);
  radioButtonHide->setObjectName(QStringLiteral("radioButtonHide"));
  // Checked before the constructor connects the toggled signals, so this does not trigger a fill.
  // Both radio buttons share the dialog as parent, which makes them exclude each other.
  radioButtonHide->setChecked(true);
  verticalLayout->addWidget(radioButtonHide);
  radioButtonShow = new QRadioButton(dialog);
  radioButtonShow->setObjectName(QStringLiteral("radioButtonShow"));
  verticalLayout->addWidget(radioButtonShow);
  verticalLayout_2->addLayout(verticalLayout);
  verticalLayout_2->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
  buttonBox = VyCustBlockButtonBox(dialog);
  if (QPushButton* ok = buttonBox->button(QDialogButtonBox::Ok)) {
    ok->setAutoDefault(true);
    ok->setDefault(true);
  }
  verticalLayout_2->addWidget(buttonBox);
  // The texts must be in place before the layout is measured below, since empty labels and buttons
  // would give too small a minimum.
  retranslateUi(dialog);
  // Never smaller than the buttons' texts need.
  dialog->setMinimumSize(dialog->minimumSize().expandedTo(verticalLayout_2->minimumSize()));
  // Raises the size to the minimum in each direction separately. If the layout needs 420 by 280, a
  // dialog of 350 by 335 becomes 420 by 335.
  dialog->resize(dialog->size().expandedTo(dialog->minimumSize()));
}

void Ui_CVyDlgLookupTableAddParameter::retranslateUi(QDialog* dialog)
{
  dialog->setWindowTitle(tr("Add Element Properties"));
  label->setText(tr("Parameter properties:"));
  label_2->setText(tr("Property type:"));
  radioButtonHide->setText(tr("Add &input properties"));
  radioButtonShow->setText(tr("Add &table properties"));
}

CVyDlgLookupTableAddParameter::CVyDlgLookupTableAddParameter(const CVyCustBlockLookupParameterPtr& parameter,
                                                             QWidget* parent)
  : CVyDialog(parent, false, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
    m_parameter(parameter)
{
  m_ui.setupUi(this);
  // Runs after setupUi because the resize calls there would replace a size set earlier.
  VyCustBlockRestorePlace(this, s_DialogSize, s_DialogPosition);
  m_ui.tableWidget->horizontalHeader()->setHighlightSections(false);
  connect(m_ui.buttonBox, &QDialogButtonBox::accepted, this, &CVyDlgLookupTableAddParameter::accept);
  connect(m_ui.buttonBox, &QDialogButtonBox::rejected, this, &CVyDlgLookupTableAddParameter::reject);
  connect(m_ui.buttonBox, &QDialogButtonBox::helpRequested, this, &CVyDialog::Help);
  connect(m_ui.tableWidget, &QTableWidget::itemDoubleClicked, this,
          &CVyDlgLookupTableAddParameter::OnDoubleClick);
  connect(m_ui.tableWidget, &QTableWidget::itemSelectionChanged, this,
          &CVyDlgLookupTableAddParameter::OnSelectionChanged);
  // One switch toggles both buttons, so the list is filled twice. FillTable starts from an empty
  // list, so the second run gives the same rows.
  connect(m_ui.radioButtonHide, &QRadioButton::toggled, this, &CVyDlgLookupTableAddParameter::OnModeChanged);
  connect(m_ui.radioButtonShow, &QRadioButton::toggled, this, &CVyDlgLookupTableAddParameter::OnModeChanged);
  FillTable();
}

CVyDlgLookupTableAddParameter::~CVyDlgLookupTableAddParameter() { m_parameter.release(); }

int CVyDlgLookupTableAddParameter::GetHelpId() const { return 1365; }

// The reference points into the dialog and is valid only while the dialog lives. The list is empty
// until accept has run.
const std::vector<std::pair<OdUInt32, OdUInt32>>& CVyDlgLookupTableAddParameter::GetSelectedParameters() const
{
  return m_selected;
}

QTableWidget* CVyDlgLookupTableAddParameter::Table() const { return m_ui.tableWidget; }

// Compares the exact runtime class, so an object of a class derived from a listed one does not
// match its entry. Null and unlisted classes both give "Undefined".
QString CVyDlgLookupTableAddParameter::KindName(const CVyCustBlockParameter* parameter)
{
  static const struct
  {
    OdRxClass* (*desc)();
    const char* name;
  } kinds[] = {
    {&CVyCustBlockPointParameter::desc, "Point"},
    {&CVyCustBlockLinearParameter::desc, "Linear"},
    {&CVyCustBlockRotationParameter::desc, "Rotation"},
    {&CVyCustBlockPolarParameter::desc, "Polar"},
    {&CVyCustBlockXYParameter::desc, "XY"},
    {&CVyCustBlockFlipParameter::desc, "Mirror"},
    {&CVyCustBlockVisibilityParameter::desc, "Visibility"},
    {&CVyCustBlockLookupParameter::desc, "Table"},
    {&CVyCustBlockBasePointParameter::desc, "Base Point"},
    {&CVyCustBlockAlignmentParameter::desc, "Alignment"},
  };
  if (parameter)
    for (const auto& kind : kinds)
      if (parameter->isA() == kind.desc())
        return QCoreApplication::translate("custblock_element", kind.name);
  return QCoreApplication::translate("custblock_element", "Undefined");
}

void CVyDlgLookupTableAddParameter::FillTable()
{
  QTableWidget* list = m_ui.tableWidget;
  // Clearing also removes the header texts but keeps the row count, so the rows are dropped
  // separately and the labels are set again below.
  list->clear();
  list->setRowCount(0);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setColumnCount(2);
  list->setHorizontalHeaderLabels({tr("Name"), tr("Type")});
  list->horizontalHeader()->setVisible(true);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Without a parameter or a graph the list stays empty, and OK ends up disabled.
  CVyDbCustBlockGraphPtr graph =
    m_parameter.isNull() ? CVyDbCustBlockGraphPtr() : m_parameter->GetBlockGraph();
  if (!graph.isNull()) {
    const bool tables = m_ui.radioButtonShow->isChecked();
    CVyIntArray ids = graph->GetAllNodeIds();
    // Rows follow ascending element ids, whatever order the graph returns them in.
    std::sort(ids.begin(), ids.end());
    const int self = m_parameter->GetElementId();
    for (int id : ids) {
      if (id == self)
        continue;
      CVyCustBlockParameterPtr parameter = CVyCustBlockParameter::cast(graph->GetNode(id).get());
      if (parameter.isNull())
        continue;
      CVyCustBlockLookupParameterPtr other = CVyCustBlockLookupParameter::cast(parameter.get());
      // Keeps only the kind that the radio buttons ask for. With table properties chosen, a linear
      // parameter gives true != false and is skipped, while a lookup parameter gives true != true
      // and stays.
      if (tables != !other.isNull())
        continue;
      // A parameter can give several rows, one for each value set that passes the tests below, and
      // i is the index handed back to the caller.
      for (unsigned i = 0; i < parameter->GetValueInfoCount(); ++i) {
        const CVyCustBlockParameterValueInfo* info = parameter->GetValueInfo(i);
        if (!info || info->IsParent() || m_parameter->HasParameterId(id, int(i)))
          continue;
        // Two tables never read each other.
        if (!other.isNull() && other->HasParameterId(self, -1))
          continue;
        const int row = list->rowCount();
        list->insertRow(row);
        auto* name = new QTableWidgetItem(qtText(info->GetName()));
        // Both numbers must be stored as unsigned int, because accept checks for exactly that type
        // and ignores a row holding anything else. Only the name cell carries the pair.
        name->setData(Qt::UserRole, QVariantList{QVariant(uint(id)), QVariant(uint(i))});
        list->setItem(row, 0, name);
        list->setItem(row, 1, new QTableWidgetItem(KindName(parameter.get())));
      }
    }
  }
  list->horizontalHeader()->setStretchLastSection(true);
  // Called directly so that OK matches the new list even if refilling raised no selection signal.
  OnSelectionChanged();
}

void CVyDlgLookupTableAddParameter::OnModeChanged() { FillTable(); }

void CVyDlgLookupTableAddParameter::OnSelectionChanged()
{
  if (QPushButton* ok = m_ui.buttonBox->button(QDialogButtonBox::Ok))
    ok->setEnabled(!m_ui.tableWidget->selectedItems().isEmpty());
}

void CVyDlgLookupTableAddParameter::OnDoubleClick()
{
  if (!m_ui.tableWidget->selectedItems().isEmpty())
    accept();
}

// Qt returns both cells of a selected row, but the type cell has no pair and is skipped. One
// selected row for element 7, value 1 thus gives two cells and the single entry (7, 1). Clearing
// first keeps a repeated accept from adding to earlier results.
void CVyDlgLookupTableAddParameter::accept()
{
  m_selected.clear();
  for (const QTableWidgetItem* cell : m_ui.tableWidget->selectedItems()) {
    const QVariantList pair = cell->data(Qt::UserRole).toList();
    if (pair.size() != 2 || !pair[0].isValid() || !pair[1].isValid() ||
        pair[0].userType() != QMetaType::UInt || pair[1].userType() != QMetaType::UInt)
      continue;
    m_selected.emplace_back(pair[0].toUInt(), pair[1].toUInt());
  }
  CVyDialog::accept();
}

// Empties the result so that a caller reading it after a cancel finds nothing, even if the dialog
// was accepted before.
void CVyDlgLookupTableAddParameter::reject()
{
  m_selected.clear();
  CVyDialog::reject();
}

void CVyDlgLookupTableAddParameter::resizeEvent(QResizeEvent* event)
{
  CVyDialog::resizeEvent(event);
  s_DialogPosition = pos();
  s_DialogSize = size();
}
