#include "VyDlgCycleOrder.h"

#include "VyCustBlockDialogSupport.h"
#include "Custblocks/Database/VyCustBlockGrip.h"
#include "Custblocks/Database/VyCustBlockParameter.h"
#include "Custblocks/Database/VyCustBlockParameterValueInfo.h"
#include "Custblocks/Database/VyCustBlockUtilsImpl.h"

#include "DbBlockTableRecord.h"
#include "OdError.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyqtdialogbuttonbox.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace
{
const int kIconSize = 32;
const int kGripRole = Qt::UserRole;

QString tr(const char* text) { return QCoreApplication::translate("CVyDlgCycleOrder", text); }
QString qText(const OdString& text) { return QString::fromWCharArray(text.c_str()); }

QIcon onIcon() { return VyCustBlockMarkIcon(QStringLiteral(":/images/shared/ok.png")); }
} // namespace

QSize CVyDlgCycleOrder::s_DialogSize;
QPoint CVyDlgCycleOrder::s_DialogPosition;

void Ui_CVyDlgCycleOrder::setupUi(CVyDialog* dialog)
{
  VyCustBlockListFormHead(dialog, "CVyDlgCycleOrder", verticalLayout, label);
  horizontalLayout = new QHBoxLayout();
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  listWidget = new QListWidget(dialog);
  listWidget->setObjectName(QStringLiteral("listWidget"));
  horizontalLayout->addWidget(listWidget);
  verticalLayout_3 = new QVBoxLayout();
  verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
  pbActivate = VyCustBlockIconButton(dialog, "pbActivate", ":/images/shared/ok.png");
  pbMoveUp = VyCustBlockIconButton(dialog, "pbMoveUp", ":/images/shared/moveup.png");
  pbMoveDown = VyCustBlockIconButton(dialog, "pbMoveDown", ":/images/shared/movedown.png");
  for (QPushButton* pb : {pbActivate, pbMoveUp, pbMoveDown})
    verticalLayout_3->addWidget(pb);
  VyCustBlockListFormFoot(dialog, verticalLayout, horizontalLayout, verticalLayout_3, verticalSpacer, buttonBox);
  retranslateUi(dialog);
}

void Ui_CVyDlgCycleOrder::retranslateUi(CVyDialog* dialog)
{
  dialog->setWindowTitle(tr("Base Point Cycling"));
  label->setText(tr("Grip cycling list"));
  pbActivate->setText(tr("&Cycling"));
  pbActivate->setToolTip(tr("Turn cycling on or off for the selected grips"));
  pbMoveUp->setText(tr("Move &Up"));
  pbMoveUp->setToolTip(tr("Moves the selected grip up in the cycling order"));
  pbMoveDown->setText(tr("Move &Down"));
  // "MMoves" as the translations know it.
  pbMoveDown->setToolTip(tr("MMoves the selected grip down in the cycling order"));
}

CVyDlgCycleOrder::CVyDlgCycleOrder(CVyDocument* document, QWidget* parent)
  : CVyDialog(parent, false,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
    m_document(document)
{
  setupUi(this);
  VyCustBlockRestorePlace(this, s_DialogSize, s_DialogPosition);
  {
    CVyDbCustBlockGraphPtr graph = VyCustBlockEditedGraph(m_document, OdDb::kForRead);
    CVyDatabase* db = m_document ? m_document->GetVyDatabase() : nullptr;
    if (db)
      m_undo.Begin(db, graph.isNull() ? OdDbObjectId() : graph->objectId());
  }
  listWidget->setDragDropMode(QAbstractItemView::InternalMove);
  listWidget->setDragEnabled(true);
  listWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
  listWidget->setIconSize(QSize(kIconSize, kIconSize));
  connect(listWidget, &QListWidget::itemSelectionChanged, this, &CVyDlgCycleOrder::OnSelectionChanged);
  connect(listWidget, &QListWidget::itemDoubleClicked, this, &CVyDlgCycleOrder::OnActivate);
  connect(pbActivate, &QPushButton::clicked, this, &CVyDlgCycleOrder::OnActivate);
  connect(pbMoveUp, &QPushButton::clicked, this, &CVyDlgCycleOrder::OnMoveUp);
  connect(pbMoveDown, &QPushButton::clicked, this, &CVyDlgCycleOrder::OnMoveDown);
  connect(listWidget, &QListView::indexesMoved, this, &CVyDlgCycleOrder::OnMoved);
  connect(listWidget->model(), &QAbstractItemModel::rowsMoved, this, &CVyDlgCycleOrder::OnMoved);
  connect(buttonBox, &QDialogButtonBox::accepted, this, &CVyDlgCycleOrder::accept);
  connect(buttonBox, &QDialogButtonBox::rejected, this, &CVyDlgCycleOrder::reject);
  connect(buttonBox, &QDialogButtonBox::helpRequested, this, &CVyDialog::Help);
  if (QPushButton* ok = buttonBox->button(QDialogButtonBox::Ok))
    ok->setAutoDefault(true);
  UpdateStates();
}

CVyDlgCycleOrder::~CVyDlgCycleOrder() = default;

bool CVyDlgCycleOrder::IsValid() const
{
  return !VyCustBlockEditedGraph(m_document, OdDb::kForRead).isNull();
}

QString CVyDlgCycleOrder::GripText(const CVyDbCustBlockGraph* graph, int gripId)
{
  CVyCustBlockGripPtr grip = CVyCustBlockGrip::cast(graph->GetNode(gripId).get());
  if (grip.isNull())
    return QString();
  unsigned pointIndex = 0;
  const int parameterId = grip->GetParameter(&pointIndex);
  const QString where = pointIndex == 0 ? tr("Base Point") : tr("Endpoint");
  CVyCustBlockParameterPtr parameter = CVyCustBlockParameter::cast(graph->GetNode(parameterId).get());
  if (parameter.isNull())
    return where;
  QStringList names;
  for (unsigned i = 0; i < parameter->GetValueInfoCount(); ++i) {
    const CVyCustBlockParameterValueInfo* info = parameter->GetValueInfo(i);
    if (!info || info->IsChild())
      continue;
    const QString name = qText(info->GetName());
    if (!name.isEmpty())
      names << name;
  }
  QString owner = names.join(QLatin1Char('/'));
  if (owner.isEmpty())
    owner = qText(parameter->GetName());
  return owner.isEmpty() ? where : owner + QStringLiteral(" - ") + where;
}

void CVyDlgCycleOrder::UpdateStates()
{
  listWidget->clear();
  if (CVyDbCustBlockGraphPtr graph = VyCustBlockEditedGraph(m_document, OdDb::kForRead)) {
    const QIcon on = onIcon();
    const QIcon off = VyCustBlockBlankIcon();
    for (int id : graph->GetCyclingOrder(false)) {
      CVyCustBlockGripPtr grip = CVyCustBlockGrip::cast(graph->GetNode(id).get());
      const bool cycling = !grip.isNull() && grip->IsInsertionPointCyclingEnabled();
      QListWidgetItem* item = new QListWidgetItem(cycling ? on : off, GripText(graph, id));
      item->setData(kGripRole, static_cast<unsigned>(id));
      listWidget->addItem(item);
    }
  }
  OnSelectionChanged();
}

QList<int> CVyDlgCycleOrder::SelectedRows() const
{
  QList<int> rows;
  for (QListWidgetItem* item : listWidget->selectedItems())
    rows << listWidget->row(item);
  return rows;
}

void CVyDlgCycleOrder::OnSelectionChanged()
{
  const QList<int> rows = SelectedRows();
  const bool one = rows.size() == 1;
  pbActivate->setEnabled(!rows.isEmpty());
  pbMoveUp->setEnabled(one && rows.first() > 0);
  pbMoveDown->setEnabled(one && rows.first() < listWidget->count() - 1);
}

void CVyDlgCycleOrder::OnActivate()
{
  const QList<int> rows = SelectedRows();
  if (rows.isEmpty())
    return;
  CVyDbCustBlockGraphPtr graph = VyCustBlockEditedGraph(m_document, OdDb::kForWrite);
  if (graph.isNull())
    return;
  const CVyIntArray order = graph->GetCyclingOrder(false);
  auto gripAt = [&](int row) {
    return row >= 0 && row < static_cast<int>(order.size())
             ? CVyCustBlockGrip::cast(graph->GetNode(order[row]).get())
             : CVyCustBlockGripPtr();
  };
  bool allOn = true;
  for (int row : rows) {
    CVyCustBlockGripPtr grip = gripAt(row);
    allOn = allOn && !grip.isNull() && grip->IsInsertionPointCyclingEnabled();
  }
  const bool enable = !allOn;
  const QIcon icon = enable ? onIcon() : VyCustBlockBlankIcon();
  for (int row : rows) {
    if (CVyCustBlockGripPtr grip = gripAt(row))
      grip->SetInsertionPointCyclingEnabled(enable);
    listWidget->item(row)->setIcon(icon);
  }
  m_undo.NoteChange();
  graph.release();
  SetBlockModified();
  OnSelectionChanged();
  listWidget->setFocus();
}

void CVyDlgCycleOrder::MoveRow(int from, int to)
{
  QListWidgetItem* item = listWidget->takeItem(from);
  listWidget->insertItem(to, item);
  if (CVyDbCustBlockGraphPtr graph = VyCustBlockEditedGraph(m_document, OdDb::kForWrite)) {
    graph->MoveCyclingOrder(static_cast<unsigned>(from), static_cast<unsigned>(to));
    m_undo.NoteChange();
    graph.release();
    SetBlockModified();
  }
  listWidget->clearSelection();
  item->setSelected(true);
  listWidget->setCurrentItem(item);
  OnSelectionChanged();
  listWidget->setFocus();
}

void CVyDlgCycleOrder::OnMoveUp()
{
  const QList<int> rows = SelectedRows();
  if (!rows.isEmpty() && rows.first() > 0)
    MoveRow(rows.first(), rows.first() - 1);
}

void CVyDlgCycleOrder::OnMoveDown()
{
  const QList<int> rows = SelectedRows();
  if (!rows.isEmpty() && rows.first() < listWidget->count() - 1)
    MoveRow(rows.first(), rows.first() + 1);
}

void CVyDlgCycleOrder::OnMoved()
{
  CVyDbCustBlockGraphPtr graph = VyCustBlockEditedGraph(m_document, OdDb::kForWrite);
  if (graph.isNull())
    return;
  const CVyIntArray order = graph->GetCyclingOrder(false);
  struct Move
  {
    int from;
    int to;
  };
  std::vector<Move> moves;
  for (int from = 0; from < static_cast<int>(order.size()); ++from)
    for (int row = 0; row < listWidget->count(); ++row)
      if (listWidget->item(row)->data(kGripRole).toUInt() == static_cast<unsigned>(order[from]))
        moves.push_back({from, row});
  std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.to < b.to; });
  bool moved = false;
  for (size_t k = 0; k < moves.size(); ++k) {
    const Move m = moves[k];
    if (m.from == m.to)
      continue;
    graph->MoveCyclingOrder(static_cast<unsigned>(m.from), static_cast<unsigned>(m.to));
    moved = true;
    for (Move& other : moves)
      if (other.from >= m.to && other.from < m.from)
        ++other.from;
  }
  graph.release();
  if (moved) {
    m_undo.NoteChange();
    SetBlockModified();
  }
  OnSelectionChanged();
}

void CVyDlgCycleOrder::SetBlockModified()
{
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  if (!service || !m_document)
    return;
  try {
    OdDbObjectPtr block = service->GetCurrentBlockId(m_document).openObject(OdDb::kForWrite);
    if (!block.isNull())
      block->assertWriteEnabled();
  } catch (const OdError&) {
    // No block being edited: the graph holds the change already.
  }
}

void CVyDlgCycleOrder::reject()
{
  m_undo.Revert();
  CVyDialog::reject();
}

void CVyDlgCycleOrder::resizeEvent(QResizeEvent* event)
{
  CVyDialog::resizeEvent(event);
  s_DialogSize = size();
  s_DialogPosition = pos();
}

void CVyDlgCycleOrder::moveEvent(QMoveEvent* event)
{
  CVyDialog::moveEvent(event);
  s_DialogPosition = pos();
}
