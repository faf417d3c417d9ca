/*
 * Builds the wizard page on which extracted rows are refined before output. The page's state lives
 * in m_settings: initPage loads it into the boxes and the table, and commitPage reads it back. The
 * three box handlers also write their own flag at once, while column order, hidden columns and
 * sorting stay in the table until commitPage. The rows come from the settings of other pages,
 * reached through the dialog, so without a dialog the table is not filled.
 */
#include "Dataextract/Wizard/cvydatafilterpage.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QWidget>

#include "cvyutils.h"
#include "sharedui/cvyuicheckbox.h"
#include "sharedui/cvyuihorizontallayout.h"
#include "sharedui/cvyuilabel.h"
#include "sharedui/cvyuipushbutton.h"
#include "sharedui/cvyuiverticallayout.h"

#include "Dataextract/Wizard/cvydatatableview.h"
#include "Dataextract/Wizard/cvydlgcolumndataformat.h"
#include "Dataextract/Wizard/cvydlgdataextraction.h"
#include "Dataextract/Wizard/cvydlgformula.h"

using namespace VyUIKit;

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyDataFilterPage", text); }
} // namespace

CVyDataFilterPage::CVyDataFilterPage(CVyDlgDataExtraction* dialog)
  : CVyTemplatePages(dialog), m_settings(new CVyRefinedDataSettings)
{
  // The widgets must exist before the connections below, which dereference their pointers.
  // Connecting afterwards also means that the initial setChecked calls in createUI reach no
  // handler.
  createUI();
  m_pCombine->stateChanged().connect([this](int) { onCombineIdenticalRowClicked(); });
  m_pName->stateChanged().connect([this](int) { onShowNameColumnClicked(); });
  m_pCount->stateChanged().connect([this](int) { onShowCountColumnClicked(); });
  m_pPreview->clicked().connect([this](bool) { onFullPreviewClick(); });
}

CVyDataFilterPage::~CVyDataFilterPage() = default;

void CVyDataFilterPage::createUI()
{
  auto* outer = new CVyUIVerticalLayout;
  outer->setContentsMargins(10, 10, 10, 10);
  addView(outer, 1);
  auto* column = new CVyUIVerticalLayout;
  column->setObjectName(QStringLiteral("verticalLayout"));
  column->setSpacing(7);
  outer->addView(column, 1);

  auto* intro = new CVyUILabel;
  intro->setText(tr("In this view you can reorder and sort columns, filter results, add formula columns, and "
                    "create external data links."));
  column->addView(intro);

  m_pTable = new CVyDataTableView(this);
  m_pTable->frontend()->setObjectName(QStringLiteral("dataTable"));
  // With this policy Qt shows no menu of its own for the rows or the header; it emits
  // customContextMenuRequested instead, and a menu appears only if something handles that signal.
  m_pTable->frontend()->setContextMenuPolicy(Qt::CustomContextMenu);
  m_pTable->frontend()->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  column->addView(m_pTable, 1);

  auto* row = new CVyUIHorizontalLayout;
  row->setMaximumHeight(80);
  row->setSpacing(5);
  auto* boxes = new CVyUIVerticalLayout;
  // Creates a checked box and appends it to the left column, so the order of the calls below is
  // the order on screen. initPage later replaces the initial state with the saved one.
  const auto box = [boxes](const QString& text) {
    auto* view = new CVyUICheckBox;
    view->setText(text);
    view->setChecked(true);
    boxes->addView(view);
    return view;
  };
  m_pCombine = box(tr("Combine &identical rows"));
  m_pCount = box(tr("Show c&ount column"));
  m_pName = box(tr("Show n&ame column"));
  boxes->addView(new CVyUILabel);
  row->addView(boxes);
  // The empty label is a spacer: its stretch of 1 takes the spare width and pushes the button
  // column to the right edge.
  row->addView(new CVyUILabel, 1);
  auto* buttons = new CVyUIVerticalLayout;
  buttons->setSpacing(5);
  m_pPreview = new CVyUIPushButton;
  m_pPreview->setText(tr("&Full Preview..."));
  m_pPreview->setIcon(CVyUtils::GetIcon(29, 16, true));
  m_pPreview->setMinimumHeight(28);
  m_pPreview->setMaximumHeight(28);
  m_pPreview->setMinimumWidth(110);
  buttons->addView(m_pPreview);
  buttons->addView(new CVyUILabel);
  row->addView(buttons);
  column->addView(row);
}

void CVyDataFilterPage::initPage()
{
  if (!m_pDialog)
    return;
  // The boxes are set before the table is filled. If a change here runs
  // onCombineIdenticalRowClicked, that handler rebuilds the table without the saved layout, and
  // the fuller initTableView call below then puts the layout back.
  m_pCombine->setChecked(m_settings->combineIdenticalRows);
  m_pCount->setChecked(m_settings->countColumn);
  m_pName->setChecked(m_settings->nameColumn);
  CVyDataSourceSettings* source = m_pDialog->getDataSourceSettings();
  CVySelectObjectSettings* objects = m_pDialog->getObjectSettings();
  CVySelectPropertySettings* properties = m_pDialog->getPropertySettings();
  // The table needs all three records. If one is missing it is left as it was, though the help
  // topic is still set.
  if (source && objects && properties)
    m_pTable->initTableView(source->collectedObjects, objects->objects, properties->properties,
                            m_settings->columnOrder, m_settings->hiddenColumns, m_settings->sortColumn,
                            m_settings->sortOrder);
  m_pDialog->setHelpId(1620);
}

void CVyDataFilterPage::commitPage()
{
  m_settings->combineIdenticalRows = m_pCombine->isChecked();
  m_settings->countColumn = m_pCount->isChecked();
  m_settings->nameColumn = m_pName->isChecked();
  // Order, hidden columns and sorting are read from the table itself because no handler records
  // them while the user works. Leaving the page without this call loses them.
  m_settings->columnOrder = m_pTable->getColumnsSequence();
  m_settings->hiddenColumns = m_pTable->hiddenColumns();
  QHeaderView* header = m_pTable->frontend()->horizontalHeader();
  m_settings->sortColumn = header->sortIndicatorSection();
  // The order is stored as a number: 0 for ascending, 1 for descending. initPage hands the same
  // number back to initTableView.
  m_settings->sortOrder = header->sortIndicatorOrder() == Qt::AscendingOrder ? 0 : 1;
  header->setMinimumHeight(header->height() - 5);
}

CVyString CVyDataFilterPage::getWindowTitle() { return CVyString(tr("Refine Data")); }

void CVyDataFilterPage::onCombineIdenticalRowClicked()
{
  // The flag is stored before the dialog is tested, so the setting follows the box even when there
  // is nothing to rebuild.
  m_settings->combineIdenticalRows = m_pCombine->isChecked();
  if (!m_pDialog)
    return;
  CVyDataSourceSettings* source = m_pDialog->getDataSourceSettings();
  CVySelectObjectSettings* objects = m_pDialog->getObjectSettings();
  CVySelectPropertySettings* properties = m_pDialog->getPropertySettings();
  // Unlike initPage, this passes no order, hidden columns or sorting, so the defaults of
  // initTableView apply to the rebuilt table.
  if (source && objects && properties)
    m_pTable->initTableView(source->collectedObjects, objects->objects, properties->properties);
}

void CVyDataFilterPage::onShowCountColumnClicked()
{
  m_settings->countColumn = m_pCount->isChecked();
  // The count column is addressed as index 0 and the name column, in the next handler, as index 1.
  // The table is not rebuilt; just the column's visibility changes.
  m_pTable->setIndexVisibility(0, m_settings->countColumn);
}

void CVyDataFilterPage::onShowNameColumnClicked()
{
  m_settings->nameColumn = m_pName->isChecked();
  m_pTable->setIndexVisibility(1, m_settings->nameColumn);
}

void CVyDataFilterPage::onFullPreviewClick() { CVyDlgFullPreview::showTableData(m_pDialog, m_pTable); }

void CVyDataFilterPage::onInsertFormulaColumn()
{
  // The dialog receives the address of the property page's own list, not a copy. Without a wizard
  // or its property settings nothing opens.
  if (CVySelectPropertySettings* properties = m_pDialog ? m_pDialog->getPropertySettings() : nullptr)
    VyDlgFormula::showWindow(m_pDialog, &properties->properties);
}

void CVyDataFilterPage::onColumnDataFormat()
{
  CVyDlgColumnDataFormat format;
  auto* window = qobject_cast<QWidget*>(format.getHandle());
  auto* wizard = m_pDialog ? qobject_cast<QWidget*>(m_pDialog->getHandle()) : nullptr;
  // Flags are passed together with the parent because a widget given a parent without a window
  // flag becomes an embedded child instead of a separate dialog. If either handle is not a
  // QWidget, the dialog runs with its own parent and flags.
  if (window && wizard)
    window->setParent(wizard, Qt::WindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                              Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
  format.exec();
}
