/*
 * Runs the wizard step where kinds of entities are ticked for extraction, and keeps the choice in
 * a settings record that the page owns. initPage loads the record into the widgets and the table,
 * the option handlers write a change to the record and then have the table filter again, and
 * commitPage reads everything back. The table's viewUpdated signal leads to onTableViewUpdate,
 * which enables or disables the dialog's Next button. The right-click menu changes check states in
 * bulk or opens a display name for editing. A block's picture is rendered off screen and put on a
 * label.
 */
#include "Dataextract/Wizard/cvyselectionpage.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPixmap>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbEntity.h"
#include "DbTable.h"
#include "RxDictionary.h"
#include "RxSysRegistry.h"
#include "Dataextract/Wizard/cvydlgdataextraction.h"
#include "Dataextract/Wizard/cvyobjecttableview.h"
#include "cvypreviewwidget.h"
#include "sharedui/cvyuiaction.h"
#include "sharedui/cvyuicheckbox.h"
#include "sharedui/cvyuihorizontallayout.h"
#include "sharedui/cvyuilabel.h"
#include "sharedui/cvyuimenu.h"
#include "sharedui/cvyuiverticallayout.h"

using namespace VyUIKit;

namespace
{
// The context string is the key under which translations are stored; changing it makes these texts
// fall back to their source wording.
QString tr(const char* text) { return QCoreApplication::translate("CVySelectionPage", text); }

const char* const kMenuStyle =
  "QMenu { color: #000; background: #F0F0F0; }QMenu::item:selected { color: #fff; background: #33a0ff; }";

CVyUIVerticalLayout* heading(const QString& text)
{
  auto* box = new CVyUIVerticalLayout;
  box->setBorderWidth(0, 0, 0, 1);
  auto* label = new CVyUILabel;
  label->setText(text);
  label->setBoldText(true);
  label->setTextAlignment(CVyUIBaseView::kAlignLeft);
  box->addView(label);
  return box;
}
} // namespace

// The settings record is made before the body runs because createUI ends in updateUI, which reads
// it. The signals are connected after createUI, since the widgets do not exist earlier and their
// first values must not reach the handlers.
CVySelectionPage::CVySelectionPage(CVyDlgDataExtraction* dialog)
  : CVyTemplatePages(dialog), m_settings(new CVySelectObjectSettings)
{
  createUI();
  m_pAllTypes->stateChanged().connect([this](int) { onDisplayAllTypesCheckBoxClicked(); });
  m_pBlocks->clicked().connect([this] { onDisplayBlockRadioBtnClicked(); });
  m_pNonBlocks->clicked().connect([this] { onDisplayNonBlockRadioBtnClicked(); });
  m_pAttributes->stateChanged().connect([this](int) { onDisplayBlkAttrOnlyCheckBoxClicked(); });
  m_pInUse->stateChanged().connect([this](int) { onDisplayObjCurrUseCheckBoxClicked(); });
  m_pTable->viewUpdated().connect([this] { onTableViewUpdate(); });
}

// The table is taken out of the layout before it is deleted, so the layout is not left holding a
// pointer to a destroyed view.
CVySelectionPage::~CVySelectionPage()
{
  if (m_pMainLayout && m_pTable)
    m_pMainLayout->removeView(m_pTable);
  delete m_pTable;
  m_pTable = nullptr;
}

void CVySelectionPage::createUI()
{
  m_pMainLayout = new CVyUIVerticalLayout;
  m_pMainLayout->setContentsMargins(10, 10, 10, 10);
  m_pMainLayout->setSpacing(7);
  addView(m_pMainLayout, 1);
  m_pMainLayout->addView(heading(tr("Select the entities to extract data from")));

  m_pTable = new CVyObjectTableView(this);
  m_pTable->setObjectName(QStringLiteral("objects"));
  m_pMainLayout->addView(m_pTable, 1);
  CVyUITableViewFrontend* view = m_pTable->frontend();
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  view->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  // The view is also the context object, so Qt drops the connection when the view dies. A click on
  // the empty area below the rows gives an invalid index and opens no menu.
  QObject::connect(view, &QWidget::customContextMenuRequested, view, [this, view](const QPoint& point) {
    if (view->indexAt(point).isValid())
      showMenu(point, nullptr, false);
  });
  QObject::connect(view->horizontalHeader(), &QWidget::customContextMenuRequested, view,
                   [this, view](const QPoint& point) {
                     if (view->indexAt(point).isValid())
                       showMenu(point, nullptr, true);
                   });

  auto* headings = new CVyUIHorizontalLayout;
  headings->setSpacing(7);
  headings->addView(heading(tr("Display options")), 1);
  auto* previewHeading = new CVyUIHorizontalLayout;
  previewHeading->setBorderWidth(0, 0, 0, 1);
  previewHeading->setContentsMargins(0, 0, 35, 0);
  auto* previewTitle = new CVyUILabel;
  previewTitle->setText(tr("Preview"));
  previewTitle->setBoldText(true);
  previewHeading->addView(previewTitle);
  // The empty label has the stretch factor, so it takes the spare width and keeps the title at the
  // left.
  previewHeading->addView(new CVyUILabel, 1);
  headings->addView(previewHeading);
  m_pMainLayout->addView(headings);

  auto* options = new CVyUIHorizontalLayout;
  options->setContentsMargins(10, 0, 0, 0);
  auto* left = new CVyUIVerticalLayout;
  m_pAllTypes = new CVyUICheckBox;
  m_pAllTypes->setObjectName(QStringLiteral("allTypes"));
  m_pAllTypes->setText(tr("Display all entity &types"));
  m_pAllTypes->setChecked(true);
  left->addView(m_pAllTypes);
  auto* radios = new CVyUIVerticalLayout;
  radios->setContentsMargins(15, 0, 0, 0);
  m_pBlocks = new CVyUIRadioButton;
  m_pBlocks->setObjectName(QStringLiteral("blocksOnly"));
  m_pBlocks->setText(tr("Display &blocks only"));
  m_pBlocks->setChecked(true);
  m_pNonBlocks = new CVyUIRadioButton;
  m_pNonBlocks->setObjectName(QStringLiteral("nonBlocksOnly"));
  m_pNonBlocks->setText(tr("Display n&on-blocks only"));
  radios->addView(m_pBlocks);
  radios->addView(m_pNonBlocks);
  left->addView(radios);
  options->addView(left);
  auto* middle = new CVyUIVerticalLayout;
  middle->setContentsMargins(42, 0, 0, 0);
  m_pAttributes = new CVyUICheckBox;
  m_pAttributes->setObjectName(QStringLiteral("attributesOnly"));
  m_pAttributes->setText(tr("Display blocks with &attributes only"));
  m_pInUse = new CVyUICheckBox;
  m_pInUse->setObjectName(QStringLiteral("inUseOnly"));
  m_pInUse->setText(tr("&Display entities currently in-use only"));
  m_pInUse->setChecked(true);
  middle->addView(m_pAttributes);
  middle->addView(m_pInUse);
  middle->addView(new CVyUILabel);
  options->addView(middle);
  options->addView(new CVyUILabel, 1);
  m_pPreviewBox = new CVyUIVerticalLayout;
  m_pPreviewBox->setContentsMargins(0, 0, 15, 0);
  m_pPreview = new CVyUILabel;
  m_pPreview->setObjectName(QStringLiteral("preview"));
  m_pPreviewBox->addView(m_pPreview);
  options->addView(m_pPreviewBox);
  m_pMainLayout->addView(options);
  // The checks set above are only starting values; this call replaces them with those of the
  // record.
  updateUI();
}

// Copies the record to the widgets. The radio buttons are usable only while all types are not
// shown, but the attributes box follows blocksOnly alone: with displayAllTypes and blocksOnly both
// true, the radios are disabled and the attributes box is enabled. A handler set off by setChecked
// writes back the value just read, so the record does not change.
void CVySelectionPage::updateUI()
{
  const CVySelectObjectSettings& record = *m_settings;
  m_pAllTypes->setChecked(record.displayAllTypes);
  m_pBlocks->setEnabled(!record.displayAllTypes);
  m_pNonBlocks->setEnabled(!record.displayAllTypes);
  m_pBlocks->setChecked(record.blocksOnly);
  m_pNonBlocks->setChecked(!record.blocksOnly);
  m_pAttributes->setEnabled(record.blocksOnly);
  m_pAttributes->setChecked(record.blocksWithAttributesOnly);
  m_pInUse->setChecked(record.inUseOnly);
}

CVyString CVySelectionPage::getWindowTitle() { return CVyString(tr("Select Entities")); }

void CVySelectionPage::onDisplayAllTypesCheckBoxClicked()
{
  m_settings->displayAllTypes = m_pAllTypes->isChecked();
  m_pBlocks->setEnabled(!m_settings->displayAllTypes);
  m_pNonBlocks->setEnabled(!m_settings->displayAllTypes);
  m_pTable->updateFilter();
}

// One flag in the record stands behind both radio buttons, so each of the two handlers sets both
// buttons itself. The record changes before updateFilter, so that a filter which reads settings()
// sees the new choice.
void CVySelectionPage::onDisplayBlockRadioBtnClicked()
{
  m_settings->blocksOnly = true;
  m_pBlocks->setChecked(true);
  m_pNonBlocks->setChecked(false);
  m_pAttributes->setEnabled(true);
  m_pTable->updateFilter();
}

void CVySelectionPage::onDisplayNonBlockRadioBtnClicked()
{
  m_settings->blocksOnly = false;
  m_pBlocks->setChecked(false);
  m_pNonBlocks->setChecked(true);
  m_pAttributes->setEnabled(false);
  m_pTable->updateFilter();
}

void CVySelectionPage::onDisplayBlkAttrOnlyCheckBoxClicked()
{
  m_settings->blocksWithAttributesOnly = m_pAttributes->isChecked();
  m_pTable->updateFilter();
}

void CVySelectionPage::onDisplayObjCurrUseCheckBoxClicked()
{
  m_settings->inUseOnly = m_pInUse->isChecked();
  m_pTable->updateFilter();
}

void CVySelectionPage::initPage()
{
  updateUI();
  CVyDataSourceSettings* source = m_pDialog ? m_pDialog->getDataSourceSettings() : nullptr;
  CVyCreationSettings* creation = m_pDialog ? m_pDialog->getCreationSettings() : nullptr;
  // The instances of an earlier visit are dropped first, so coming back to the page does not add
  // each class a second time.
  m_classInstances.clear();
  if (m_settings->displayAllTypes)
    if (OdRxDictionaryPtr classes = odrxClassDictionary())
      for (OdRxDictionaryIteratorPtr it = classes->newIterator(OdRx::kDictCollated); !it->done();
           it->next()) {
        OdRxClass* type = OdRxClass::cast(it->object()).get();
        // Entries that are not entity classes are passed over, and so are classes without a
        // constructor function, such as abstract bases, from which no instance can be made.
        if (!type || !type->isDerivedFrom(OdDbEntity::desc()) || !type->constructor())
          continue;
        OdRxObjectPtr instance = type->create();
        if (!instance.isNull())
          m_classInstances.push_back(instance);
      }
  // True only for a new extraction that does not start from a template; without a dialog or
  // creation settings it is false.
  const bool defaultChecked = creation && creation->createNew && !creation->useTemplate;
  // Stands in for the collected objects when there is no data source, so the table is still
  // initialised, with an empty list.
  static const std::vector<CVyCollectedObject> none;
  m_pTable->initTableView(source ? source->collectedObjects : none, m_settings->objects, m_classInstances,
                          defaultChecked);
  m_pTable->setTableProperty(m_settings->sortColumn, m_settings->sortOrder);
  m_pTable->frontend()->sortByColumn(m_settings->sortColumn,
                                     m_settings->sortOrder == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
  // Sets the Next button for the rows just loaded, without relying on the table to have sent its
  // signal.
  onTableViewUpdate();
  if (m_pDialog)
    m_pDialog->setHelpId(1618);
}

void CVySelectionPage::commitPage()
{
  // Kinds that the sources do not hold now keep their stored choice for when they are back.
  std::map<CVyString, CVyStorage> kept;
  // With A, B and C stored and only A and C in the table, kept holds B. The record is cut down to
  // B before saveToStorage is handed the map, so no old entry for A or C remains in it at that
  // point.
  for (const auto& entry : m_settings->objects)
    if (!m_pTable->hasRow(entry.first))
      kept.insert(entry);
  m_settings->objects = kept;
  m_pTable->saveToStorage(m_settings->objects);
  m_settings->displayAllTypes = m_pAllTypes->isChecked();
  m_settings->blocksOnly = m_pBlocks->isChecked();
  m_settings->blocksWithAttributesOnly = m_pAttributes->isChecked();
  m_settings->inUseOnly = m_pInUse->isChecked();
  QHeaderView* header = m_pTable->frontend()->horizontalHeader();
  m_settings->sortColumn = header->sortIndicatorSection();
  // The encoding must match initPage, which reads 0 as ascending and any other number as
  // descending.
  m_settings->sortOrder = header->sortIndicatorOrder() == Qt::AscendingOrder ? 0 : 1;
  header->setMinimumHeight(header->height() - 5);
}

void CVySelectionPage::onTableViewUpdate()
{
  if (m_pDialog)
    m_pDialog->setNextEnable(m_pTable->anyShownChecked());
}

// The menu lives on the stack, which works because exec returns only after it has closed. Display
// name editing is left out for the header, where no single row is meant.
void CVySelectionPage::showMenu(const QPoint& point, void*, bool header)
{
  CVyUIMenu menu;
  const auto add = [&menu, this](const QString& text, void (CVySelectionPage::*member)()) {
    auto* action = new CVyUIAction;
    action->setText(text);
    action->triggered().connect([this, member](bool) { (this->*member)(); });
    menu.addAction(action);
  };
  add(tr("Check All"), &CVySelectionPage::onCheckAll);
  add(tr("Uncheck All"), &CVySelectionPage::onUncheckAll);
  add(tr("Invert Selection"), &CVySelectionPage::onInvertSelection);
  if (!header)
    add(tr("Edit display Name"), &CVySelectionPage::onEditDisplayName);
  if (auto* window = qobject_cast<QMenu*>(menu.getHandle())) {
    window->setStyleSheet(QLatin1String(kMenuStyle));
    // Qt reports the click position of a scroll area in viewport coordinates, hence the mapping
    // through the viewport and not the view.
    window->exec(m_pTable->frontend()->viewport()->mapToGlobal(point));
  }
}

// Mode 0 checks, mode 1 unchecks and mode 2 flips each row of the model. In mode 2 anything other
// than fully checked becomes checked.
void CVySelectionPage::setAllStates(int mode)
{
  CVyUITableModel* model = m_pTable->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    CVyUITableItem* item = model->item(row);
    int state = mode == 0 ? Qt::Checked : Qt::Unchecked;
    if (mode == 2)
      state = item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    item->setCheckState(state);
  }
  m_pTable->frontend()->viewport()->update();
  // Called once after the loop, so the Next button matches the final states.
  onTableViewUpdate();
}

void CVySelectionPage::onCheckAll() { setAllStates(0); }
void CVySelectionPage::onUncheckAll() { setAllStates(1); }
void CVySelectionPage::onInvertSelection() { setAllStates(2); }

void CVySelectionPage::onEditDisplayName()
{
  CVyUITableViewFrontend* view = m_pTable->frontend();
  const QModelIndex current = view->currentIndex();
  if (!current.isValid())
    return;
  // Whichever cell of the row is current, editing goes to column 2, the display name.
  const QModelIndex cell = current.sibling(current.row(), 2);
  if (!cell.isValid())
    return;
  view->setCurrentIndex(cell);
  view->edit(cell);
}

// Renders the definition of a block reference; a null object or another kind of entity clears the
// picture instead.
void CVySelectionPage::updatePreview(const OdRxObjectPtr& object)
{
  const OdDbBlockReference* reference = OdDbBlockReference::cast(object.get()).get();
  // A table entity is itself derived from the block reference class, so it passes the cast and has
  // to be excluded by name. A null object fails the first test, so it is not dereferenced in the
  // second.
  if (!reference || object->isKindOf(OdDbTable::desc())) {
    hidePreviewWidget();
    return;
  }
  CVyPreviewWidget widget;
  widget.setFixedSize(70, 70);
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject());
  if (!block.isNull())
    widget.CreatePreviewForDrawable(block.get());
  // grab paints the widget into a pixmap without it being shown, so the widget can be local. If
  // the block could not be opened, the picture is that of a widget with no drawable.
  m_pPreview->setPixmap(widget.grab());
}

void CVySelectionPage::hidePreviewWidget()
{
  // A new, empty label in the old one's place: the last picture goes.
  m_pPreviewBox->removeView(m_pPreview);
  // A pointer taken earlier from previewLabel() is dangling after this. The new label gets the
  // same object name, so a lookup by name still works.
  delete m_pPreview;
  m_pPreview = new CVyUILabel;
  m_pPreview->setObjectName(QStringLiteral("preview"));
  m_pPreviewBox->addView(m_pPreview);
}
