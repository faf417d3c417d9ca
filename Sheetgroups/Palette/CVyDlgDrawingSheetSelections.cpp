/*
 * Creates, renames and deletes the named sheet selection sets of a sheet set database. Both
 * dialogs reach the sets through selSetsOf and check names with refusal, so a new name and a
 * changed one obey the same rules. The new dialog writes nothing until OK, then makes the set and
 * adds the caller's items to it. The manage dialog applies each rename and confirmed deletion at
 * once, so closing it undoes nothing. Its rows carry the set's handle, from which setOf finds the
 * object again each time.
 */
#include "Sheetgroups/Palette/CVyDlgDrawingSheetSelections.h"

#include <algorithm>
#include <utility>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "Sheetgroups/Palette/CVyUISheetGroupTreeModel.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvyqtdialogbuttonbox.h"
#include "cvysystemservices.h"

namespace
{
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }

// The four translation helpers differ only in context. Qt looks a text up under its exact context,
// so a text moved from one helper to another can lose its translation.
QString trNewForm(const char* text)
{
  return QCoreApplication::translate("VyDlgNewDrawingSheetSelection", text);
}
QString trNew(const char* text)
{
  return QCoreApplication::translate("CVyDlgNewDrawingSheetSelection", text);
}
QString trManageForm(const char* text)
{
  return QCoreApplication::translate("VyDlgManageDrawingSheetSelection", text);
}
QString trManage(const char* text)
{
  return QCoreApplication::translate("CVyDlgManageDrawingSheetSelection", text);
}

constexpr Qt::WindowFlags kFlags = Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The ESheetSetManagerIcons values of the rename and delete buttons.
constexpr int kRenameIcon = 46;
constexpr int kDeleteIcon = 45;

QWidget* mainWindow() { return CSheetgroupsHelper::mainWindow(); }

void inform(const QString& text)
{
  CVyMessageBox::information(mainWindow(), QString(), text, QMessageBox::Ok);
}

// Null when there is no database, no sheet set or no selection sets; callers test the one result.
dst::OdSmSheetSelSetsPtr selSetsOf(const dst::OdSmDatabase* db)
{
  dst::OdSmSheetSetPtr sheetSet = db ? db->getSheetSet() : dst::OdSmSheetSetPtr();
  return sheetSet.isNull() ? dst::OdSmSheetSelSetsPtr() : sheetSet->getSheetSelSets();
}

// The first selection set other than except named name, letter case aside.
bool nameInUse(const dst::OdSmDatabase* db, const QString& name, const dst::OdSmSheetSelSet* except)
{
  dst::OdSmSheetSelSetsPtr sets = selSetsOf(db);
  if (sets.isNull())
    return false;
  auto items = sets->getEnumerator();
  for (dst::OdSmSheetSelSetPtr set = items.next(); !set.isNull(); set = items.next())
    if (set.get() != except && qs(set->getName()).compare(name, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

// The message for a refused name; empty when the name may be used.
QString refusal(const dst::OdSmDatabase* db, const QString& name, const dst::OdSmSheetSelSet* except,
                QString (*tr)(const char*))
{
  if (name.isEmpty())
    return tr("The name must be at least one character long.");
  if (CSheetgroupsHelper::isTextContainsSpecialSymols(CVyString(name)))
    return tr("The following characters are not supported:\n\\ < > / ? \" : ; * | , = `");
  if (nameInUse(db, name, except))
    return tr("The name, %1, is already in use.\nYou will need to enter a different name.").arg(name);
  return QString();
}

// Counts recursively through nested subsets; components that are neither subset nor sheet add
// nothing. A subset with two sheets and an inner subset of three gives 5. subset must not be null.
int sheetsBelow(const dst::OdSmSubset* subset)
{
  int count = 0;
  auto items = subset->getSheetEnumerator();
  for (dst::OdSmComponentPtr component = items.next(); !component.isNull(); component = items.next()) {
    if (auto* inner = dynamic_cast<dst::OdSmSubset*>(component.get()))
      count += sheetsBelow(inner);
    else if (dynamic_cast<dst::OdSmSheet*>(component.get()))
      ++count;
  }
  return count;
}
} // namespace

// ---- new selection ------------------------------------------------------------------------------

CVyDlgNewDrawingSheetSelection::CVyDlgNewDrawingSheetSelection(
  dst::OdSmDatabase* db, const std::vector<CVyUISheetGroupTreeItem*>& items)
  : CVyDialog(nullptr, true, kFlags), m_items(items), m_db(db)
{
  setObjectName(QStringLiteral("VyDlgNewDrawingSheetSelection"));
  setWindowTitle(trNewForm("New Drawing Sheet Selection"));
  resize(371, 121);
  auto* outer = new QVBoxLayout(this);
  auto* container = new QWidget(this);
  auto* layout = new QVBoxLayout(container);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout();
  auto* label = new QLabel(trNewForm("&Name:"), container);
  label->setObjectName(QStringLiteral("lbl1"));
  m_pName = new QLineEdit(container);
  m_pName->setObjectName(QStringLiteral("lineEditName"));
  label->setBuddy(m_pName);
  row->addWidget(label);
  row->addWidget(m_pName);
  layout->addLayout(row);
  m_pCount = new QLabel(container);
  m_pCount->setObjectName(QStringLiteral("lblCountMessage"));
  layout->addWidget(m_pCount);
  layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
  auto* buttons = new CVyQtDialogButtonBox(
    QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, container);
  buttons->setObjectName(QStringLiteral("buttonBox"));
  layout->addWidget(buttons);
  outer->addWidget(container);

  // The count is taken once, here, while the items themselves are read again in OnOk.
  m_pCount->setText(trNew("Drawing sheets selected: %1").arg(countSheets(m_items)));
  m_pName->setText(defaultName(m_db.isNull() ? nullptr : m_db->getSheetSet().get()));
  m_pName->setFocus();
  // The proposed name is selected so that typing replaces it.
  m_pName->selectAll();

  m_pOk = buttons->button(QDialogButtonBox::Ok);
  connect(m_pOk, &QPushButton::clicked, this, &CVyDlgNewDrawingSheetSelection::OnOk);
  connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
          &CVyDlgNewDrawingSheetSelection::OnCancel);
  connect(buttons->button(QDialogButtonBox::Help), &QPushButton::clicked, this, [this] { Help(); });
}

CVyDlgNewDrawingSheetSelection::~CVyDlgNewDrawingSheetSelection() = default;

int CVyDlgNewDrawingSheetSelection::countSheets(const std::vector<CVyUISheetGroupTreeItem*>& items)
{
  int count = 0;
  for (const CVyUISheetGroupTreeItem* item : items) {
    // Null items and items without a node fail both casts and count nothing.
    dst::OdSmComponent* component = item ? item->node() : nullptr;
    if (auto* subset = dynamic_cast<dst::OdSmSubset*>(component))
      count += sheetsBelow(subset);
    else if (dynamic_cast<dst::OdSmSheet*>(component))
      ++count;
  }
  return count;
}

QString CVyDlgNewDrawingSheetSelection::defaultName(dst::OdSmSheetSet* sheetSet)
{
  QStringList names;
  if (sheetSet) {
    auto items = sheetSet->getSheetSelSets()->getEnumerator();
    for (dst::OdSmSheetSelSetPtr set = items.next(); !set.isNull(); set = items.next())
      names << qs(set->getName());
  }
  // Numbers are tried upwards from 1 and gaps are reused: with (1) and (3) taken the result is
  // (2). The comparison uses the translated text, so names made under another language do not
  // block a number.
  for (int n = 1;; ++n) {
    const QString name = trNew("New Drawing Sheet Selection (%1)").arg(n);
    if (!names.contains(name, Qt::CaseInsensitive))
      return name;
  }
}

void CVyDlgNewDrawingSheetSelection::say(const QString& text)
{
  // The message comes first; afterwards the rejected name is focused and selected, ready to be
  // typed over.
  inform(text);
  m_pName->setFocus();
  m_pName->selectAll();
}

void CVyDlgNewDrawingSheetSelection::OnOk()
{
  const QString name = m_pName->text().trimmed();
  // No set is excluded from the name check, since the new one does not exist yet.
  const QString refused = refusal(m_db.get(), name, nullptr, &trNew);
  if (!refused.isEmpty()) {
    say(refused);
    return;
  }
  dst::OdSmSheetSelSetsPtr sets = selSetsOf(m_db.get());
  dst::OdSmSheetSelSetPtr set;
  try {
    if (!sets.isNull())
      set = sets->add(od(name), od(name));
  } catch (const OdError&) {
    // An exception is turned into a null set, so a failed add and a missing collection end in the
    // same message and the dialog stays open.
    set = dst::OdSmSheetSelSetPtr();
  }
  if (set.isNull()) {
    say(trNew("Unable to create drawing seet select set with name: %1").arg(name));
    return;
  }
  for (const CVyUISheetGroupTreeItem* item : m_items) {
    if (!item || !item->node())
      continue;
    // Each item has its own try, so one that is refused does not keep the following ones out of
    // the set.
    try {
      set->add(item->node());
    } catch (const OdError&) {
      // An item of another sheet set is no member here.
    }
  }
  // Reached once the set exists, even if some items were refused; 1 is also the value of
  // QDialog::Accepted.
  done(1);
}

void CVyDlgNewDrawingSheetSelection::OnCancel() { done(0); }

// ---- manage -------------------------------------------------------------------------------------

CVyDlgManageDrawingSheetSelection::CVyDlgManageDrawingSheetSelection(dst::OdSmDatabase* db)
  : CVyDialog(nullptr, true, kFlags), m_db(db)
{
  setObjectName(QStringLiteral("VyDlgManageDrawingSheetSelection"));
  setWindowTitle(trManageForm("Drawing Sheet Selections"));
  resize(450, 261);
  auto* outer = new QVBoxLayout(this);
  auto* container = new QWidget(this);
  auto* layout = new QVBoxLayout(container);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(0, 0, 0, 12);
  m_pList = new QListWidget(container);
  m_pList->setObjectName(QStringLiteral("listWidgetSelections"));
  row->addWidget(m_pList, 1);
  auto* column = new QVBoxLayout();
  column->setContentsMargins(10, 0, 0, 0);
  m_pRename = new QPushButton(trManageForm("Rename"), container);
  m_pRename->setObjectName(QStringLiteral("pbRename"));
  m_pRename->setIcon(CSheetgroupsHelper::getIcon(kRenameIcon, false));
  m_pDelete = new QPushButton(trManageForm("Delete"), container);
  m_pDelete->setObjectName(QStringLiteral("pbDelete"));
  m_pDelete->setIcon(CSheetgroupsHelper::getIcon(kDeleteIcon, false));
  auto* filler = new QLabel(container);
  filler->setObjectName(QStringLiteral("lbl3"));
  column->addWidget(m_pRename);
  column->addWidget(m_pDelete);
  column->addWidget(filler, 1);
  row->addLayout(column);
  layout->addLayout(row, 1);
  auto* buttons = new CVyQtDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Help, container);
  buttons->setObjectName(QStringLiteral("buttonBox"));
  layout->addWidget(buttons);
  outer->addWidget(container);

  // The rows are gathered and sorted before any list item is made. The stable sort keeps sets
  // whose names differ only in letter case in the order the enumerator gave them.
  std::vector<std::pair<QString, QString>> rows;
  if (dst::OdSmSheetSelSetsPtr sets = selSetsOf(m_db.get()); !sets.isNull()) {
    auto items = sets->getEnumerator();
    for (dst::OdSmSheetSelSetPtr set = items.next(); !set.isNull(); set = items.next())
      rows.emplace_back(qs(set->getName()), qs(set->getObjectId()));
  }
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
  });
  for (const auto& entry : rows) {
    auto* item = new QListWidgetItem(entry.first);
    // The handle identifies the set independently of the visible text, which the user can edit.
    item->setData(kHandleRole, entry.second);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_pList->addItem(item);
  }
  setFirstItemSetected();

  // Connected after the rows are filled, because setting data or text on an item in the list emits
  // itemChanged, which would be treated as a rename.
  connect(m_pList, &QListWidget::itemChanged, this, &CVyDlgManageDrawingSheetSelection::itemChanged);
  connect(buttons->button(QDialogButtonBox::Close), &QPushButton::clicked, this,
          &CVyDlgManageDrawingSheetSelection::OnClose);
  connect(buttons->button(QDialogButtonBox::Help), &QPushButton::clicked, this, [this] { Help(); });
  connect(m_pRename, &QPushButton::clicked, this, &CVyDlgManageDrawingSheetSelection::OnRename);
  connect(m_pDelete, &QPushButton::clicked, this, &CVyDlgManageDrawingSheetSelection::OnDelete);
}

CVyDlgManageDrawingSheetSelection::~CVyDlgManageDrawingSheetSelection() = default;

// Also run after every deletion, so the first row becomes current then, not the neighbour of the
// deleted one.
void CVyDlgManageDrawingSheetSelection::setFirstItemSetected()
{
  const bool any = m_pList->count() > 0;
  if (any)
    m_pList->setCurrentRow(0);
  m_pRename->setEnabled(any);
  m_pDelete->setEnabled(any);
}

// Null for no item, no database, an empty handle, or a handle that does not lead to a selection
// set. Callers then leave the list and the database as they are.
dst::OdSmSheetSelSetPtr CVyDlgManageDrawingSheetSelection::setOf(const QListWidgetItem* item) const
{
  if (!item || m_db.isNull())
    return dst::OdSmSheetSelSetPtr();
  const QString handle = item->data(kHandleRole).toString();
  if (handle.isEmpty())
    return dst::OdSmSheetSelSetPtr();
  return dst::OdSmSheetSelSet::cast(m_db->findObject(od(handle)).get());
}

// Runs when an in-place edit is committed. An accepted name goes to the set at once; a refused one
// is replaced in the row by the set's present name. The row keeps its position, as the list is not
// sorted again.
void CVyDlgManageDrawingSheetSelection::itemChanged(QListWidgetItem* item)
{
  dst::OdSmSheetSelSetPtr set = setOf(item);
  if (set.isNull())
    return;
  // Trimmed as a new name is; the set itself does not make its own name taken.
  const QString name = item->text().trimmed();
  const QString refused = refusal(m_db.get(), name, set.get(), &trManage);
  // setText below would emit itemChanged and enter this slot again, so signals stay blocked until
  // the row shows its final text.
  const bool blocked = m_pList->blockSignals(true);
  if (!refused.isEmpty()) {
    inform(refused);
    item->setText(qs(set->getName()));
  } else {
    set->setName(od(name));
    item->setText(name);
  }
  m_pList->blockSignals(blocked);
}

// The result is always a rejection and says nothing about whether sets were renamed or deleted.
void CVyDlgManageDrawingSheetSelection::OnClose() { reject(); }

// Only opens the editor on the row; the checking and renaming happen in itemChanged.
void CVyDlgManageDrawingSheetSelection::OnRename()
{
  if (QListWidgetItem* item = m_pList->currentItem())
    m_pList->editItem(item);
}

void CVyDlgManageDrawingSheetSelection::OnDelete()
{
  QListWidgetItem* item = m_pList->currentItem();
  if (!item)
    return;
  if (CVyMessageBox::question(mainWindow(), QString(),
                              trManage("Do you want to delete \"%1\"?").arg(item->text()),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
    return;
  // Looked up before the row is deleted, because the handle is stored in the row. If no set is
  // found, the row stays.
  dst::OdSmSheetSelSetPtr set = setOf(item);
  if (set.isNull())
    return;
  // Deleting the item frees the row taken from the list; item must not be used after this.
  delete m_pList->takeItem(m_pList->row(item));
  if (dst::OdSmSheetSelSetsPtr sets = selSetsOf(m_db.get()); !sets.isNull())
    sets->remove(set.get());
  // Selects row 0 again or, when the last set has gone, turns Rename and Delete off.
  setFirstItemSetected();
}
