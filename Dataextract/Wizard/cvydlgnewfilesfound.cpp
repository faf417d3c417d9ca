/*
 * Lets the user choose which new drawings join the extraction and hands the answers to the data
 * source page. The table view turns each path into an unchecked row and later reads the rows back
 * as a map from full path to check state. OK, Cancel and the close hook go through setNewFiles
 * before the dialog ends, so the page gets the map on each of these routes and the dialog result
 * tells them apart.
 */
#include "Dataextract/Wizard/cvydlgnewfilesfound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>

#include "Dataextract/Wizard/cvydatasourcepage.h"
#include "sharedui/cvyuihorizontallayout.h"
#include "sharedui/cvyuilabel.h"
#include "sharedui/cvyuipushbutton.h"
#include "sharedui/cvyuiverticallayout.h"

using namespace VyUIKit;

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyDlgNewFilesFound", text); }
QString trTable(const char* text) { return QCoreApplication::translate("CVyNewFilesFoundTableView", text); }
} // namespace

CVyNewFilesFoundTableView::CVyNewFilesFoundTableView(CVyUIVerticalLayout* parent)
  : m_pParentLayout(parent), m_pModel(new CVyUITableModel(nullptr))
{
  frontend()->setModel(m_pModel);
  frontend()->SetModel(m_pModel);
  m_pModel->setCheckBoxColumn(true);
  m_pModel->addColumns({QString(), trTable("Drawing Name"), trTable("Folder")});
}

// The Qt view lets go of the model before this class, which created it, deletes it.
CVyNewFilesFoundTableView::~CVyNewFilesFoundTableView()
{
  if (CVyUITableViewFrontend* view = frontend())
    view->setModel(nullptr);
  delete m_pModel;
}

void CVyNewFilesFoundTableView::initNewFilesTableView(const QStringList& paths)
{
  // The headings are added again right after the clear, before the first row goes in.
  m_pModel->clearTable();
  m_pModel->addColumns({QString(), trTable("Drawing Name"), trTable("Folder")});
  for (const QString& path : paths) {
    const QFileInfo info(path);
    // Two texts serve three columns, as the first column is the check box. "/plans/a.dxf" gives
    // "a.dxf" and "/plans"; getNewFilesCheckState relies on this order.
    auto* item = new CVyUITableItem({info.fileName(), QDir::toNativeSeparators(info.absolutePath())});
    item->setCheckState(Qt::Unchecked);
    m_pModel->addFileItem(item);
    frontend()->setRowHeight(m_pModel->rowCount() - 1, 20);
  }
}

void CVyNewFilesFoundTableView::setTableProperty()
{
  CVyUITableViewFrontend* view = frontend();
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setShowGrid(false);
  QHeaderView* header = view->horizontalHeader();
  header->setMinimumSectionSize(25);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header->setStretchLastSection(true);
  header->setHighlightSections(false);
  header->setSortIndicatorShown(false);
  // Sections can be set up just when they exist, so the model needs its columns before this runs.
  if (header->count() > 0) {
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->resizeSection(0, 25);
  }
  if (header->count() > 2) {
    header->setSectionResizeMode(1, QHeaderView::Interactive);
    header->setSectionResizeMode(2, QHeaderView::Interactive);
  }
  header->setMinimumHeight(header->height() + 5);
  view->verticalHeader()->hide();
  m_pModel->setHeaderView(header);
}

void CVyNewFilesFoundTableView::getNewFilesCheckState(std::map<QString, bool>& states) const
{
  for (int row = 0; row < m_pModel->rowCount(); ++row) {
    const CVyUITableItem* item = m_pModel->item(row);
    if (!item)
      continue;
    // A partially checked row counts as included too.
    const bool include = item->checkState() != Qt::Unchecked;
    const QStringList& texts = item->texts();
    if (texts.size() < 2)
      continue;
    // Folder and name are joined again: "/plans" and "a.dxf" give "/plans/a.dxf" with the
    // platform's separator. A path already in the map keeps its first state, because emplace does
    // not overwrite.
    states.emplace(texts.at(1) + QDir::separator() + texts.at(0), include);
  }
}

void Ui_VyDlgNewFilesFound::setupUi(CVyDlgNewFilesFound* dialog)
{
  if (dialog->objectName().isEmpty())
    dialog->setObjectName(QStringLiteral("VyDlgNewFilesFound"));
  dialog->setWindowTitle(QString());
}

CVyDlgNewFilesFound::CVyDlgNewFilesFound(CVyDataSourcePage* page, const QStringList& files)
  : m_pPage(page), m_files(files)
{
  setIsRejectCallObject(this);
}

// Withdraws the pointer registered in the constructor, so that no reference to a destroyed dialog
// stays behind.
CVyDlgNewFilesFound::~CVyDlgNewFilesFound() { setIsRejectCallObject(nullptr); }

void CVyDlgNewFilesFound::setupUi()
{
  // This call empties the title and createLayouts sets the real one, so it has to come first. The
  // connections come last because createLayouts creates the buttons.
  m_ui.setupUi(this);
  createLayouts();
  m_pOk->clicked().connect([this](bool) { OnOk(); });
  m_pCancel->clicked().connect([this](bool) { OnCancel(); });
}

void CVyDlgNewFilesFound::createLayouts()
{
  setWindowTitle(tr("New Drawings Found"));
  CVyUIVerticalLayout* layout = GetLayout();
  layout->setMinimumSize(QSize(520, 300));
  auto* outer = new CVyUIVerticalLayout;
  outer->setObjectName(QStringLiteral("verticalLayout"));
  outer->setContentsMargins(10, 10, 10, 10);
  auto* inner = new CVyUIVerticalLayout;
  // Adds to the inner layout at once, so the order of the calls is the order on screen.
  const auto label = [inner](const QString& text) {
    auto* view = new CVyUILabel;
    view->setText(text);
    view->setTextAlignment(CVyUIBaseView::kAlignLeft);
    inner->addView(view);
  };
  label(tr("New drawings exist in one or more folders in this data extraction."));
  label(tr("Specify the drawings that you want to include in this extraction:"));
  m_pTable = new CVyNewFilesFoundTableView(inner);
  m_pTable->initNewFilesTableView(m_files);
  m_pTable->setTableProperty();
  inner->addView(m_pTable, 1);
  label(
    tr("Note: Drawings not added now can be added later by checking them on the Define Data Source Page"));
  outer->addView(inner, 1);

  auto* row = new CVyUIHorizontalLayout;
  // The empty label takes the spare width and pushes the buttons to the right.
  row->addView(new CVyUILabel, 1);
  m_pOk = new CVyUIPushButton;
  m_pOk->setObjectName(QStringLiteral("ok"));
  m_pOk->setText(QStringLiteral("&OK"));
  m_pCancel = new CVyUIPushButton;
  m_pCancel->setObjectName(QStringLiteral("cancel"));
  m_pCancel->setText(tr("&Cancel"));
  // Both buttons share a minimum width measured from the Cancel text: 40 pixels of text give 58.
  // It stays 0 if the handle is not a QPushButton.
  int width = 0;
  if (auto* cancel = qobject_cast<QPushButton*>(m_pCancel->getHandle()))
    width = QFontMetrics(cancel->font()).boundingRect(cancel->text()).width() + 18;
  for (CVyUIPushButton* button : {m_pOk, m_pCancel}) {
    button->setMaximumHeight(25);
    button->setMinimumWidth(width);
    row->addView(button);
  }
  outer->addView(row);
  layout->addView(outer, 1);
}

// Does nothing without a page or before setupUi has made the table. Otherwise the new map replaces
// the page's earlier choices as a whole.
void CVyDlgNewFilesFound::setNewFiles()
{
  if (!m_pPage || !m_pTable)
    return;
  std::map<QString, bool> states;
  m_pTable->getNewFilesCheckState(states);
  m_pPage->newDrawingChoices() = states;
}

void CVyDlgNewFilesFound::OnOk()
{
  setNewFiles();
  accept();
}

void CVyDlgNewFilesFound::OnCancel()
{
  setNewFiles();
  reject();
}

// Stores the choices for a close that bypasses the buttons; after OnOk or OnCancel it would just
// write the same map again.
bool CVyDlgNewFilesFound::IsContinueClosingDialog()
{
  setNewFiles();
  return true;
}
