#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include "Sheetgroups/Dialogs/CVySheetGroupDlgUtils.h"
#include "Sheetgroups/Wizard/CVySSMPageCommonInfo.h"
#include "Sheetgroups/Wizard/CVySSMWizardPages.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvymessagebox.h"
#include "cvysheetgroupinterface.h"
#include "sharedui/cvyuicheckbox.h"
#include "sharedui/cvyuihorizontallayout.h"
#include "sharedui/cvyuilabel.h"
#include "sharedui/cvyuilistbox.h"
#include "sharedui/cvyuipushbutton.h"
#include "sharedui/cvyuitextedit.h"
#include "sharedui/cvyuiverticallayout.h"

using namespace VyUIKit;

namespace SheetGroupWizard
{
namespace
{
QString trStart(const char* text) { return QCoreApplication::translate("CVyCreationPage", text); }
QString trExample(const char* text) { return QCoreApplication::translate("CVyTemplateSelectionPage", text); }

CVyUILabel* label(const QString& text = QString(), bool wrap = false)
{
  auto* view = new CVyUILabel;
  view->setText(text);
  view->setWordWrap(wrap);
  if (!text.isEmpty())
    view->setTextAlignment(CVyUIBaseView::kAlignLeft);
  return view;
}

CVyUIVerticalLayout* column(int left, int top, int right, int bottom, bool noTopMargin)
{
  auto* view = new CVyUIVerticalLayout;
  view->setContentsMargins(left, top, right, bottom);
  if (noTopMargin)
    view->setProperty("styleclass", QStringLiteral("noTopMargin"));
  return view;
}

CVyUIHorizontalLayout* indented(const QString& text)
{
  auto* row = new CVyUIHorizontalLayout;
  row->setContentsMargins(20, 0, 40, 0);
  row->setProperty("styleclass", QStringLiteral("noTopMargin"));
  row->addView(label(text, true), 1);
  return row;
}

QWidget* widgetOf(CVyUIObject* view) { return qobject_cast<QWidget*>(view->getHandle()); }
} // namespace

// ---- Start --------------------------------------------------------------------------------------

CVyCreationPage::CVyCreationPage(CVySSMPageCommonInfo* info) : CVyTemplatePages(info)
{
  setContentsMargins(20, 15, 20, 15);
  CVyUIVerticalLayout* outer = column(10, 0, 0, 0, true);
  outer->addView(label(trStart("Create a drawing sheet set using:")));
  CVyUILabel* gap = label();
  gap->setMaximumHeight(5);
  outer->addView(gap);
  CVyUIVerticalLayout* choices = column(40, 0, 0, 0, true);
  m_pExample = new CVyUIRadioButton;
  m_pExample->setObjectName(QStringLiteral("exampleSheetSet"));
  m_pExample->setText(trStart("A drawing sheet set template"));
  choices->addView(m_pExample);
  choices->addView(indented(trStart("Creates a drawing sheet set using a DST file. The drawing sheet set "
                                    "template provides the subset structure "
                                    "and the default settings for the new drawing sheet set. This option "
                                    "lets you create folders according to "
                                    "the subset storage paths of the drawing sheet set. After creating the "
                                    "drawing sheet set, import sheets or "
                                    "create new sheets individually.")));
  CVyUILabel* gap2 = label();
  gap2->setMaximumHeight(5);
  choices->addView(gap2);
  m_pExisting = new CVyUIRadioButton;
  m_pExisting->setObjectName(QStringLiteral("existingDrawings"));
  m_pExisting->setText(trStart("Existing drawings"));
  choices->addView(m_pExisting);
  choices->addView(indented(trStart("Creates a drawing sheet set by specifying one or more folders that "
                                    "contain drawing files. You can duplicate "
                                    "the folder structure of the drawing files to use it as subsets "
                                    "structure in the sheet set and automatically "
                                    "import sheets from drawings file into the drawing sheet set.")));
  choices->addView(label());
  outer->addView(choices, 5.0f);
  addView(outer, 1);

  const bool existing = Settings::readInt(Settings::kPageGroup, L"CVyCreationPage_RBEmptyDST") != 0;
  m_pExisting->setChecked(existing);
  m_pExample->setChecked(!existing);
  setFlowTypeIndex();
}

CVyCreationPage::~CVyCreationPage()
{
  Settings::writeInt(Settings::kPageGroup, L"CVyCreationPage_RBEmptyDST", m_pExisting->isChecked() ? 1 : 0);
}

void CVyCreationPage::setFlowTypeIndex()
{
  if (m_pInfo)
    m_pInfo->flowTypeIndex = m_pExisting->isChecked() ? 1 : 0;
}

CVyString CVyCreationPage::getWindowTitle() { return CVyString(trStart("Start")); }

// ---- Drawing Sheet Set Template -----------------------------------------------------------------

CVyTemplateSelectionPage::CVyTemplateSelectionPage(CVySSMPageCommonInfo* info) : CVyTemplatePages(info)
{
  setContentsMargins(25, 20, 25, 20);
  auto* inner = new CVyUIVerticalLayout;
  auto* listRadio = new CVyUIRadioButton;
  listRadio->setObjectName(QStringLiteral("exampleListRadio"));
  listRadio->setText(trExample("Specify a drawing sheet set to use as an template:"));
  inner->addView(listRadio);
  m_pList = new CVyUIListBox;
  m_pList->setObjectName(QStringLiteral("exampleList"));
  inner->addView(m_pList, 1);
  inner->addView(label());
  m_pBrowseRadio = new CVyUIRadioButton;
  m_pBrowseRadio->setObjectName(QStringLiteral("exampleBrowseRadio"));
  m_pBrowseRadio->setText(trExample("Browse to another drawing sheet set to use as an template:"));
  inner->addView(m_pBrowseRadio);
  auto* row = new CVyUIHorizontalLayout;
  m_pPath = new CVyUITextEdit(CVyUIBaseView::kWidthMedium);
  m_pPath->setObjectName(QStringLiteral("examplePath"));
  m_pPath->setMinimumWidth(360);
  m_pPath->setMinimumHeight(25);
  m_pPath->setMaximumHeight(25);
  m_pBrowse = new CVyUIPushButton;
  m_pBrowse->setObjectName(QStringLiteral("exampleBrowse"));
  m_pBrowse->setText(trExample("Browse..."));
  m_pBrowse->setMinimumHeight(25);
  m_pBrowse->setMaximumHeight(25);
  row->addView(m_pPath, 1);
  row->addView(m_pBrowse);
  inner->addView(row);
  inner->addView(label(), 1.0f);
  addView(inner, 1);

  m_pList->selectionChanged().connect([this] { onTemplateSelectionChanged(); });
  m_pBrowseRadio->toggled().connect([this](bool checked) { onRbToggled(checked); });
  m_pBrowse->clicked().connect([this](bool) { onFileBrowse(); });
  m_pPath->editingFinished().connect([this] { onFilePathChanged(); });

  const bool browse = Settings::readInt(Settings::kPageGroup, L"CVyTemplateSelectionPage_RBUserExample") != 0;
  m_pBrowseRadio->setChecked(browse);
  listRadio->setChecked(!browse);
  onRbToggled(browse);
}

CVyTemplateSelectionPage::~CVyTemplateSelectionPage()
{
  Settings::writeInt(Settings::kPageGroup, L"CVyTemplateSelectionPage_RBUserExample",
                     m_pBrowseRadio->isChecked() ? 1 : 0);
  Settings::writeText(Settings::kPageGroup, L"CVyTemplateSelectionPage_TEFP", m_pPath->toolTip());
}

CVyString CVyTemplateSelectionPage::getWindowTitle()
{
  return CVyString(trExample("Drawing Sheet Set Template"));
}

void CVyTemplateSelectionPage::onRbToggled(bool checked)
{
  m_pPath->setEnabled(checked);
  m_pBrowse->setEnabled(checked);
  m_pList->setEnabled(!checked);
}

void CVyTemplateSelectionPage::initPage()
{
  if (m_listFilled)
    return;
  QString folder;
  if (CVySheetGroupInterface* service = GetVySheetSetInterface())
    folder = service->GetSheetSetTemplateFileLocation().toQString();
  if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('\\')) && !folder.endsWith(QLatin1Char('/')))
    folder += QLatin1Char('/');
  const QDir dir(QDir::fromNativeSeparators(folder));
  if (!folder.isEmpty() && dir.exists()) {
    const QStringList entries =
      dir.entryList({QStringLiteral("*.dst")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& entry : entries) {
      m_pList->addItem(entry.left(entry.size() - 4));
      m_pList->setItemData(m_pList->count() - 1,
                           QDir::toNativeSeparators(QStringLiteral("%1%2").arg(folder, entry)));
    }
  }
  if (m_pBrowseRadio->isChecked()) {
    const QString stored = Settings::readText(Settings::kPageGroup, L"CVyTemplateSelectionPage_TEFP");
    if (!stored.isEmpty()) {
      m_pPath->setText(stored);
      m_pPath->setToolTip(stored);
    }
  } else if (m_pList->count() > 0) {
    m_pList->setItemSelected(0, true);
    onTemplateSelectionChanged();
  }
  m_listFilled = true;
}

bool CVyTemplateSelectionPage::validatePage(NavigateButton button)
{
  if (button == Back)
    return true;
  const QString path = m_pPath->toolTip();
  if (path.isEmpty() || !QFileInfo::exists(path)) {
    CVyMessageBox::critical(widgetOf(this), QString(),
                            trExample("Cannot find the specified drawing sheet set data (DST) file."));
    return false;
  }
  return true;
}

void CVyTemplateSelectionPage::commitPage(NavigateButton button)
{
  if (!m_pInfo)
    return;
  if (button == Next) {
    m_pInfo->newSheetLocationEdited = false;
    m_pInfo->setSSFile(CVyString(QDir::toNativeSeparators(m_pPath->toolTip())));
  } else if (!m_pInfo->exampleDatabase.isNull()) {
    CSheetgroupsHelper::getSheetSetMgr()->closeDatabase(m_pInfo->exampleDatabase.get());
    m_pInfo->exampleDatabase.release();
  }
}

void CVyTemplateSelectionPage::onTemplateSelectionChanged()
{
  int row = m_pList->currentRow();
  if (row < 0) {
    const QList<int> selected = m_pList->selectedItems();
    row = selected.isEmpty() ? 0 : selected.first();
  }
  if (row >= m_pList->count())
    return;
  const QString path = m_pList->itemData(row).toString();
  m_pPath->setText(path);
  m_pPath->setToolTip(path);
}

void CVyTemplateSelectionPage::onFileBrowse()
{
  QString chosen;
  const QString start = m_pPath->toolTip();
  if (SheetGroupDlg::chooseExistingFile(
        trExample("Browse for Drawing Sheet Set"), trExample("Drawing Sheet Set (*.dst)&*.dst&&"),
        start.isEmpty() ? QString() : QFileInfo(start).absolutePath(), chosen) == 5100 &&
      !chosen.isEmpty()) {
    chosen = QDir::toNativeSeparators(chosen);
    m_pPath->setText(chosen);
    m_pPath->setToolTip(chosen);
  }
}

void CVyTemplateSelectionPage::onFilePathChanged() { m_pPath->setToolTip(m_pPath->text()); }
} // namespace SheetGroupWizard
