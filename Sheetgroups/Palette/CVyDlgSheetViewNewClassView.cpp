/*
 * Creates or edits a view class of a sheet set: its name and the callout blocks it uses. The list
 * shows the sheet set's blocks, and a check mark says that the class uses that block. The kind of
 * the tree item decides the mode: the sheet set item leads to a new class, a class or view item to
 * its existing one. Adding blocks only rearranges rows through the list-of-blocks dialog; the
 * database is first touched in OnOk(), which tests the name, then updates the sheet set's blocks,
 * the class's blocks and the name, in that order.
 */
#include "Sheetgroups/Palette/CVyDlgSheetViewNewClassView.h"

#include <map>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "Sheetgroups/Palette/CVyDlgSheetViewBlocks.h"
#include "Sheetgroups/Palette/CVySheetViewsTabModel.h"
#include "Sheetgroups/Placement/CSheetgroupsPlacement.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvymessagebox.h"
#include "cvyqtdialogbuttonbox.h"

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyDlgSheetViewNewClassView", text); }
QString qs(const OdString& s) { return QString::fromStdWString(std::wstring(s.c_str())); }
OdString od(const QString& s) { return OdString(s.toStdWString().c_str()); }
// The one text of the class of views without one, as the sheet views model writes it.
QString noneText() { return QCoreApplication::translate("CSheetgroupsHelper", "None"); }

constexpr int kFileRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;
constexpr int kHandleRole = Qt::UserRole + 2;

using Block = CSheetgroupsPlacement::CalloutEntry;

// The stored file name: the triple a reference is found again by.
QString fileOf(const dst::OdSmDbBlockRecordReference* block) { return qs(block->getFileName()); }

// The class the item stands for: its own, or its view's; null for the sheet set and views of none.
dst::OdSmViewCategoryPtr classOf(const CVyUISheetViewsTabItem* item)
{
  if (!item)
    return dst::OdSmViewCategoryPtr();
  if (item->itemType() == SVClass)
    return dst::OdSmViewCategoryPtr(dynamic_cast<dst::OdSmViewCategory*>(item->node().get()));
  // A view may have no class, so callers have to expect null here as well as for the sheet set
  // item.
  if (item->itemType() == SVSheetView)
    if (auto* view = dynamic_cast<dst::OdSmSheetView*>(item->node().get()))
      return view->getCategory();
  return dst::OdSmViewCategoryPtr();
}

// Stores the file, name and handle in the row's data, from which blockOf() rebuilds the triple.
// The text joins only name and file, so two blocks that differ just by handle look alike.
QListWidgetItem* addRow(QListWidget* list, const QString& file, const QString& name, const QString& handle,
                        bool checked)
{
  auto* row = new QListWidgetItem(CSheetgroupsHelper::addParenthesis(name, file));
  row->setData(kFileRole, file);
  row->setData(kNameRole, name);
  row->setData(kHandleRole, handle);
  row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
  row->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  list->addItem(row);
  return row;
}

Block blockOf(const QListWidgetItem* row)
{
  return Block(row->data(kFileRole).toString(), row->data(kNameRole).toString(),
               row->data(kHandleRole).toString());
}

// Tells whether the list has the reference, by pointer or by object ID, since one object can be
// reached through different pointers. Both arguments are dereferenced, so callers test them for
// null first.
bool holds(const dst::OdSmCalloutBlocks* list, const dst::OdSmDbBlockRecordReference* block)
{
  auto it = list->getEnumerator();
  while (dst::OdSmDbBlockRecordReferencePtr each = it.next())
    if (each.get() == block || each->getObjectId() == block->getObjectId())
      return true;
  return false;
}
} // namespace

CVyDlgSheetViewNewClassView::CVyDlgSheetViewNewClassView(QWidget* parent, CVyUISheetViewsTabItem* item,
                                                         CVySheetViewsTabModel* model)
  : CVyDialog(parent, false, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
    m_pItem(item), m_pModel(model)
{
  setObjectName(QStringLiteral("SSM_CVyDlgSheetViewNewClassView"));
  setWindowTitle(tr("View Class"));
  setMinimumSize(550, 290);
  auto* layout = new QVBoxLayout(this);
  auto* nameRow = new QHBoxLayout();
  auto* nameLabel = new QLabel(tr("Class &name:"), this);
  m_pNameEdit = new QLineEdit(this);
  m_pNameEdit->setObjectName(QStringLiteral("classNameField"));
  nameLabel->setBuddy(m_pNameEdit);
  nameRow->addWidget(nameLabel);
  nameRow->addWidget(m_pNameEdit);
  layout->addLayout(nameRow);
  auto* listLabel = new QLabel(tr("&Specify the callout blocks to be used in this class:"), this);
  m_pBlocksList = new QListWidget(this);
  m_pBlocksList->setObjectName(QStringLiteral("calloutBlocksList"));
  m_pBlocksList->setSortingEnabled(true);
  listLabel->setBuddy(m_pBlocksList);
  layout->addWidget(listLabel);
  layout->addWidget(m_pBlocksList, 1);
  layout->addWidget(new QLabel(tr("Selected blocks will be available for selection when you insert a callout "
                                  "block from the view\ntab in the Sheet Set Manager."),
                               this));
  auto* addRow = new QHBoxLayout();
  auto* add = new QPushButton(tr("&Add Blocks..."), this);
  add->setObjectName(QStringLiteral("addBlocksButton"));
  addRow->addWidget(add);
  addRow->addStretch(1);
  layout->addLayout(addRow);
  auto* buttons =
    new CVyQtDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  layout->addWidget(buttons);
  connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, [this] { OnOk(); });
  connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, [this] { OnCancel(); });
  connect(buttons->button(QDialogButtonBox::Help), &QPushButton::clicked, this, [this] { Help(); });
  connect(add, &QPushButton::clicked, this, [this] { OnAddBlockClicked(); });
  fillListWidget();
}

void CVyDlgSheetViewNewClassView::fillListWidget()
{
  if (!m_pItem)
    return;
  const SheetViewsTabItemType kind = m_pItem->itemType();
  // Other kinds of item have no class to edit, so the fields stay empty.
  if (kind != SVClassSheetSet && kind != SVClass && kind != SVSheetView)
    return;
  m_pBlocksList->clear();
  if (m_pItem->node().isNull())
    return;
  dst::OdSmViewCategoryPtr category = classOf(m_pItem);
  const QString name = category.isNull() ? QString() : qs(category->getName());
  // Remembers that the dialog was opened on a class with the reserved name; OnOk() lets that name
  // stand only in this case.
  m_bNone = name == noneText() || name == QLatin1String("<None>");
  m_pNameEdit->setText(name);
  dst::OdSmDatabase* db = m_pItem->node()->getDatabase();
  dst::OdSmSheetSetPtr set = db ? db->getSheetSet() : dst::OdSmSheetSetPtr();
  dst::OdSmCalloutBlocksPtr blocks = set.isNull() ? dst::OdSmCalloutBlocksPtr() : set->getCalloutBlocks();
  if (blocks.isNull())
    return;
  dst::OdSmCalloutBlocksPtr used =
    category.isNull() ? dst::OdSmCalloutBlocksPtr() : category->getCalloutBlocks();
  auto it = blocks->getEnumerator();
  while (dst::OdSmDbBlockRecordReferencePtr block = it.next()) {
    // A new class starts with every block checked, an existing one with the blocks it uses. If the
    // set has A, B and C and the class uses B, only B is checked; from the sheet set item all
    // three are. A view without a class has nothing checked.
    const bool checked = kind == SVClassSheetSet || (!used.isNull() && holds(used.get(), block.get()));
    addRow(m_pBlocksList, fileOf(block.get()), qs(block->getName()), qs(block->getAcDbHandle()), checked);
  }
}

// Every test of the name comes before the first change, so a refused name leaves the sheet set as
// it was and the dialog open for another try.
void CVyDlgSheetViewNewClassView::OnOk()
{
  const QString name = m_pNameEdit->text();
  auto warn = [this](const QString& text) { CVyMessageBox::warning(this, QString(), text, QMessageBox::Ok); };
  if (name.isEmpty()) {
    warn(tr("The class name must be at least one character long."));
    return;
  }
  // An unchanged reserved name skips the tests below, so that the blocks of such a class can be
  // edited without renaming it.
  const bool keepsNone = m_bNone && (name == noneText() || name == QLatin1String("<None>"));
  if (!keepsNone && CSheetgroupsHelper::isTextContainsSpecialSymols(CVyString(name))) {
    warn(tr("The class name contains unsupported characters."));
    return;
  }
  // "None" is the row of views without a class; a class of that name would show as a second one.
  const bool namesNone = name.trimmed().compare(noneText(), Qt::CaseInsensitive) == 0 ||
                         name.trimmed().compare(QLatin1String("<None>"), Qt::CaseInsensitive) == 0;
  // Spaces at the ends and letter case do not help: " none " is trimmed, matches "None" and is
  // refused. Even a class that has the reserved name keeps it only when the text is exactly one of
  // the two accepted spellings.
  if (namesNone && !keepsNone) {
    warn(tr("The class name is already in use. Please enter a different name."));
    return;
  }
  if (!m_pItem || m_pItem->node().isNull())
    return;
  dst::OdSmDatabase* db = m_pItem->node()->getDatabase();
  dst::OdSmSheetSetPtr set = db ? db->getSheetSet() : dst::OdSmSheetSetPtr();
  if (set.isNull())
    return;
  // Null for the sheet set item. The loop below then compares the name with all classes, whereas
  // an edited class is left out of the comparison with itself.
  dst::OdSmViewCategoryPtr edited = classOf(m_pItem);
  dst::OdSmViewCategoriesPtr categories = set->getViewCategories();
  if (!categories.isNull()) {
    auto it = categories->getEnumerator();
    // The comparison ignores case. "Plan" may become "PLAN" in its own class, but not while
    // another class is called "plan".
    while (dst::OdSmViewCategoryPtr each = it.next())
      if (each != edited && qs(each->getName()).compare(name, Qt::CaseInsensitive) == 0) {
        warn(tr("The class name is already in use. Please enter a different name."));
        return;
      }
  }
  const bool created = m_pItem->itemType() == SVClassSheetSet;
  // The class is created only now, after the tests, so a refused name leaves no half-made class
  // behind.
  if (created && !categories.isNull())
    edited = categories->createViewCategory(od(name), OdString(), OdString());
  if (edited.isNull())
    return;
  dst::OdSmCalloutBlocksPtr used = edited->getCalloutBlocks();
  dst::OdSmCalloutBlocksPtr all = set->getCalloutBlocks();
  std::vector<Block> listed;
  // Unchecked rows are collected too: a check mark decides whether the class uses a block, while
  // being in the list decides whether the sheet set keeps it.
  for (int i = 0; i < m_pBlocksList->count(); ++i)
    listed.push_back(blockOf(m_pBlocksList->item(i)));
  // Only this class loses the removed blocks' references; the sheet set's list follows the dialog.
  CSheetgroupsPlacement::removeFromSheetSetCalloutBlocks(set.get(), used.get(), listed);
  // Matches the class's blocks to the check marks and touches only differences. A checked block
  // the class lacks is added, an unchecked one it holds is removed, and a checked one it already
  // holds is left alone. The reference from the sheet set is needed first, because the class's
  // list is tested and changed through it.
  for (int i = 0; i < m_pBlocksList->count(); ++i) {
    QListWidgetItem* row = m_pBlocksList->item(i);
    dst::OdSmDbBlockRecordReferencePtr reference =
      CSheetgroupsPlacement::addToSheetSetCalloutBlocks(set.get(), blockOf(row));
    if (reference.isNull() || used.isNull())
      continue;
    const bool has = holds(used.get(), reference.get());
    if (row->checkState() == Qt::Checked && !has)
      used->add(reference.get());
    else if (row->checkState() != Qt::Checked && has)
      used->remove(reference.get());
  }
  edited->setName(od(name));
  // The model hears of the new class last, when its blocks and name are already set.
  if (created && m_pModel)
    m_pModel->addNewClass(edited.get());
  done(1);
}

void CVyDlgSheetViewNewClassView::OnCancel() { done(0); }

// Passes the rows to the list-of-blocks dialog and rebuilds them from its result. That dialog
// knows nothing of check marks, so they are saved here first and put back afterwards.
void CVyDlgSheetViewNewClassView::OnAddBlockClicked()
{
  std::vector<CVyDlgSheetViewListOfBlocks::Block> blocks;
  std::map<QString, Qt::CheckState> states;
  for (int i = 0; i < m_pBlocksList->count(); ++i) {
    QListWidgetItem* row = m_pBlocksList->item(i);
    blocks.push_back(blockOf(row));
    states[row->text()] = row->checkState();
  }
  CVyDlgSheetViewListOfBlocks list(this, blocks);
  // A cancelled dialog leaves rows and check marks untouched.
  if (list.exec() != 1)
    return;
  m_pBlocksList->clear();
  for (const auto& block : list.getAddedBlocks()) {
    const QString text = CSheetgroupsHelper::addParenthesis(std::get<1>(block), std::get<0>(block));
    // The key is built just as addRow() builds the row text, or no saved state would be found. A
    // known row gets its old mark back and a new one starts checked: with A unchecked before and B
    // added, A stays unchecked and B is checked.
    const auto known = states.find(text);
    addRow(m_pBlocksList, std::get<0>(block), std::get<1>(block), std::get<2>(block),
           known == states.end() || known->second == Qt::Checked);
  }
}
