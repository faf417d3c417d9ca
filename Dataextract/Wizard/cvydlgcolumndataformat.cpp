/*
 * Lets the user narrow a column's format in three steps, each list depending on the click before
 * it. A click travels from a list's item to its text signal and on to OnTreeItemClicked, which
 * stores the choice and fills the next list. Formats and precisions come from CVyTableUtils,
 * addressed by position, so the order of the lists carries meaning as well as their text.
 */
#include "Dataextract/Wizard/cvydlgcolumndataformat.h"

#include <QCoreApplication>
#include <QWidget>

#include "cvytableutils.h"
#include "sharedui/cvyuihorizontallayout.h"
#include "sharedui/cvyuilabel.h"
#include "sharedui/cvyuipushbutton.h"
#include "sharedui/cvyuitextedit.h"
#include "sharedui/cvyuiverticallayout.h"

using namespace VyUIKit;

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyDlgColumnDataFormat", text); }

// The position here becomes m_dataTypeIndex and selects the formats in CVyTableUtils, so inserting
// or reordering names changes which formats a type gets. "Date" is 2, for example.
const char* const kDataTypes[] = {"Angle", "Currency",   "Date",  "Decimal number", "General",
                                  "Note",  "Percentage", "Point", "Whole number"};
} // namespace

// The model is created without a parent, so this object has to delete it. Root decoration is
// switched off because the list has no levels to expand.
CVyColumnDataFormatTreeView::CVyColumnDataFormatTreeView(CVyUIVerticalLayout* parent)
  : m_pModel(new CVyUITreeModel), m_pParent(parent), m_clicked(this)
{
  CVyUITreeViewFrontend* view = frontend();
  view->SetModel(m_pModel);
  view->setRootIsDecorated(false);
  itemClicked().connect([this](QModelIndex index) { onItemClicked(index); });
}

// The view is detached before the model is deleted, so it is not left pointing at freed memory.
CVyColumnDataFormatTreeView::~CVyColumnDataFormatTreeView()
{
  if (CVyUITreeViewFrontend* view = frontend())
    view->setModel(nullptr);
  delete m_pModel;
}

// Replaces the list; an empty name list just empties it.
void CVyColumnDataFormatTreeView::initTreeView(const QStringList& names)
{
  m_pModel->removeAllTreeItems();
  for (const QString& name : names)
    m_pModel->addTopLevelFormatItem(name);
}

void CVyColumnDataFormatTreeView::clearTreeView() { m_pModel->removeAllTreeItems(); }

// The cast relies on the model storing a CVyUITreeItem in each index. Clicks off an item are
// ignored, and with signals blocked the row still becomes current but nothing is reported.
void CVyColumnDataFormatTreeView::onItemClicked(const QModelIndex& index)
{
  if (!index.isValid())
    return;
  frontend()->setCurrentIndex(index);
  auto* item = static_cast<CVyUITreeItem*>(index.internalPointer());
  if (item && !signalsBlocked())
    m_clicked.Emit(item->text());
}

CVyDlgColumnDataFormat::CVyDlgColumnDataFormat() = default;
CVyDlgColumnDataFormat::~CVyDlgColumnDataFormat() = default;

void CVyDlgColumnDataFormat::setupUi()
{
  if (objectName().isEmpty())
    setObjectName(QStringLiteral("VyDlgColumnDataFormat"));
  setWindowTitle(QString());
  createLayouts();
  m_pOk->clicked().connect([this](bool) { OnOk(); });
  m_pCancel->clicked().connect([this](bool) { OnCancel(); });
  // Each list is connected to the same handler, which finds out from the text alone where the
  // click came from.
  for (CVyColumnDataFormatTreeView* list : {m_pTypes, m_pFormats, m_pAdditionals})
    list->treeItemClicked().connect([this](QString text) { OnTreeItemClicked(text); });
}

void CVyDlgColumnDataFormat::createLayouts()
{
  setWindowTitle(tr("Column Data Format"));
  CVyUIVerticalLayout* layout = GetLayout();
  layout->setMinimumSize(QSize(400, 350));
  layout->setMaximumSize(QSize(400, 350));
  if (auto* window = qobject_cast<QWidget*>(getHandle()))
    window->setMinimumSize(400, 350);
  auto* root = new CVyUIVerticalLayout;
  root->setObjectName(QStringLiteral("verticalLayout"));
  root->setContentsMargins(10, 10, 10, 10);
  layout->addView(root, 1);

  const auto label = [](const QString& text) {
    auto* view = new CVyUILabel;
    view->setText(text);
    return view;
  };
  auto* columns = new CVyUIHorizontalLayout;
  auto* left = new CVyUIVerticalLayout;
  left->addView(label(tr("Data type:")));
  m_pTypes = new CVyColumnDataFormatTreeView(left);
  left->addView(m_pTypes, 1);
  left->addView(label(tr("Preview:")));
  m_pPreview = new CVyUITextEdit;
  left->addView(m_pPreview);
  // Spare height goes to the stretched views; this empty one keeps the preview field from sitting
  // at the bottom edge.
  left->addView(new CVyUILabel, 1);
  auto* right = new CVyUIVerticalLayout;
  right->addView(label(tr("Format:")));
  m_pFormats = new CVyColumnDataFormatTreeView(right);
  right->addView(m_pFormats, 1);
  right->addView(label(tr("Additional Format:")));
  m_pAdditionals = new CVyColumnDataFormatTreeView(right);
  right->addView(m_pAdditionals, 1);
  columns->addView(left, 1);
  columns->addView(right, 1);
  root->addView(columns, 1);

  auto* buttons = new CVyUIHorizontalLayout;
  const auto button = [](const QString& text) {
    auto* view = new CVyUIPushButton;
    view->setText(text);
    view->setMaximumHeight(25);
    view->setMaximumWidth(60);
    return view;
  };
  m_pCancel = button(QStringLiteral("Cancel"));
  m_pOk = button(QStringLiteral("OK"));
  buttons->addView(m_pCancel);
  buttons->addView(new CVyUILabel, 1);
  buttons->addView(m_pOk);
  root->addView(buttons);
  // Only the type list is filled at the start; the other two wait for a click.
  initDataTypeTreeView();
}

// Appends to m_types without clearing it first; createLayouts calls it once per dialog.
void CVyDlgColumnDataFormat::initDataTypeTreeView()
{
  for (const char* name : kDataTypes)
    m_types << tr(name);
  m_pTypes->initTreeView(m_types);
}

// The precisions shown belong to the previous format, so they go first. "Percentage" is found at
// position 6, and that number fetches its formats; a name not in the table leaves the index at -1.
void CVyDlgColumnDataFormat::initFormatTreeView(const QString& dataType)
{
  m_pAdditionals->clearTreeView();
  m_dataTypeIndex = -1;
  m_formats.clear();
  for (int i = 0; i < int(sizeof kDataTypes / sizeof *kDataTypes); ++i)
    if (dataType == QLatin1String(kDataTypes[i])) {
      m_dataTypeIndex = i;
      break;
    }
  QStringList formats;
  CVyTableUtils::getFormatList(m_dataTypeIndex, formats);
  m_formats << formats;
  m_pFormats->initTreeView(m_formats);
}

// A precision list is addressed by type and format position: the third format of "Angle" asks for
// 0 and 2. The type index must therefore come from the initFormatTreeView call that filled
// m_formats.
void CVyDlgColumnDataFormat::initAdditionalTreeView(const QString& format)
{
  m_additionals.clear();
  CVyTableUtils::getPrecisionList(m_dataTypeIndex, m_formats.indexOf(format), m_additionals);
  m_pAdditionals->initTreeView(m_additionals);
}

// The lists are tested from type to precision, so a text found in two of them counts as the
// earlier one. A text in none changes nothing.
void CVyDlgColumnDataFormat::OnTreeItemClicked(const QString& text)
{
  if (m_types.contains(text)) {
    // The stored precision belonged to the earlier choice and must not outlast it.
    m_additional.clear();
    m_dataType = text;
    initFormatTreeView(text);
  } else if (m_formats.contains(text)) {
    m_additional.clear();
    m_format = text;
    initAdditionalTreeView(text);
  } else if (m_additionals.contains(text))
    m_additional = text;
}
