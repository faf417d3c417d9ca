#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QTreeView>
#include <QWidget>

#include "Sheetgroups/Dialogs/CVySheetGroupDlgUtils.h"
#include "Sheetgroups/Widgets/CVyFilesTreeView.h"
#include "Sheetgroups/Wizard/CVySSMPageCommonInfo.h"
#include "Sheetgroups/Wizard/CVySSMWizardPages.h"
#include "sharedui/cvyuiaction.h"
#include "sharedui/cvyuicheckbox.h"
#include "sharedui/cvyuihorizontallayout.h"
#include "sharedui/cvyuilabel.h"
#include "sharedui/cvyuimenu.h"
#include "sharedui/cvyuipushbutton.h"
#include "sharedui/cvyuiverticallayout.h"

using namespace VyUIKit;

namespace SheetGroupWizard
{
namespace
{
QString trPage(const char* text) { return QCoreApplication::translate("CVyChooseLayoutPage", text); }
QString trOptions(const char* text) { return QCoreApplication::translate("CVyDlgSGMImportOptions", text); }

CVyUILabel* label(const QString& text = QString())
{
  auto* view = new CVyUILabel;
  view->setText(text);
  if (!text.isEmpty())
    view->setTextAlignment(CVyUIBaseView::kAlignLeft);
  return view;
}

CVyUICheckBox* checkBox(const char* name, const QString& text, bool checked)
{
  auto* box = new CVyUICheckBox;
  box->setObjectName(QLatin1String(name));
  box->setText(text);
  box->setChecked(checked);
  return box;
}
} // namespace

// ---- Import Options ---------------------------------------------------------------------------

CVyDlgSGMImportOptions::CVyDlgSGMImportOptions(CVyImportOptionsSettings* settings) : m_pSettings(settings) {}

void CVyDlgSGMImportOptions::setupUi()
{
  if (objectName().isEmpty())
    setObjectName(QStringLiteral("VyDlgSGMImportOptions"));
  createLayouts();
}

void CVyDlgSGMImportOptions::createLayouts()
{
  setWindowTitle(trOptions("Import Options"));
  auto* column = new CVyUIVerticalLayout;
  column->setObjectName(QStringLiteral("verticalLayout"));
  column->setContentsMargins(15, 10, 10, 10);
  const CVyImportOptionsSettings none;
  const CVyImportOptionsSettings& s = m_pSettings ? *m_pSettings : none;
  m_pPrefix =
    checkBox("prefixTitles", trOptions("Prefix drawing sheet titles with file name"), s.prefixTitles);
  m_pSubsets =
    checkBox("createSubsets", trOptions("Create subsets based on folder structure"), s.createSubsets);
  m_pIgnore = checkBox("ignoreTopFolder", trOptions("Ignore top level folder"), s.ignoreTopFolder);
  m_pIgnore->setEnabled(s.createSubsets);
  column->addView(m_pPrefix);
  column->addView(m_pSubsets);
  auto* indent = new CVyUIVerticalLayout;
  indent->setContentsMargins(25, 0, 0, 0);
  indent->addView(m_pIgnore);
  indent->addView(label(), 1.0f);
  column->addView(indent, 1);
  auto* row = new CVyUIHorizontalLayout;
  row->addView(label(), 1);
  const auto button = [row](const char* name, const QString& text) {
    auto* view = new CVyUIPushButton;
    view->setObjectName(QLatin1String(name));
    view->setText(text);
    row->addView(view);
    return view;
  };
  button("okButton", trOptions("OK"))->clicked().connect([this](bool) { OnOk(); });
  button("cancelButton", trOptions("Cancel"))->clicked().connect([this](bool) { OnCancel(); });
  button("helpButton", trOptions("Help"))->clicked().connect([this](bool) { openHelp(); });
  column->addView(row);
  GetLayout()->addView(column, 1);
  GetLayout()->setMinimumSize(QSize(320, 150));
  m_pSubsets->stateChanged().connect([this](int state) { OnCreateSubsetsChanged(state); });
}

void CVyDlgSGMImportOptions::OnCreateSubsetsChanged(int state) { m_pIgnore->setEnabled(state != 0); }

void CVyDlgSGMImportOptions::OnOk()
{
  if (m_pSettings) {
    m_pSettings->prefixTitles = m_pPrefix->isChecked();
    m_pSettings->createSubsets = m_pSubsets->isChecked();
    m_pSettings->ignoreTopFolder = m_pIgnore->isChecked();
  }
  accept();
}

void CVyDlgSGMImportOptions::OnCancel() { reject(); }

// ---- Choose Sheets ------------------------------------------------------------------------------

CVyChooseLayoutPage::CVyChooseLayoutPage(CVySSMPageCommonInfo* info, QObject* parent)
  : CVyTemplatePages(info), m_pParent(parent), m_pOptions(new CVyImportOptionsSettings)
{
  setContentsMargins(25, 20, 25, 0);
  auto* inner = new CVyUIVerticalLayout;
  auto* texts = new CVyUIVerticalLayout;
  texts->addView(label(trPage("Specify folders containing drawings.")));
  texts->addView(label(trPage("Sheets in the drawings can be added to drawing sheet set.")));
  texts->addView(label());
  inner->addView(texts);
  auto* buttons = new CVyUIVerticalLayout;
  auto* row = new CVyUIHorizontalLayout;
  row->setContentsMargins(0, 0, 0, 0);
  m_pBrowse = new CVyUIPushButton;
  m_pBrowse->setObjectName(QStringLiteral("chooseSheetsBrowse"));
  m_pBrowse->setText(trPage("Browse..."));
  m_pBrowse->setMinimumSize(QSize(200, 30));
  m_pBrowse->setMaximumSize(QSize(200, 30));
  m_pImportOptions = new CVyUIPushButton;
  m_pImportOptions->setObjectName(QStringLiteral("importOptions"));
  m_pImportOptions->setText(trPage("Import Options..."));
  m_pImportOptions->setMinimumSize(QSize(150, 30));
  m_pImportOptions->setMaximumSize(QSize(150, 30));
  row->addView(m_pBrowse);
  row->addView(m_pImportOptions);
  row->addView(label(), 1);
  buttons->addView(row);
  buttons->addView(label());
  inner->addView(buttons);
  auto* treeGroup = new CVyUIVerticalLayout;
  m_pTree = new CVyFilesTreeView;
  m_pTree->setObjectName(QStringLiteral("chooseSheetsTree"));
  m_pTree->initTreeView();
  treeGroup->addView(m_pTree, 1);
  inner->addView(treeGroup, 1);
  addView(inner, 1);
  if (QTreeView* view = m_pTree->treeView()) {
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, view,
                     [this](const QPoint& point) { onContextMenu(point); });
  }
  m_pBrowse->clicked().connect([this](bool) { onBrowse(); });
  m_pImportOptions->clicked().connect([this](bool) { onImportOptions(); });

  m_pOptions->prefixTitles = Settings::readInt(Settings::kPageGroup, L"ImportOptTitle") != 0;
  m_pOptions->createSubsets = Settings::readInt(Settings::kPageGroup, L"ImportOptSubsets") != 0;
  m_pOptions->ignoreTopFolder = Settings::readInt(Settings::kPageGroup, L"ImportOptIgnore") != 0;
}

CVyChooseLayoutPage::~CVyChooseLayoutPage()
{
  Settings::writeInt(Settings::kPageGroup, L"ImportOptTitle", m_pOptions->prefixTitles ? 1 : 0);
  Settings::writeInt(Settings::kPageGroup, L"ImportOptSubsets", m_pOptions->createSubsets ? 1 : 0);
  Settings::writeInt(Settings::kPageGroup, L"ImportOptIgnore", m_pOptions->ignoreTopFolder ? 1 : 0);
  if (!m_pOptions->folders.isEmpty())
    Settings::writeText(Settings::kPageGroup, L"LastBrowsePath", m_pOptions->folders.last().toQString());
  delete m_pOptions;
}

CVyString CVyChooseLayoutPage::getWindowTitle() { return CVyString(trPage("Choose Sheets")); }

void CVyChooseLayoutPage::initPage()
{
  dst::OdSmSheetSetPtr set =
    m_pInfo && m_pInfo->workDatabase ? m_pInfo->workDatabase->getSheetSet() : dst::OdSmSheetSetPtr();
  if (set.isNull())
    return;
  std::vector<dst::OdSmComponentPtr> sheets, subsets;
  dst::OdSmEnum<dst::OdSmComponent> items = set->getSheetEnumerator();
  while (dst::OdSmComponentPtr item = items.next()) {
    if (dynamic_cast<dst::OdSmSheet*>(item.get()))
      sheets.push_back(item);
    else if (dynamic_cast<dst::OdSmSubset*>(item.get()))
      subsets.push_back(item);
  }
  for (const auto& sheet : sheets)
    set->removeComponent(sheet.get());
  for (const auto& subset : subsets)
    set->removeComponent(subset.get());
}

void CVyChooseLayoutPage::commitPage(NavigateButton button)
{
  if (button == Next && m_pInfo && m_pInfo->workDatabase)
    m_pTree->saveToSSMDatabaseObject(m_pInfo->workDatabase, *m_pOptions);
}

bool CVyChooseLayoutPage::addFolder(const QString& folder)
{
  const CVyString chosen(folder);
  for (const CVyString& known : m_pOptions->folders)
    if (known == chosen)
      return false;
  m_pOptions->folders.append(chosen);
  const QModelIndex index = m_pTree->addFolders(chosen);
  if (QTreeView* view = m_pTree->treeView(); view && index.isValid())
    view->expand(index);
  return true;
}

void CVyChooseLayoutPage::onBrowse()
{
  const QString start = m_pOptions->folders.isEmpty()
                          ? Settings::readText(Settings::kPageGroup, L"LastBrowsePath")
                          : m_pOptions->folders.last().toQString();
  const QString chosen = SheetGroupDlg::browseForFolder(start, QString());
  if (!chosen.isEmpty())
    addFolder(chosen);
}

void CVyChooseLayoutPage::onImportOptions()
{
  CVyDlgSGMImportOptions dialog(m_pOptions);
  if (auto* window = qobject_cast<QWidget*>(dialog.getHandle()))
    window->setParent(qobject_cast<QWidget*>(m_pParent),
                      Qt::WindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                      Qt::WindowCloseButtonHint));
  dialog.exec();
}

void CVyChooseLayoutPage::onContextMenu(const QPoint& point)
{
  QTreeView* view = m_pTree->treeView();
  CVyUITreeModel* model = m_pTree->model();
  if (!view || !model)
    return;
  const QModelIndex index = view->indexAt(point);
  if (!index.isValid() || index.row() < 0 || index.column() < 0)
    return;
  m_pMenuItem = model->itemOf(index);
  if (!m_pMenuItem)
    return;
  CVyUIMenu menu;
  auto* remove = new CVyUIAction;
  remove->setText(trPage("Remove"));
  remove->setCheckable(false);
  remove->triggered().connect([this](bool) { onRemove(); });
  menu.addAction(remove);
  if (auto* qmenu = qobject_cast<QMenu*>(menu.getHandle())) {
    qmenu->setStyleSheet(
      QStringLiteral("QMenu { color: #000; background: #F0F0F0; }QMenu::item:selected { color: "
                     "#fff; background: #33a0ff; }"));
    qmenu->exec(view->viewport()->mapToGlobal(point));
  }
}

void CVyChooseLayoutPage::onRemove()
{
  CVyUITreeItem* item = m_pMenuItem;
  m_pMenuItem = nullptr;
  if (!item)
    return;
  const bool folder = item->type() == CVyUITreeItem::kFolderOrSheetSet;
  const CVyString path(item->path());
  m_pTree->removeTreeItems(item);
  if (folder) {
    for (int i = 0; i < m_pOptions->folders.size(); ++i)
      if (m_pOptions->folders.at(i) == path) {
        m_pOptions->folders.removeAt(i);
        break;
      }
  }
  delete item;
}
} // namespace SheetGroupWizard
