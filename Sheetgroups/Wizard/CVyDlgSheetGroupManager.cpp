/*
 * Runs the sheet set wizard as a walk through one of two fixed rows of page indices, with m_step
 * as the position in the row and one CVySSMPageCommonInfo shared by the dialog and its pages. Next
 * and Back ask the shown page to validate and commit, move m_step, call initPage on the page
 * entered and then redraw title and buttons. Page 0 settles which row applies, and page 4 turns
 * Next into Finish, which completes the work database, saves it, closes it and hands the file to
 * the palette. Leaving without finishing deletes the work file in the destructor.
 */
#include "Sheetgroups/Wizard/CVyDlgSheetGroupManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QPushButton>
#include <QWidget>

#include "Sheetgroups/Core/CVyPaletteSheetGroup.h"
#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Core/CVySheetViewsRefresh.h"
#include "Sheetgroups/Wizard/CVySSMPageCommonInfo.h"
#include "Sheetgroups/Wizard/CVySSMWizardPages.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvymessagebox.h"
#include "sharedui/cvyuihorizontallayout.h"
#include "sharedui/cvyuilabel.h"
#include "sharedui/cvyuipushbutton.h"
#include "sharedui/cvyuiverticallayout.h"

using namespace VyUIKit;

namespace SheetGroupWizard
{
namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyDlgSheetGroupManager", text); }
QString qs(const OdString& s) { return QString::fromStdWString(std::wstring(s.c_str())); }
// Indexed by page index, not by step, so the order must match the order in which addPages appends
// the pages.
const int kHelpIds[CVyDlgSheetGroupManager::kPageCount] = {134393, 134394, 134373, 134374, 134376};
} // namespace

// Row 0 starts from an example, row 1 from existing drawings; the entries are page indices, so
// step 1 shows page 1 in row 0 but page 2 in row 1. Both rows must begin with 0 and end with 4,
// because OnNext picks the row on page 0 and finishes on page 4.
const int CVyDlgSheetGroupManager::s_arrFlowType[2][4] = {{0, 1, 2, 4}, {0, 2, 3, 4}};

CVyDlgSheetGroupManager::CVyDlgSheetGroupManager() : m_pInfo(new CVySSMPageCommonInfo)
{
  setIsRejectCallObject(this);
}

CVyDlgSheetGroupManager::~CVyDlgSheetGroupManager()
{
  // Undoes the constructor's registration before anything is torn down.
  setIsRejectCallObject(nullptr);
  if (!m_finished && m_pInfo->workDatabase)
    m_pInfo->discardWorkDatabase();
  // Closes whatever is still open; after a finished run both databases are already gone and this
  // does nothing.
  m_pInfo->closeDatabases();
  // The pages keep their settings as they go, before the state they share.
  for (CVyTemplatePages* page : m_pages) {
    if (m_pStack)
      m_pStack->forgetPage(page);
    delete page;
  }
  m_pages.clear();
  delete m_pInfo;
}

CVyString CVyDlgSheetGroupManager::getWindowTitle() const
{
  return CVyString(tr("Create Drawing Sheet Set"));
}

// Needs a valid m_step; OnNext and OnBack keep it within 0 to 3, the length of a row.
int CVyDlgSheetGroupManager::currentPageIndex() const { return m_pFlow[m_step]; }

int CVyDlgSheetGroupManager::GetHelpId() const
{
  const int index = m_pFlow[m_step];
  return index >= 0 && index < kPageCount ? kHelpIds[index] : 0;
}

void CVyDlgSheetGroupManager::setupUi()
{
  if (objectName().isEmpty())
    setObjectName(QStringLiteral("VyDlgSheetGroupManager"));
  // The order matters: addPages puts its pages into the stack made here, and setCurrentPage needs
  // both the pages and the row.
  createUI();
  addPages();
  m_pFlow = s_arrFlowType[m_pInfo->flowTypeIndex == 1 ? 1 : 0];
  setCurrentPage(0);
  if (auto* back = qobject_cast<QPushButton*>(m_pBack->getHandle()))
    back->setDefault(false);
  if (auto* next = qobject_cast<QPushButton*>(m_pNext->getHandle()))
    next->setDefault(true);
}

void CVyDlgSheetGroupManager::createUI()
{
  CVyUIVerticalLayout* layout = GetLayout();
  layout->setMinimumSize(QSize(650, 410));
  if (auto* window = qobject_cast<QWidget*>(getHandle()))
    window->setMinimumSize(650, 410);
  m_pStack = new CVyStackedWidget;
  m_pStack->setObjectName(QStringLiteral("widget"));
  m_pStack->setProperty("weight", 1);
  m_pStack->setMinimumHeight(350);
  layout->addView(m_pStack, 1);

  auto* column = new CVyUIVerticalLayout;
  column->setContentsMargins(5, 5, 5, 5);
  auto* row = new CVyUIHorizontalLayout;
  row->setContentsMargins(20, 0, 20, 20);
  row->setSpacing(5);
  row->setProperty("styleclass", QStringLiteral("noTopMargin"));
  // Adds each button to the row as it is made, so the order of the calls below is the order from
  // left to right.
  const auto button = [row](const char* name, const QString& text) {
    auto* view = new CVyUIPushButton;
    view->setObjectName(QLatin1String(name));
    view->setText(text);
    view->setMaximumHeight(25);
    row->addView(view);
    return view;
  };
  m_pHelp = button("helpButton", tr("&Help"));
  auto* space = new CVyUILabel;
  // The weighted empty label takes the spare width, which keeps Help at the left edge and the
  // other three at the right.
  space->setProperty("weight", 1);
  row->addView(space, 1.0f);
  m_pBack = button("backButton", tr("&Back"));
  m_pNext = button("nextButton", tr("&Next"));
  m_pCancel = button("cancelButton", tr("&Cancel"));
  int width = 0;
  // The translated Cancel text plus 18 sets one minimum width for the four buttons; a longer text
  // can still make its button wider.
  if (auto* cancel = qobject_cast<QPushButton*>(m_pCancel->getHandle()))
    width = QFontMetrics(cancel->font()).boundingRect(cancel->text()).width() + 18;
  for (CVyUIPushButton* view : {m_pHelp, m_pBack, m_pNext, m_pCancel})
    view->setMinimumWidth(width);
  column->addView(row);
  layout->addView(column);
  m_pBack->clicked().connect([this](bool) { OnBack(); });
  m_pNext->clicked().connect([this](bool) { OnNext(); });
  m_pCancel->clicked().connect([this](bool) { OnCancel(); });
  m_pHelp->clicked().connect([this](bool) { openHelp(); });
}

void CVyDlgSheetGroupManager::addPages()
{
  QObject* parent = getHandle();
  m_pStart = new CVyCreationPage(m_pInfo);
  m_pExample = new CVyTemplateSelectionPage(m_pInfo);
  m_pDetails = new CVySheetGroupDetailsPage(m_pInfo, parent);
  m_pChoose = new CVyChooseLayoutPage(m_pInfo, parent);
  m_pFinalize = new CVyFinalizePage(m_pInfo);
  // The list type is spelled out because pointers to different page classes give no common type to
  // deduce. The position in this list becomes the page index used in s_arrFlowType and kHelpIds.
  for (CVyTemplatePages* page :
       std::initializer_list<CVyTemplatePages*>{m_pStart, m_pExample, m_pDetails, m_pChoose, m_pFinalize}) {
    m_pStack->addPage(page);
    m_pages.append(page);
  }
}

void CVyDlgSheetGroupManager::setCurrentPage(int step)
{
  // Only updates the display: the callers change m_step and call initPage themselves. Step 3, for
  // example, gives a title ending in "(Step 4 of 4)".
  const int index = m_pFlow[step];
  CVyTemplatePages* shown = page(index);
  if (!shown)
    return;
  setWindowTitle(getWindowTitle().toQString() + QStringLiteral(" - ") + shown->getWindowTitle().toQString() +
                 QLatin1Char(' ') + tr("(Step %1 of %2)").arg(step + 1).arg(kStepCount));
  m_pNext->setText(index == 4 ? tr("&Finish") : tr("&Next"));
  m_pBack->setVisible(index != 0);
  m_pStack->setCurrentIndex(index);
}

void CVyDlgSheetGroupManager::OnNext()
{
  int index = m_pFlow[m_step];
  if (index == 0) {
    // The choice on the start page has to be stored before the row is picked from it. Switching
    // rows here leaves index valid, since both rows hold page 0 at step 0.
    m_pStart->setFlowTypeIndex();
    m_pFlow = s_arrFlowType[m_pInfo->flowTypeIndex == 1 ? 1 : 0];
  } else if (index == 4) {
    // Returns without advancing, so m_step cannot run past the last entry of the row.
    finish();
    return;
  }
  CVyTemplatePages* current = page(index);
  if (!current || !current->validatePage(CVyTemplatePages::Next))
    return;
  // Commit comes before the next page's initPage, which may read what this page has just put into
  // the shared info.
  current->commitPage(CVyTemplatePages::Next);
  ++m_step;
  if (CVyTemplatePages* entered = page(m_pFlow[m_step]))
    entered->initPage();
  setCurrentPage(m_step);
  m_pNext->setFocus();
}

void CVyDlgSheetGroupManager::OnBack()
{
  if (m_step == 0)
    return;
  CVyTemplatePages* current = page(m_pFlow[m_step]);
  // Going back can be refused too; the Back argument lets a page apply other checks than for Next.
  if (!current || !current->validatePage(CVyTemplatePages::Back))
    return;
  current->commitPage(CVyTemplatePages::Back);
  --m_step;
  if (CVyTemplatePages* entered = page(m_pFlow[m_step]))
    entered->initPage();
  setCurrentPage(m_step);
  m_pNext->setFocus();
}

void CVyDlgSheetGroupManager::finish()
{
  dst::OdSmDatabase* db = m_pInfo->workDatabase;
  if (!db)
    return;
  // Sheet views and subset defaults go in before the save, so that they are part of the file
  // written.
  CVySheetViewsRefresh::addSheetViews(db->getSheetSet().get());
  m_pInfo->fillSubsetDefaults();
  // Taken now because the database is closed before the path is used for the last time.
  const QString file = QDir::toNativeSeparators(qs(db->getFileName()));
  if (!CSheetgroupsHelper::saveSmDb(db)) {
    // Nothing is closed: the user may choose another folder on the details page and try again.
    CVyMessageBox::critical(qobject_cast<QWidget*>(getHandle()), QString(),
                            tr("The drawing sheet set cannot be saved as %1.").arg(file));
    return;
  }
  // Folders are made only once the save has succeeded, and while the work database is still open
  // to be walked.
  if (m_pInfo->createFolders)
    m_pInfo->createFolderHierarchy();
  CVySheetGroupFileWatcher::GetWatcher()->unlockDwlForWrite(file);
  CSheetgroupsHelper::getSheetSetMgr()->closeDatabase(db);
  // Cleared so that closeDatabases does not close the same database again and only the example is
  // left to it.
  m_pInfo->workDatabase = nullptr;
  m_pInfo->closeDatabases();
  if (CVyPaletteSheetGroup* palette = CVySheetGroupController::Get()->GetWidget())
    palette->openSheetGroupFromFile(file);
  // Set before accept, so that the destructor treats the run as complete.
  m_finished = true;
  accept();
}

bool CVyDlgSheetGroupManager::IsContinueClosingDialog()
{
  return CVyMessageBox::warning(qobject_cast<QWidget*>(getHandle()), QString(),
                                tr("Do you want to quit the Create Drawing Sheet Set wizard?"),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

void CVyDlgSheetGroupManager::OnCancel()
{
  // Answering No leaves the dialog and its work database as they are.
  if (IsContinueClosingDialog())
    reject();
}
} // namespace SheetGroupWizard
