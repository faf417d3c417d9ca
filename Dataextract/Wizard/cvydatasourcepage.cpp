/*
 * Lets the user choose what to extract from: drawing files and folders listed in a tree, or
 * entities picked in the current drawing. The choice is held twice, in the tree and in m_settings,
 * so code that changes one has to keep the other in step. onInitialised builds the tree from the
 * record, and validatePage saves the page's state back before the drawings are read. The Remove
 * button and the context menu both end in removeItem. OnChildUpdated decides whether Next is
 * available and must run after a change that affects the source.
 */
#include "Dataextract/Wizard/cvydatasourcepage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QTreeView>
#include <QWidget>

#include <algorithm>

#include "DbViewport.h"
#include "Dataextract/Output/cdataextracthelper.h"
#include "Dataextract/Wizard/cvydlgaddfolderoptions.h"
#include "Dataextract/Wizard/cvydlgdataextraction.h"
#include "Dataextract/Wizard/cvydlgdataextractionsettings.h"
#include "Dataextract/Wizard/cvydlgnewfilesfound.h"
#include "Dataextract/Wizard/cvyfilestreeview.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyfilenametypes.h"
#include "cvymessagebox.h"
#include "cvyscriptedanswers.h"
#include "cvysystemservices.h"
#include "cvytestutils.h"
#include "cvyutils.h"
#include "sharedui/cvyuiaction.h"
#include "sharedui/cvyuicheckbox.h"
#include "sharedui/cvyuihorizontallayout.h"
#include "sharedui/cvyuilabel.h"
#include "sharedui/cvyuimenu.h"
#include "sharedui/cvyuipushbutton.h"
#include "sharedui/cvyuiverticallayout.h"

using namespace VyUIKit;

// Static, so the folder chosen last is shared by later instances of the page in the same run. The
// constructor fills it in when empty, and getDwgFolderPath replaces it after a successful choice.
CVyString CVyDataSourcePage::m_strInitialDir;

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyDataSourcePage", text); }

const char* const kMenuStyle =
  "QMenu { color: #000; background: #F0F0F0; }QMenu::item:selected { color: #fff; background: #33a0ff; }";

// Binds a menu entry to a member function of the page. The lambda keeps a bare page pointer, so
// the page must outlive the menu; showMenu meets this by using a local menu.
template <class Page>
void addAction(CVyUIMenu& menu, const QString& text, Page* page, void (Page::*member)())
{
  auto* action = new CVyUIAction;
  action->setText(text);
  action->triggered().connect([page, member](bool) { (page->*member)(); });
  menu.addAction(action);
}

CVyUIPushButton* button(const char* name, const QString& text)
{
  auto* view = new CVyUIPushButton;
  view->setObjectName(QLatin1String(name));
  view->setText(text);
  view->setMinimumHeight(28);
  view->setMaximumHeight(28);
  view->setMinimumWidth(110);
  return view;
}

CVyUILabel* boldLabel(const QString& text)
{
  auto* label = new CVyUILabel;
  label->setText(text);
  label->setBoldText(true);
  label->setTextAlignment(CVyUIBaseView::kAlignLeft);
  return label;
}

OdDbDatabase* activeDatabase()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  return document ? document->GetVyDatabase() : nullptr;
}

// Gives the path as seen from the folder, with the platform's separators. For folder C:\Plans and
// file C:\Plans\East\a.dxf the result on Windows is East\a.dxf, the form in which drawings are
// listed under a folder node.
QString relativeName(const CVyString& folder, const CVyString& path)
{
  return QDir::toNativeSeparators(QDir(folder.toQString()).relativeFilePath(path.toQString()));
}
} // namespace

CVyDataSourcePage::CVyDataSourcePage(CVyDlgDataExtraction* dialog)
  : CVyTemplatePages(dialog), m_settings(new CVyDataSourceSettings)
{
  createUI();
  if (m_strInitialDir.isEmpty())
    m_strInitialDir = CVyString(QDir::homePath() + QStringLiteral("/My Drawings/"));
  // Taken once, at construction. Later comparisons with the current drawing use this path even if
  // another document has become active since.
  m_currentPath = CVyFilesTreeView::activeDrawingPath();

  m_pDrawings->clicked().connect([this] { OnRadioBtnClicked(true); });
  m_pEntities->clicked().connect([this] { OnRadioBtnClicked(false); });
  m_pIncludeCurrent->stateChanged().connect([this](int) { OnCheckBoxClicked(); });
  m_pSettings->clicked().connect([this](bool) { OnSettingsBtnClicked(); });
  m_pPick->clicked().connect([this](bool) { OnSelectObject(); });
  m_pAddFolder->clicked().connect([this](bool) { OnShowFilesinFolder(); });
  m_pAddFile->clicked().connect([this](bool) { OnShowFiles(); });
  m_pRemove->clicked().connect([this](bool) { OnRemoveBtnClicked(); });
  m_pTree->setRemoveBtnEnable().connect(
    [this](bool const& removable, QModelIndex const& index) { OnSetRemoveBtnEnable(removable, index); });
  m_pTree->childUpdated().connect([this] { OnChildUpdated(); });
  // The clicked row is found from the point, and a click on empty space gives an invalid index and
  // no menu. The cast relies on the tree's model storing its item pointer in each index. Using the
  // view as context ends the connection when the view is destroyed.
  if (QTreeView* view = m_pTree->frontend())
    QObject::connect(view, &QWidget::customContextMenuRequested, view, [this, view](const QPoint& point) {
      const QModelIndex index = view->indexAt(point);
      if (index.isValid())
        showMenu(point, static_cast<CVyUITreeItem*>(index.internalPointer()));
    });
}

// The tree is taken out of its row before it is deleted, so the row does not keep a pointer to a
// deleted view. This happens in the destructor body, while the page's members still exist.
CVyDataSourcePage::~CVyDataSourcePage()
{
  if (auto* row = m_pTree ? dynamic_cast<CVyUIHorizontalLayout*>(m_pTree->parent()) : nullptr)
    row->removeView(m_pTree);
  delete m_pTree;
  m_pTree = nullptr;
}

void CVyDataSourcePage::createUI()
{
  m_pMainLayout = new CVyUIVerticalLayout;
  m_pMainLayout->setContentsMargins(10, 10, 10, 10);
  m_pMainLayout->setSpacing(5);
  addView(m_pMainLayout, 1);

  auto* title = new CVyUIVerticalLayout;
  title->setContentsMargins(0, 0, 0, 0);
  title->setBorderWidth(0, 0, 0, 1);
  title->addView(boldLabel(tr("Data source")));
  m_pMainLayout->addView(title);

  auto* source = new CVyUIHorizontalLayout;
  auto* choices = new CVyUIVerticalLayout;
  choices->setContentsMargins(15, 0, 0, 0);
  m_pDrawings = new CVyUIRadioButton;
  m_pDrawings->setObjectName(QStringLiteral("drawings"));
  m_pDrawings->setText(tr("D&rawings"));
  // The starting state is the Drawings mode, and the disabled pick button below matches it. No
  // signal is connected yet, so OnRadioBtnClicked does not run and the two have to agree here.
  m_pDrawings->setChecked(true);
  choices->addView(m_pDrawings);
  auto* include = new CVyUIVerticalLayout;
  include->setContentsMargins(15, 0, 0, 0);
  m_pIncludeCurrent = new CVyUICheckBox;
  m_pIncludeCurrent->setObjectName(QStringLiteral("includeCurrent"));
  m_pIncludeCurrent->setText(tr("&Include current drawing"));
  m_pIncludeCurrent->setEnabled(true);
  m_pIncludeCurrent->setChecked(false);
  include->addView(m_pIncludeCurrent);
  choices->addView(include);
  m_pEntities = new CVyUIRadioButton;
  m_pEntities->setObjectName(QStringLiteral("entities"));
  m_pEntities->setText(tr("Select &entities in the current drawing"));
  choices->addView(m_pEntities);
  source->addView(choices);
  auto* pickRow = new CVyUIHorizontalLayout;
  pickRow->setContentsMargins(60, 60, 0, 0);
  m_pPick = new CVyUIPushButton;
  m_pPick->setObjectName(QStringLiteral("pick"));
  m_pPick->setIcon(CVyUtils::GetIcon(26, 16));
  m_pPick->setToolTip(tr("Specify entities in the current drawing"));
  m_pPick->setMinimumSize(QSize(35, 35));
  m_pPick->setMaximumSize(QSize(35, 35));
  m_pPick->setEnabled(false);
  pickRow->addView(m_pPick);
  pickRow->addView(new CVyUILabel, 1);
  source->addView(pickRow);
  m_pMainLayout->addView(source);

  auto* filesTitle = new CVyUIVerticalLayout;
  filesTitle->setContentsMargins(0, 10, 0, 0);
  filesTitle->addView(boldLabel(tr("Drawing files and folders:")));
  m_pMainLayout->addView(filesTitle);

  auto* treeRow = new CVyUIHorizontalLayout;
  treeRow->setSpacing(5);
  m_pTree = new CVyFilesTreeView(this);
  m_pTree->setObjectName(QStringLiteral("files"));
  m_pTree->initTreeView();
  if (QTreeView* view = m_pTree->frontend())
    view->setContextMenuPolicy(Qt::CustomContextMenu);
  treeRow->addView(m_pTree, 1);
  auto* buttons = new CVyUIVerticalLayout;
  buttons->setSpacing(5);
  m_pAddFolder = button("addFolder", tr("Add &Folder..."));
  m_pAddFile = button("addFile", tr("A&dd File..."));
  m_pRemove = button("remove", tr("Re&move"));
  m_pRemove->setEnabled(false);
  m_pSettings = button("settingsButton", tr("&Settings..."));
  buttons->addView(m_pAddFolder);
  buttons->addView(m_pAddFile);
  buttons->addView(m_pRemove);
  buttons->addView(new CVyUILabel, 1);
  buttons->addView(m_pSettings);
  treeRow->addView(buttons);
  m_pMainLayout->addView(treeRow, 1);
}

CVyString CVyDataSourcePage::getWindowTitle() { return CVyString(tr("Define Data Source")); }

QWidget* CVyDataSourcePage::wizardWindow() const
{
  return m_pDialog ? qobject_cast<QWidget*>(m_pDialog->getHandle()) : nullptr;
}

namespace
{
// Above the wizard, not behind it.
void placeOver(CVyUIDialog& dialog, QWidget* wizard)
{
  // Passing the window flags with the parent keeps the dialog a window of its own; with the parent
  // alone Qt would embed it in the wizard. Must be called before exec, since setParent hides the
  // widget.
  if (auto* window = qobject_cast<QWidget*>(dialog.getHandle()))
    window->setParent(wizard, Qt::WindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
}
} // namespace

void CVyDataSourcePage::listCurrentDrawing()
{
  // m_currentListed prevents a second row when both the check box and the entity mode ask for the
  // current drawing. An empty path adds nothing and leaves the flag clear.
  if (m_currentListed || m_currentPath.isEmpty())
    return;
  // The second argument marks the current drawing. The third and fourth, used for files under a
  // folder, give a check box and its state; a null node and an empty folder path put the file
  // among the individual ones. It is not added to drawingFiles, because includeCurrentDrawing
  // records it.
  m_pTree->addFile(m_currentPath, true, false, false, nullptr, CVyString());
  m_currentListed = true;
}

// Switches the whole page between the two sources. Both radio buttons are set explicitly, and this
// must come before OnChildUpdated, which reads m_pDrawings to pick its rule for Next.
void CVyDataSourcePage::OnRadioBtnClicked(bool drawings)
{
  QModelIndex foldersIndex;
  m_pTree->getParentLevelItemAt(0, foldersIndex);
  if (drawings) {
    m_pIncludeCurrent->setEnabled(true);
    m_pPick->setEnabled(false);
    m_pAddFolder->setEnabled(true);
    m_pAddFile->setEnabled(true);
    m_pDrawings->setChecked(true);
    m_pEntities->setChecked(false);
    // Entity mode lists the current drawing whatever the check box says. On the way back this call
    // makes the row follow the box again, removing it if the box is clear.
    OnCheckBoxClicked();
    m_pTree->setTreeItemHidden(0, false, QModelIndex());
    hideTreeItems(1, false);
  } else {
    m_pIncludeCurrent->setEnabled(false);
    m_pAddFolder->setEnabled(false);
    m_pAddFile->setEnabled(false);
    m_pRemove->setEnabled(false);
    m_pPick->setEnabled(true);
    m_pEntities->setChecked(true);
    m_pDrawings->setChecked(false);
    // In entity mode the current drawing is the one row left visible: it is listed if need be,
    // then the folder group (row 0) and the other individual files (group 1) are hidden, not
    // removed, so that switching back restores them.
    listCurrentDrawing();
    m_pTree->setTreeItemHidden(0, true, QModelIndex());
    hideTreeItems(1, true);
  }
  // The selected row may just have been hidden or removed, so the remembered index is dropped and
  // Remove cannot act on it.
  m_remembered = QModelIndex();
  OnChildUpdated();
}

void CVyDataSourcePage::OnCheckBoxClicked()
{
  if (m_pIncludeCurrent->isChecked())
    listCurrentDrawing();
  else {
    // The flag is cleared together with the row; otherwise listCurrentDrawing would take the
    // drawing as listed and never add it again.
    m_pTree->removeItem(m_currentPath, true);
    m_currentListed = false;
  }
}

// Hides or shows the entries of one top-level group, 0 for folders and 1 for individual files. The
// row of the current drawing is left as it is, matched without regard to case.
void CVyDataSourcePage::hideTreeItems(int group, bool hide)
{
  QModelIndex index;
  CVyUITreeItem* item = m_pTree->getParentLevelItemAt(group, index);
  if (!item)
    return;
  const QList<CVyUITreeItem*> children = item->children();
  for (int row = 0; row < children.size(); ++row)
    if (children.at(row)->text().compare(m_currentPath.toQString(), Qt::CaseInsensitive) != 0)
      m_pTree->setTreeItemHidden(row, hide, index);
}

void CVyDataSourcePage::OnSettingsBtnClicked()
{
  // The dialog gets the page's own settings record, so its result is not needed and nothing is
  // copied back here.
  CVyDlgDataExtractionSettings dialog(m_settings.get());
  placeOver(dialog, wizardWindow());
  dialog.exec();
}

void CVyDataSourcePage::OnSelectObject()
{
  if (!m_pDialog)
    return;
  // The flag is set before done(2), so it is already in place when the wizard's closing is
  // handled.
  m_pDialog->setContinueDialog(true);
  m_pDialog->done(2);
}

void CVyDataSourcePage::OnShowFilesinFolder()
{
  CVyDlgAddFolderOptions dialog(this, m_settings.get(), QString(), false);
  placeOver(dialog, wizardWindow());
  // The dialog itself appends the new folder to the settings, so success is seen by the list
  // growing: with two folders before and three after, back() is the new one. An accepted dialog
  // that added nothing changes nothing in the tree.
  const std::size_t before = m_settings->folders.size();
  if (dialog.exec() != 1 || m_settings->folders.size() <= before)
    return;
  // A copy, so it does not depend on the vector's storage while the tree and the lists are
  // updated. Individual files that the folder covers are removed first, before the folder's own
  // rows appear, so that they are not listed twice.
  const CVyFolderSettings folder = m_settings->folders.back();
  checkIfFolderContainsExistingFile(folder);
  m_pTree->addFolder(folder.folderPath, folder.includeSubfolders, folder.autoInclude, folder.useWildcard,
                     folder.wildcard);
  if (m_pTree->currentDrawingMet())
    m_pTree->removeItem(m_currentPath, true);
  explandTreeItem(folder);
}

// Drops individually added files that lie directly in the folder and match its pattern, from both
// the record and the tree. With C:\Plans\a.dxf added earlier, adding C:\Plans removes the single
// entry, and the drawing is then reached through the folder. The listing does not descend into
// subfolders.
void CVyDataSourcePage::checkIfFolderContainsExistingFile(const CVyFolderSettings& folder)
{
  QDir dir(folder.folderPath.toQString());
  const QStringList filter{folder.wildcard.isEmpty() ? QStringLiteral("*.dxf") : folder.wildcard.toQString()};
  for (const QFileInfo& info :
       dir.entryInfoList(filter, QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted)) {
    // Native separators are needed for the comparison, because getDwgFilePath stores its paths in
    // that form. The local copy also stays valid after the erase below.
    const CVyString path(QDir::toNativeSeparators(info.absoluteFilePath()));
    auto found = std::find(m_settings->drawingFiles.begin(), m_settings->drawingFiles.end(), path);
    if (found == m_settings->drawingFiles.end())
      continue;
    m_settings->drawingFiles.erase(found);
    m_pTree->removeItem(path, true);
  }
}

// Finds the folder's node by its text, ignoring case, and opens it. The node must already be in
// the tree; if none matches, nothing happens.
void CVyDataSourcePage::explandTreeItem(const CVyFolderSettings& folder)
{
  QModelIndex groupIndex;
  CVyUITreeItem* group = m_pTree->getParentLevelItemAt(0, groupIndex);
  QTreeView* view = m_pTree->frontend();
  if (!group || !view)
    return;
  const QList<CVyUITreeItem*> nodes = group->children();
  for (int row = 0; row < nodes.size(); ++row)
    if (nodes.at(row)->text().compare(folder.folderPath.toQString(), Qt::CaseInsensitive) == 0)
      view->expand(m_pTree->getModelIndex(row, groupIndex));
}

void CVyDataSourcePage::OnShowFiles()
{
  std::vector<CVyString> paths;
  if (!getDwgFilePath(paths))
    return;
  int repeats = 0;
  for (const CVyString& path : paths) {
    // The record is searched again for each path and grows inside the loop, so a path that occurs
    // twice in one selection is also caught. With a.dxf listed and a.dxf and b.dxf chosen, a.dxf
    // is counted as a repeat and b.dxf goes into both tree and record.
    if (std::find(m_settings->drawingFiles.begin(), m_settings->drawingFiles.end(), path) !=
        m_settings->drawingFiles.end()) {
      ++repeats;
      continue;
    }
    m_pTree->addFile(path, false, false, false, nullptr, CVyString());
    m_settings->drawingFiles.push_back(path);
  }
  if (repeats > 0)
    CVyMessageBox::information(wizardWindow(), tr("Data Extraction - File Added"),
                               repeats == 1 ? tr("Selected file is already added.")
                                            : tr("Some of the selected drawing files already exists.\nNew "
                                                 "drawing files are added."));
}

bool CVyDataSourcePage::getDwgFilePath(std::vector<CVyString>& paths)
{
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return false;
  CVyUserIOFileNameTypes::_FileNameRetVal kind = CVyUserIOFileNameTypes::kFileNameNone;
  std::vector<CVyString> chosen;
  // The program reads drawings as DXF.
  const CVyString filter(QCoreApplication::translate("DWG", "DXF file (*.dxf)&*.dxf&&"));
  const int status = hub->FileDialog(&kind, &chosen, 0, CVyUserIOFileNameTypes::kFileNameOpen,
                                     CVyString(tr("Open File")), CVyString(), filter, CVyString(), nullptr,
                                     nullptr, CVyUserIOFileNameTypes::kFileNameNoFlags, nullptr);
  // Any status but 5100 counts as no choice and leaves the caller's list untouched; it is cleared
  // only after this test.
  if (status != 5100)
    return false;
  paths.clear();
  for (const CVyString& path : chosen)
    paths.push_back(CVyString(QDir::toNativeSeparators(path.toQString())));
  return true;
}

// Gets a folder from one of three places: a scripted answer if one is waiting, no answer at all
// when the GUI is off (noted as cancelled), or the dialog. Cancelling leaves an empty string, so
// the folder argument is overwritten even when the method returns false, while m_strInitialDir
// changes only on success.
bool CVyDataSourcePage::getDwgFolderPath(CVyString& folder, const CVyString& start)
{
  const QString caption = QCoreApplication::translate("VyDataSourcePage", "Specify folder");
  QString chosen;
  CVyScriptedAnswer answer;
  if (CVyScriptedAnswers::Take(CVyScriptedAnswers::kFolderDialog, answer))
    chosen = answer.result == 1 ? answer.value.toString() : QString();
  else if (!CVyTestUtils::IsGUIEnabled())
    CVyScriptedAnswers::NoteDefaulted(CVyScriptedAnswers::kFolderDialog, QStringLiteral("cancelled"));
  else
    // The toolkit's own dialog: the same on every desktop, and driven by keys alike.
    chosen = QFileDialog::getExistingDirectory(nullptr, caption, start.toQString(),
                                               QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  chosen = QDir::toNativeSeparators(chosen);
  folder = CVyString(chosen);
  if (chosen.isEmpty())
    return false;
  m_strInitialDir = folder;
  return true;
}

void CVyDataSourcePage::OnSetRemoveBtnEnable(bool removable, const QModelIndex& index)
{
  // A plain QModelIndex does not follow changes in the model, so the index must be reset whenever
  // rows are removed; removeItem, OnRadioBtnClicked and onEditFolderSetting do that.
  m_remembered = index;
  const auto* item = index.isValid() ? static_cast<CVyUITreeItem*>(index.internalPointer()) : nullptr;
  // A drawing with a check box belongs to a folder. It is left out by unchecking it, not by
  // removing it, so Remove stays disabled for it, as it does in entity mode.
  const bool folderDrawing = item && item->isDrawing() && item->isCheckable();
  m_pRemove->setEnabled(index.isValid() && removable && !folderDrawing && !m_pEntities->isChecked());
}

void CVyDataSourcePage::OnRemoveBtnClicked()
{
  if (m_remembered.isValid())
    removeItem(static_cast<CVyUITreeItem*>(m_remembered.internalPointer()));
}

void CVyDataSourcePage::removeItem(CVyUITreeItem* item)
{
  if (!item)
    return;
  // Text and kind are copied before the row is removed, because the item may not outlive that
  // call.
  const CVyString path(item->text());
  const bool drawing = item->isDrawing();
  // The question is skipped while onEditFolderSetting has its dialog open, as the removal is then
  // part of an edit.
  if (!m_editing) {
    const QString what = drawing ? tr("drawing") : tr("folder");
    const QString title =
      drawing ? tr("Data Extraction - Remove Drawing") : tr("Data Extraction - Remove Folder");
    if (CVyMessageBox::warning(
          wizardWindow(), title,
          tr("Do you want to remove the %1, %2, from the extraction?").arg(what, path.toQString()),
          QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
      return;
  }
  m_pTree->removeItem(path, drawing);
  // Clearing the check box keeps it in step with the tree; left checked, it would make
  // validatePage record the current drawing as included.
  if (path == m_currentPath) {
    m_pIncludeCurrent->setChecked(false);
    m_currentListed = false;
  }
  if (drawing) {
    auto found = std::find(m_settings->drawingFiles.begin(), m_settings->drawingFiles.end(), path);
    // Not finding the path is normal here: a current drawing listed through the check box was
    // never put into drawingFiles.
    if (found != m_settings->drawingFiles.end())
      m_settings->drawingFiles.erase(found);
  } else {
    auto& folders = m_settings->folders;
    auto found = std::find_if(folders.begin(), folders.end(),
                              [&path](const CVyFolderSettings& folder) { return folder.folderPath == path; });
    if (found != folders.end())
      folders.erase(found);
  }
  // Both the remembered index and the context item may point at the removed row, so they are
  // cleared before anything can use them again.
  m_remembered = QModelIndex();
  m_pRemove->setEnabled(false);
  m_pContextItem = nullptr;
}

void CVyDataSourcePage::showMenu(const QPoint& position, CVyUITreeItem* item)
{
  QTreeView* view = m_pTree->frontend();
  // An entry has a group as parent and something above that group. The group headings lack the
  // second level, so they get no menu.
  if (!item || !view || !item->parent() || !item->parent()->parent())
    return;
  m_pContextItem = item;
  CVyUIMenu menu;
  // A folder gets all five actions, an individual drawing gets Remove alone, and a drawing inside
  // a folder gets the three check actions, which work on its whole folder.
  if (!item->isDrawing()) {
    addAction(menu, tr("Edit Folder Settings..."), this, &CVyDataSourcePage::onEditFolderSetting);
    addAction(menu, tr("Remove"), this, &CVyDataSourcePage::onRemove);
  } else if (!item->isCheckable())
    addAction(menu, tr("Remove"), this, &CVyDataSourcePage::onRemove);
  if (!item->isDrawing() || item->isCheckable()) {
    addAction(menu, tr("Check All"), this, &CVyDataSourcePage::onCheckAll);
    addAction(menu, tr("Uncheck All"), this, &CVyDataSourcePage::onUncheckAll);
    addAction(menu, tr("Invert Selection"), this, &CVyDataSourcePage::onInvertSelection);
  }
  if (auto* window = qobject_cast<QMenu*>(menu.getHandle())) {
    window->setStyleSheet(QLatin1String(kMenuStyle));
    // The position arrives in viewport coordinates while exec expects global ones. The call blocks
    // until the menu closes, so the local menu outlives its actions.
    window->exec(view->viewport()->mapToGlobal(position));
  }
}

void CVyDataSourcePage::onRemove() { removeItem(m_pContextItem); }

// Mode 0 checks, 1 unchecks and 2 inverts. Clicking a drawing affects all its siblings, since the
// work is done on the parent folder. Inverting checked, unchecked, checked gives unchecked,
// checked, unchecked.
void CVyDataSourcePage::setCheckStates(int mode)
{
  if (!m_pContextItem)
    return;
  CVyUITreeItem* node = m_pContextItem->isDrawing() ? m_pContextItem->parent() : m_pContextItem;
  if (!node)
    return;
  for (CVyUITreeItem* child : node->children()) {
    int state = mode == 0 ? Qt::Checked : Qt::Unchecked;
    if (mode == 2)
      state = child->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    child->setCheckState(state);
  }
  // The states are set on the items directly, so the view is asked to repaint, and Next is then
  // worked out again from the new checks.
  if (QTreeView* view = m_pTree->frontend())
    view->viewport()->update();
  OnChildUpdated();
}

void CVyDataSourcePage::onCheckAll() { setCheckStates(0); }
void CVyDataSourcePage::onUncheckAll() { setCheckStates(1); }
void CVyDataSourcePage::onInvertSelection() { setCheckStates(2); }

void CVyDataSourcePage::onEditFolderSetting()
{
  if (!m_pContextItem || m_pContextItem->isDrawing())
    return;
  // Row and path are taken before the dialog runs, because the old node is looked up by its former
  // path even if the folder itself was changed.
  const int row = m_pContextItem->row();
  const QString path = m_pContextItem->text();
  m_editing = true;
  CVyDlgAddFolderOptions dialog(this, m_settings.get(), path, true);
  placeOver(dialog, wizardWindow());
  if (dialog.exec() == 1) {
    m_pTree->removeItem(CVyString(path), false);
    m_pContextItem = nullptr;
    m_remembered = QModelIndex();
    m_pRemove->setEnabled(false);
    // Relies on folder rows having the same order as m_settings->folders: the node at row 2
    // belongs to folders[2]. The new node goes in at the same row to keep that true. The range
    // test covers a list that became shorter during the dialog.
    if (row >= 0 && row < int(m_settings->folders.size())) {
      const CVyFolderSettings& folder = m_settings->folders[row];
      m_pTree->addFolder(folder.folderPath, folder.includeSubfolders, folder.autoInclude, folder.useWildcard,
                         folder.wildcard, true, row);
      explandTreeItem(folder);
    }
  }
  m_editing = false;
}

void CVyDataSourcePage::OnChildUpdated()
{
  if (!m_pDialog || !m_pTree)
    return;
  // Next needs available files in the tree in Drawings mode, and at least one selected object in
  // entity mode. Calls without a dialog or a tree do nothing.
  if (m_pDrawings->isChecked())
    m_pDialog->setNextEnable(m_pTree->isFilesAvailable());
  else
    m_pDialog->setNextEnable(!m_pDialog->ids().isEmpty());
}

// Restores one saved folder by comparing its recorded drawings with what is on disk now. Recorded
// drawings that still exist get their saved check state; those that are gone are left out. What
// remains in found is new: with a, b and c on disk and a and c recorded, it is b.
void CVyDataSourcePage::rebuildFolder(CVyFolderSettings& folder)
{
  CVyUITreeItem* node = m_pTree->createFolder(folder.folderPath, folder.useWildcard, folder.wildcard);
  if (!node)
    return;
  const CVyString pattern =
    folder.useWildcard && !folder.wildcard.isEmpty() ? folder.wildcard : CVyString(L"*.dxf");
  std::vector<CVyString> found;
  CDataextractHelper::iterateFiles(folder.folderPath, folder.includeSubfolders, {pattern}, found);
  const bool exists = QFileInfo(folder.folderPath.toQString()).isDir();
  for (const CVyStorage& drawing : folder.drawings) {
    const CVyString full =
      exists ? CVyString(folder.folderPath.toQString() + QDir::separator() + drawing.name.toQString())
             : CVyString();
    // The current drawing is already covered by this folder, so the box that would list it a
    // second time is cleared. This is done before the test for existence.
    if (!full.isEmpty() && full.toQString().compare(m_currentPath.toQString(), Qt::CaseInsensitive) == 0)
      m_pIncludeCurrent->setChecked(false);
    auto at = std::find(found.begin(), found.end(), full);
    if (full.isEmpty() || at == found.end())
      continue;
    const bool isCurrent = full.toQString().compare(m_currentPath.toQString(), Qt::CaseInsensitive) == 0;
    m_pTree->addFile(drawing.name, isCurrent, true, drawing.checked, node, folder.folderPath);
    // Each matched file is taken out so that found ends up holding just the files the record does
    // not know. The iterator is invalid afterwards and is not used again.
    found.erase(at);
  }
  if (folder.autoInclude)
    for (const CVyString& path : found)
      m_pTree->addFile(CVyString(relativeName(folder.folderPath, path)), false, true, true, node,
                       folder.folderPath);
  if (folder.showExpanded)
    explandTreeItem(folder);
  // The question about new files is put once per folder: pageFlag is set after the dialog and
  // suppresses it on later visits. With nothing new the flag stays as it was, so files appearing
  // later can still raise the question.
  if (found.empty() || folder.pageFlag)
    return;
  QStringList paths;
  for (const CVyString& path : found)
    paths << path.toQString();
  int result = 0;
  {
    CVyDlgNewFilesFound dialog(this, paths);
    if (auto* window = qobject_cast<QWidget*>(dialog.getHandle()))
      window->setParent(nullptr,
                        Qt::WindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
    result = dialog.exec();
  }
  // The drawings are added whatever the answer, but a box starts checked only if the dialog
  // returned 1 and that drawing was chosen. After any other result they are listed unchecked.
  for (const auto& choice : m_newDrawings)
    m_pTree->addFile(CVyString(relativeName(folder.folderPath, CVyString(choice.first))), false, true,
                     result == 1 && choice.second, node, folder.folderPath);
  folder.pageFlag = true;
}

// Fills the page from the saved record: first the buttons, then individual files, folders and
// picked entities. OnChildUpdated comes near the end because Next depends on both the finished
// tree and the restored ids.
void CVyDataSourcePage::onInitialised()
{
  const bool drawings = m_settings->useDrawings;
  m_pDrawings->setChecked(drawings);
  m_pIncludeCurrent->setChecked(m_settings->includeCurrentDrawing);
  m_pIncludeCurrent->setEnabled(drawings);
  m_pEntities->setChecked(!drawings);
  m_pPick->setEnabled(!drawings);

  for (const CVyString& path : m_settings->drawingFiles)
    m_pTree->addFile(path, false, false, false, nullptr, CVyString());
  // Existing nodes of these folders are removed first, so that rebuildFolder does not leave a
  // folder in the tree twice. The second loop takes the records by non-const reference because
  // rebuildFolder may set pageFlag.
  for (const CVyFolderSettings& folder : m_settings->folders)
    m_pTree->removeItem(folder.folderPath, false);
  for (CVyFolderSettings& folder : m_settings->folders)
    rebuildFolder(folder);

  OdDbObjectIdArray ids;
  if (OdDbDatabase* db = activeDatabase())
    for (const CVyString& text : m_settings->selectedHandles) {
      // Turns a saved handle back into an object id; false asks for no new id to be created when
      // the handle is unknown. Handles that no longer lead to a live object are passed over.
      const OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(OdString(text.c_str())), false);
      if (!id.isNull() && !id.isErased())
        ids.push_back(id);
    }
  // An empty result is not passed on, so it cannot replace a selection the dialog already holds.
  if (!ids.isEmpty() && m_pDialog)
    m_pDialog->setIds(ids);
  OnChildUpdated();
  if (m_pDialog)
    m_pDialog->setHelpId(1616);
}

// Saves the page into the record, then reads the drawings unless the user goes back. The save has
// to come first, because fillDatabase works from that record, check states of the folder drawings
// included.
bool CVyDataSourcePage::validatePage(NavigateButton button)
{
  m_settings->useDrawings = m_pDrawings->isChecked();
  m_settings->includeCurrentDrawing = m_pIncludeCurrent->isChecked();
  m_pTree->saveToStorage(m_settings->folders);
  // The list is rebuilt from the dialog's ids, so it is cleared first to avoid repeats. Handles
  // are stored because object ids are valid only while the database is loaded. Objects that cannot
  // be opened and viewports are skipped.
  m_settings->selectedHandles.clear();
  if (m_pDialog)
    for (const OdDbObjectId& id : m_pDialog->ids()) {
      OdDbObjectPtr object = id.openObject();
      if (object.isNull() || object->isKindOf(OdDbViewport::desc()))
        continue;
      m_settings->selectedHandles.push_back(CVyString(object->handle().ascii()));
    }
  // Back goes to Begin, which uses no collection: the drawings are read when Next comes again.
  if (button == Back)
    return true;
  // The page has put every drawing to use into the record: the folders are not scanned again.
  const bool filled = CDataextractHelper::fillDatabase(
    m_settings.get(), true, button == Next ? m_pDialog ? m_pDialog->getHandle() : nullptr : nullptr);
  // The drawings left out, named once on the command line and in a box, not again on every page.
  const QString leftOut = CDataextractHelper::unreadDrawingsReport();
  // The report is compared with the last one shown: the same text stays silent, while a changed
  // list of drawings is announced again.
  if (!leftOut.isEmpty() && leftOut != m_toldLeftOut) {
    m_toldLeftOut = leftOut;
    if (CVySystemServices* hub = GetVySystemServices())
      hub->WriteLine(CVyString(leftOut), nullptr, false);
    CVyMessageBox::warning(wizardWindow(), m_pDialog ? m_pDialog->getWindowTitle().toQString() : QString(),
                           leftOut);
  }
  // Drawings that were left out cause a warning but do not alter the result, which is that of
  // fillDatabase alone.
  return filled;
}
