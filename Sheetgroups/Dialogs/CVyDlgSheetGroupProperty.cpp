/*
 * Shows a sheet set's properties in five tables and writes the edits back when OK is pressed. The
 * constructor builds the tables and fills them from the set, keeping a copy of several values as
 * they were shown. Browse buttons inside cells go through OnDelegateBtnClick to a handler that
 * updates members and cell texts only. OnOk compares cells and members with the shown copies, so
 * that untouched file references keep their stored form, then writes to the set and may pass
 * creation settings on to nested subsets. Rows are addressed by number throughout, so the label
 * order in createUi binds all the other methods.
 */
#include "Sheetgroups/Dialogs/CVyDlgSheetGroupProperty.h"

#include <algorithm>
#include <map>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

#include "Sheetgroups/Dialogs/CVyDlgSelectSheetCreationTemplate.h"
#include "Sheetgroups/Dialogs/CVyEditDelegate.h"
#include "Sheetgroups/Dialogs/CVySheetGroupDlgUtils.h"
#include "Sheetgroups/Dialogs/CVySheetGroupProjectGroupBox.h"
#include "Sheetgroups/Placement/CSheetgroupsPlacement.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvymessagebox.h"
#include "cvyqtdialogbuttonbox.h"
#include "cvyqtscrollareawidgetcontents.h"

namespace
{
QString qs(const OdString& s) { return QString::fromStdWString(s.str()); }
OdString od(const QString& s) { return OdString(s.toStdWString()); }

// One instance for the whole program, shared by all dialogs of this class. Being a local static,
// it is built at first use, so callbacks can be registered before any dialog exists.
CVyDlgSheetGroupProperty::SheetViewDialogs& sheetViewDialogs()
{
  static CVyDlgSheetGroupProperty::SheetViewDialogs dialogs;
  return dialogs;
}

// The file a reference names as shown: the resolved one, else the stored one.
QString referenceFile(const dst::OdSmFileReference* reference)
{
  if (!reference)
    return QString();
  // Callers compare and display this form, while the stored name may differ from it. That is why
  // OnOk must not write it back for a reference the user left alone.
  const QString resolved = qs(reference->resolveFileName());
  return resolved.isEmpty() ? qs(reference->getFileName()) : resolved;
}

QString yesText() { return CVyEditDelegate::getComboBoxValue(CVyEditDelegate::kYesNo, true); }

// Marks the value cell in column 1 for the edit delegate. The item must already exist, since it is
// used without a check. For browse cells the parameter is a key, and the same strings are compared
// with the button's object name in OnDelegateBtnClick, so both places have to change together.
void setKind(QTableWidget* table, int row, int kind, const QVariant& param = QVariant())
{
  QTableWidgetItem* item = table->item(row, 1);
  item->setData(CVyEditDelegate::kKindRole, kind);
  if (param.isValid())
    item->setData(CVyEditDelegate::kParamRole, param);
}

// Column 0's role holding a custom property's place in the list.
constexpr int kOrderRole = Qt::UserRole;
} // namespace

// Replaces the whole set of callbacks; one left empty in the argument is empty afterwards, even if
// it was registered before.
void CVyDlgSheetGroupProperty::SetSheetViewDialogs(const SheetViewDialogs& dialogs)
{
  sheetViewDialogs() = dialogs;
}

bool CVyDlgSheetGroupProperty::HasSheetViewDialogs()
{
  const SheetViewDialogs& dialogs = sheetViewDialogs();
  // True only when all three are registered. The click handlers still test their own callback, so
  // a partial registration leaves the other buttons without effect.
  return dialogs.modelViewLocations && dialogs.labelBlock && dialogs.calloutBlocks;
}

CVyDlgSheetGroupProperty::CVyDlgSheetGroupProperty(QWidget* parent, dst::OdSmDatabase* db, bool newSheetSet,
                                                   const QString& folder, bool askForNestedSubsets)
  : CVyBaseDlgProperty(parent), m_db(db), m_newSheetSet(newSheetSet), m_folder(folder),
    m_askForNestedSubsets(askForNestedSubsets)
{
  setObjectName(QStringLiteral("SSM_CVyDlgSheetGroupProperty"));
  createUi();
  // Has to follow createUi, because it writes into table items that are created there.
  fillUiWithInitData();
}

CVyDlgSheetGroupProperty::~CVyDlgSheetGroupProperty() = default;

// Maps a field number to its value cell. In the first range the number is itself the row; the
// other two subtract the first field of their group, so the field one above kProjectNumber is row
// 1 of the project table. Page setup overrides lie outside the first range and are sent to row 6
// explicitly. Any other number gives null, which callers must expect.
QTableWidgetItem* CVyDlgSheetGroupProperty::getField(int field) const
{
  if (field >= kName && field <= kCalloutBlocks)
    return m_sheetSetTable->item(field, 1);
  if (field >= kProjectNumber && field <= kProjectMilestone)
    return m_projectTable->item(field - kProjectNumber, 1);
  if (field >= kSheetStorageLocation && field <= kPromptForTemplate)
    return m_creationTable->item(field - kSheetStorageLocation, 1);
  if (field == kPageSetupOverrides)
    return m_sheetSetTable->item(6, 1);
  return nullptr;
}

void CVyDlgSheetGroupProperty::createUi()
{
  auto* layout = new QVBoxLayout(this);
  QWidget* contents = nullptr;
  QVBoxLayout* boxes = createScrollColumn(layout, contents);

  // The table is passed as a reference to the member pointer, so createTable sets the member
  // itself. The lambda must run once for each table before any item is touched below.
  auto makeBox = [&](const QString& title, QTableWidget*& table, const QStringList& labels) {
    auto* box = new CVySheetGroupProjectGroupBox(contents);
    box->setTitle(QStringLiteral(" ") + title);
    box->setCollapsed(false);
    createTable(table, box, labels);
    boxes->addWidget(box);
  };
  // The position of a label is its row number everywhere else: 0 is the name, 2 the description, 6
  // the overrides file. Inserting a label in the middle shifts the rows that getField,
  // fillUiWithInitData and OnOk address.
  makeBox(tr("Drawing Sheet Set"), m_sheetSetTable,
          {tr("Name"), tr("Drawing sheet set data file"), tr("Description"), tr("Model view"),
           tr("Label block for views"), tr("Callout blocks"), tr("Page layout overrides file")});
  makeBox(tr("Project Control"), m_projectTable,
          {tr("Project number"), tr("Project name"), tr("Project phase"), tr("Project milestone")});
  makeBox(
    tr("Drawing Sheet Creation"), m_creationTable,
    {tr("Drawing sheet storage location"), tr("Drawing sheet creation template"), tr("Prompt for template")});
  // The custom property tables start without rows; UpdateCustomPropertyTables creates them from
  // the set's properties.
  makeBox(tr("Drawing Sheet Set Custom Properties"), m_sheetSetCustomTable, {});
  makeBox(tr("Drawing Sheet Custom Properties"), m_sheetCustomTable, {});
  boxes->addStretch();
  m_sheetSetTable->setObjectName(QStringLiteral("sheetSetTable"));
  m_projectTable->setObjectName(QStringLiteral("projectTable"));
  m_creationTable->setObjectName(QStringLiteral("sheetCreationTable"));
  m_sheetSetCustomTable->setObjectName(QStringLiteral("sheetSetCustomPropertyTable"));
  m_sheetCustomTable->setObjectName(QStringLiteral("sheetCustomPropertyTable"));

  // The data file path is shown for information only: it comes from the database or the target
  // folder, and OnOk does not read it back.
  setKind(m_sheetSetTable, 1, CVyEditDelegate::kReadOnlyCell);
  setKind(m_sheetSetTable, 3, CVyEditDelegate::kBrowseCell, QStringLiteral("ModelView"));
  setKind(m_sheetSetTable, 4, CVyEditDelegate::kBrowseCell, QStringLiteral("LabelBlockViews"));
  setKind(m_sheetSetTable, 5, CVyEditDelegate::kBrowseCell, QStringLiteral("CalloutBlocks"));
  setKind(m_sheetSetTable, 6, CVyEditDelegate::kBrowseCell, QStringLiteral("PageSetupOverridesFile"));
  setKind(m_creationTable, 0, CVyEditDelegate::kBrowseCell, QStringLiteral("SheetStorageLocation"));
  setKind(m_creationTable, 1, CVyEditDelegate::kBrowseCell, QStringLiteral("SheetCreationTemplate"));
  setKind(m_creationTable, 2, CVyEditDelegate::kChoiceCell, CVyEditDelegate::kYesNo);
  if (!(SheetGroupDlg::debugMode2() & SheetGroupDlg::kDebugMode2OwnLook))
    m_sheetSetTable->item(1, 1)->setForeground(QColor(125, 125, 125));

  auto* row = new QHBoxLayout();
  row->addStretch();
  auto* edit = new QPushButton(tr("Edit Custom Properties..."), this);
  edit->setObjectName(QStringLiteral("editCustomPropertiesButton"));
  // Leaves 19 pixels beyond the text, so a translated label 150 pixels wide gives a minimum of
  // 169.
  edit->setMinimumWidth(edit->fontMetrics().boundingRect(edit->text()).width() + 19);
  row->addWidget(edit);
  layout->addLayout(row);
  connect(edit, &QPushButton::clicked, this, &CVyDlgSheetGroupProperty::OnEditCustomPropertyBtnClick);
  layout->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Fixed));

  auto* box =
    new CVyQtDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  layout->addWidget(box);
  pGlobalOkButton = box->button(QDialogButtonBox::Ok);
  connect(box->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &CVyDlgSheetGroupProperty::OnOk);
  connect(box->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
          &CVyDlgSheetGroupProperty::OnCancel);
  connect(box->button(QDialogButtonBox::Help), &QPushButton::clicked, this, &CVyDialog::Help);
}

// Copies the set into the tables and remembers the shown values that OnOk later compares against.
// Without a database or sheet set the tables stay blank, and OnOk then accepts without writing
// anything.
void CVyDlgSheetGroupProperty::fillUiWithInitData()
{
  dst::OdSmSheetSetPtr set = m_db ? m_db->getSheetSet() : dst::OdSmSheetSetPtr();
  if (set.isNull())
    return;
  const QString name = qs(set->getName());
  setWindowTitle(tr("Drawing Sheet Set Properties - ") + name);
  // A new set has no file yet, so its future path is composed: on Windows, folder C:\Sets and name
  // Plan show C:\Sets\Plan.dst. An existing set shows the file name of its database.
  const QString dataFile =
    m_newSheetSet ? QDir::toNativeSeparators(m_folder + QDir::separator() + name + QStringLiteral(".dst"))
                  : qs(m_db->getFileName());
  m_sheetSetTable->item(0, 1)->setText(name);
  m_sheetSetTable->item(1, 1)->setText(dataFile);
  m_sheetSetTable->item(2, 1)->setText(qs(set->getDesc()));

  // The stored names are listed here, not the resolved ones, because OnOk decides which locations
  // to remove by looking up each stored name in this list.
  if (dst::OdSmResourcesPtr resources = set->getResources(); !resources.isNull()) {
    dst::OdSmEnum<dst::OdSmFileReference> locations = resources->getEnumerator();
    for (dst::OdSmFileReferencePtr location = locations.next(); !location.isNull();
         location = locations.next())
      m_modelViewLocations << qs(location->getFileName());
  }
  m_sheetSetTable->item(3, 1)->setText(m_modelViewLocations.join(QLatin1Char(';')));

  if (dst::OdSmDbBlockRecordReferencePtr label = set->getDefLabelBlk(); !label.isNull()) {
    m_labelBlockFile = referenceFile(label.get());
    m_labelBlockName = qs(label->getName());
    m_labelBlockHandle = qs(label->getAcDbHandle());
    // The file as first shown. While m_labelBlockFile still equals it, OnOk leaves the stored file
    // name alone.
    m_shownLabelFile = m_labelBlockFile;
    showLabelBlock();
  }

  if (dst::OdSmCalloutBlocksPtr callouts = set->getCalloutBlocks(); !callouts.isNull()) {
    m_calloutBlocks.clear();
    dst::OdSmEnum<dst::OdSmDbBlockRecordReference> blocks = callouts->getEnumerator();
    for (dst::OdSmDbBlockRecordReferencePtr block = blocks.next(); !block.isNull(); block = blocks.next()) {
      const CalloutEntry entry(referenceFile(block.get()), qs(block->getName()), qs(block->getAcDbHandle()));
      m_calloutBlocks.push_back(entry);
      // Pairs the entry as displayed with the file name as stored. If tags.dwg is stored and
      // resolves to C:\Lib\tags.dwg, the user sees the full path, and OnOk can still get back to
      // tags.dwg.
      m_shownCallouts.emplace_back(entry, qs(block->getFileName()));
    }
    showCalloutBlocks();
  }

  // Kept in native separators, exactly as put into the cell, so that comparing the cell with it in
  // OnOk finds real edits and not differences in notation.
  if (dst::OdSmFileReferencePtr pageSetups = set->getAltPageSetups(); !pageSetups.isNull())
    m_shownPageSetups = QDir::toNativeSeparators(referenceFile(pageSetups.get()));
  m_sheetSetTable->item(6, 1)->setText(m_shownPageSetups);

  m_projectTable->item(0, 1)->setText(qs(set->getProjectNumber()));
  m_projectTable->item(1, 1)->setText(qs(set->getProjectName()));
  m_projectTable->item(2, 1)->setText(qs(set->getProjectPhase()));
  m_projectTable->item(3, 1)->setText(qs(set->getProjectMilestone()));

  if (dst::OdSmFileReferencePtr location = set->getNewSheetLocation(); !location.isNull())
    m_shownLocation = QDir::toNativeSeparators(referenceFile(location.get()));
  m_creationTable->item(0, 1)->setText(m_shownLocation);
  if (dst::OdSmDbLayoutReferencePtr layout = set->getDefDwtLayout(); !layout.isNull()) {
    m_templateName = qs(layout->getName());
    m_templateFile = QDir::toNativeSeparators(referenceFile(layout.get()));
  }
  // Taken after the separators were converted, for the same reason: the current and the shown
  // values must start out identical.
  m_shownTemplateName = m_templateName;
  m_shownTemplateFile = m_templateFile;
  showTemplate();
  m_creationTable->item(2, 1)->setText(
    CVyEditDelegate::getComboBoxValue(CVyEditDelegate::kYesNo, set->getPromptForDwt()));

  CVyCustomPropertyList properties;
  dst::OdSmCustomPropertyBagPtr bag = set->getCustomPropertyBag();
  if (!bag.isNull()) {
    for (const auto& entry : bag->properties()) {
      // An entry skipped here reaches neither the tables nor m_loadedProperties, so its absence
      // from the tables is not taken for a deletion in OnOk.
      if (entry.value.isNull() || !CSheetgroupsHelper::isValidCustomProperty(entry.value->getValue()))
        continue;
      const int flags = entry.value->getFlags();
      // Entries with other flags are appended too, but UpdateCustomPropertyTables gives them no
      // row.
      properties.append(CVyCustomProperty(
        qs(entry.name), CSheetgroupsHelper::getCustomProperty(entry.value->getValue()).toQString(), flags));
      // Only what the tables show is the dialog's to rewrite.
      if (flags == 1 || flags == 2)
        m_loadedProperties << qs(entry.name);
    }
  }
  UpdateCustomPropertyTables(properties);
}

void CVyDlgSheetGroupProperty::showLabelBlock()
{
  if (!m_labelBlockFile.isEmpty())
    m_sheetSetTable->item(4, 1)->setText(
      CSheetgroupsHelper::addParenthesis(m_labelBlockName, m_labelBlockFile));
}

void CVyDlgSheetGroupProperty::showCalloutBlocks()
{
  QStringList texts;
  // A tuple holds file, name and handle in that order, while the text puts the name first.
  for (const CalloutEntry& entry : m_calloutBlocks)
    texts << CSheetgroupsHelper::addParenthesis(std::get<1>(entry), std::get<0>(entry));
  m_sheetSetTable->item(5, 1)->setText(texts.join(QLatin1Char(';')));
}

// The cell stays blank unless both parts are known; A1 and C:\T\iso.dwt show as "A1
// (C:\T\iso.dwt)". The text is for display: OnOk works from m_templateName and m_templateFile.
void CVyDlgSheetGroupProperty::showTemplate()
{
  m_creationTable->item(1, 1)->setText(m_templateName.isEmpty() || m_templateFile.isEmpty()
                                         ? QString()
                                         : QStringLiteral("%1 (%2)").arg(m_templateName, m_templateFile));
}

// Rebuilds both tables from one list. Flags 1 go to the sheet set table, flags 2 to the sheet
// table, and other flags are dropped. Each row remembers its index in the list, because splitting
// loses the common order: for A (1), B (2), C (1) the first table holds A and C with orders 0 and
// 2, the second holds B with order 1.
void CVyDlgSheetGroupProperty::UpdateCustomPropertyTables(const CVyCustomPropertyList& properties)
{
  m_sheetSetCustomTable->setRowCount(0);
  m_sheetCustomTable->setRowCount(0);
  for (int i = 0; i < properties.size(); ++i) {
    const auto& [name, value, flags] = properties.at(i);
    QTableWidget* table = flags == 1 ? m_sheetSetCustomTable : flags == 2 ? m_sheetCustomTable : nullptr;
    if (!table)
      continue;
    const int row = table->rowCount();
    table->insertRow(row);
    auto* nameItem = new QTableWidgetItem(name);
    nameItem->setData(kOrderRole, i);
    table->setItem(row, 0, nameItem);
    table->setItem(row, 1, new QTableWidgetItem(value));
  }
}

// The reverse of UpdateCustomPropertyTables: the map sorts the rows of both tables by their
// remembered index, so A and C from one table and B from the other come back as A, B, C. Indexes
// have to be unique across both tables, as a repeated one would overwrite the earlier row. Values
// are read from the cells, so edits made directly in the table are included.
CVyCustomPropertyList CVyDlgSheetGroupProperty::collectProperties() const
{
  std::map<int, CVyCustomProperty> byOrder;
  for (const auto& [table, flags] : {std::pair<QTableWidget*, int>{m_sheetCustomTable, 2},
                                     std::pair<QTableWidget*, int>{m_sheetSetCustomTable, 1}}) {
    for (int row = 0; row < table->rowCount(); ++row) {
      const QTableWidgetItem* name = table->item(row, 0);
      if (!name)
        continue;
      byOrder[name->data(kOrderRole).toInt()] = CVyCustomProperty(name->text(), cellText(table, row), flags);
    }
  }
  CVyCustomPropertyList list;
  for (const auto& entry : byOrder)
    list.append(entry.second);
  return list;
}

// This class writes to the sheet set only on the way through OnOk, so cancelling has nothing to
// undo.
void CVyDlgSheetGroupProperty::OnCancel() { reject(); }

void CVyDlgSheetGroupProperty::OnEditCustomPropertyBtnClick()
{
  // Taken from the tables and not from the set, so the editor starts with values the user has
  // already changed here.
  const CVyCustomPropertyList before = collectProperties();
  CVyCustomPropertyList after;
  int result = QDialog::Rejected;
  {
    // Lives only in this block, so the cursor guard and the editor are both gone before the tables
    // are rebuilt.
    SheetGroupDlg::ArrowCursorOnDocument arrow;
    CVyDlgEditCustomProperty editor(this, before);
    result = editor.exec();
    if (result == QDialog::Accepted)
      after = editor.getProperties();
  }
  // An accepted but identical list counts as no change and leaves the rows as they are.
  if (result != QDialog::Accepted || after == before)
    return;
  m_propertiesModified = true;
  UpdateCustomPropertyTables(after);
}

// Common slot for all browse buttons in cells. It relies on sender(), so it must be reached
// through a signal; called directly it finds no button, gets an empty key and opens nothing.
void CVyDlgSheetGroupProperty::OnDelegateBtnClick()
{
  QObject* button = sender();
  // Copied now, since the button may be gone by the time a handler returns. The QPointer below
  // guards the table in the same way, turning null if the table is destroyed meanwhile.
  const QString key = button ? button->objectName() : QString();
  // The browse editor closes when a sub-dialog takes the focus, and the button with it: the table
  // is found first and the editor opened again afterwards.
  QPointer<QTableWidget> table = SheetGroupDlg::tableOf(qobject_cast<QWidget*>(button));
  if (key == QLatin1String("ModelView"))
    OnModelViewBtnClick();
  else if (key == QLatin1String("LabelBlockViews"))
    OnLabelBlockViewsBtnClick();
  else if (key == QLatin1String("CalloutBlocks"))
    OnCalloutBlocksBtnClick();
  else if (key == QLatin1String("PageSetupOverridesFile"))
    OnPageSetupOverridesFileBtnClick();
  else if (key == QLatin1String("SheetStorageLocation"))
    OnSheetStorageLocationBtnClick();
  else if (key == QLatin1String("SheetCreationTemplate"))
    OnSheetCreationTemplateBtnClick();
  SheetGroupDlg::reopenEditor(table);
}

void CVyDlgSheetGroupProperty::OnModelViewBtnClick()
{
  const auto& open = sheetViewDialogs().modelViewLocations;
  // The callback works on a copy, so declining it leaves the member as it was.
  QStringList locations = m_modelViewLocations;
  if (!open || !open(this, locations))
    return;
  // Without this flag OnOk does not touch the stored locations at all.
  m_modelViewModified = true;
  m_modelViewLocations = locations;
  m_sheetSetTable->item(3, 1)->setText(m_modelViewLocations.join(QLatin1Char(';')));
}

void CVyDlgSheetGroupProperty::OnLabelBlockViewsBtnClick()
{
  const auto& open = sheetViewDialogs().labelBlock;
  QString file = m_labelBlockFile;
  QList<QPair<QString, QString>> blocks;
  if (!open || !open(this, file, blocks))
    return;
  m_labelBlockFile = file;
  // Only a single block can be the label block. With none or several returned, name and handle are
  // both cleared, so a handle never stays behind with the wrong name. No flag is needed, as OnOk
  // writes these two in any case.
  if (blocks.size() == 1) {
    m_labelBlockName = blocks.first().first;
    m_labelBlockHandle = blocks.first().second;
  } else {
    m_labelBlockName.clear();
    m_labelBlockHandle.clear();
  }
  showLabelBlock();
}

void CVyDlgSheetGroupProperty::OnCalloutBlocksBtnClick()
{
  const auto& open = sheetViewDialogs().calloutBlocks;
  std::vector<CalloutEntry> blocks = m_calloutBlocks;
  if (!open || !open(this, blocks))
    return;
  // Tells OnOk to rewrite the stored callout list; the copy above keeps a declined dialog from
  // changing the entries.
  m_calloutsModified = true;
  m_calloutBlocks = blocks;
  showCalloutBlocks();
}

void CVyDlgSheetGroupProperty::OnPageSetupOverridesFileBtnClick()
{
  const QString current = cellText(m_sheetSetTable, 6);
  // An empty cell passes no start folder; it is tested first because the absolute path of an empty
  // name would not mean anything here.
  const QString folder = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
  QString chosen;
  // Page setups are read from DXF drawings too: this program reads no DWG templates.
  if (SheetGroupDlg::chooseExistingFile(tr("Specify Template"),
                                        tr("Drawing Template (*.dwt)") + QStringLiteral("&*.dwt&&") +
                                          tr("Drawing Interchange (*.dxf)") + QStringLiteral("&*.dxf&&"),
                                        folder, chosen) == 5100 &&
      !chosen.isEmpty())
    m_sheetSetTable->item(6, 1)->setText(QDir::toNativeSeparators(chosen));
}

void CVyDlgSheetGroupProperty::OnSheetStorageLocationBtnClick()
{
  const QString folder = SheetGroupDlg::browseForFolder(cellText(m_creationTable, 0), QString());
  // Only the cell changes. OnOk finds the edit by comparing the cell with m_shownLocation.
  if (!folder.isEmpty())
    m_creationTable->item(0, 1)->setText(QDir::toNativeSeparators(folder));
}

void CVyDlgSheetGroupProperty::OnSheetCreationTemplateBtnClick()
{
  // Opens on the current template, so the layout in use is preselected if the file still lists it.
  CVyDlgSelectSheetCreationTemplate chooser(this, m_templateFile, m_templateName);
  if (chooser.exec() != QDialog::Accepted)
    return;
  m_templateName = chooser.getName();
  m_templateFile = QDir::toNativeSeparators(chooser.getFileName());
  showTemplate();
}

// Writes the dialog back into the sheet set. The one check that can refuse, the empty name, comes
// before the first write, so a refused OK leaves the set untouched. After that each group is
// stored in turn, and the question about nested subsets comes last, when the set already has its
// new values.
void CVyDlgSheetGroupProperty::OnOk()
{
  focusOkButton();
  dst::OdSmSheetSetPtr set = m_db ? m_db->getSheetSet() : dst::OdSmSheetSetPtr();
  if (set.isNull()) {
    accept();
    return;
  }
  const QString name = cellText(m_sheetSetTable, 0);
  // An emptied name would leave the set nameless in the palette and in every field that shows it.
  if (name.trimmed().isEmpty()) {
    CVyMessageBox::critical(this, QString(), tr("The name must be at least one character long."));
    return;
  }
  set->setName(od(name));
  set->setDesc(od(cellText(m_sheetSetTable, 2)));

  // Model view locations, by their stored names.
  dst::OdSmResourcesPtr resources = set->getResources();
  if (m_modelViewModified && !resources.isNull()) {
    // Collected first, so that nothing is removed from the container while its enumerator is still
    // walking it.
    std::vector<dst::OdSmFileReferencePtr> all;
    dst::OdSmEnum<dst::OdSmFileReference> locations = resources->getEnumerator();
    for (dst::OdSmFileReferencePtr location = locations.next(); !location.isNull();
         location = locations.next())
      all.push_back(location);
    // Removes what the user took off the list; the loop below then passes on every listed
    // location, including those that were kept.
    for (const dst::OdSmFileReferencePtr& location : all)
      if (!m_modelViewLocations.contains(qs(location->getFileName())))
        resources->remove(location.get());
    for (const QString& location : m_modelViewLocations)
      CSheetgroupsPlacement::addModelViewFileReference(resources.get(), CVyString(location));
  }

  // Label block: an untouched file keeps its stored form.
  dst::OdSmDbBlockRecordReferencePtr label = set->getDefLabelBlk();
  // A set without a label block gets an empty reference first, so that the writes below have a
  // target.
  if (label.isNull()) {
    label = dst::OdSmDbBlockRecordReference::createObject();
    label->initNew(set.get());
    set->setDefLabelBlk(label.get());
  }
  // With tags.dwg stored and C:\Lib\tags.dwg shown, an unconditional write would turn the stored
  // name into the full path. An empty shown file means there was no form to preserve, so the
  // current value is written.
  if (m_labelBlockFile != m_shownLabelFile || m_shownLabelFile.isEmpty())
    label->setFileName(od(m_labelBlockFile));
  label->setName(od(m_labelBlockName));
  label->setAcDbHandle(od(m_labelBlockHandle));

  // Callout blocks: entries shown as they were stand for their stored references.
  dst::OdSmCalloutBlocksPtr callouts = set->getCalloutBlocks();
  if (m_calloutsModified && !callouts.isNull()) {
    std::vector<CSheetgroupsPlacement::CalloutEntry> entries;
    for (const CalloutEntry& entry : m_calloutBlocks) {
      CalloutEntry stored = entry;
      // File, name and handle must all match. A match gets its stored file name back; an entry
      // that is new or points elsewhere keeps the path it was chosen with.
      const auto shown = std::find_if(m_shownCallouts.begin(), m_shownCallouts.end(),
                                      [&](const auto& filled) { return filled.first == entry; });
      if (shown != m_shownCallouts.end())
        std::get<0>(stored) = shown->second;
      entries.push_back(stored);
    }
    // Removal gets the complete new list before anything is added, and both steps use the entries
    // in stored form.
    CSheetgroupsPlacement::removeFromSheetSetCalloutBlocks(callouts.get(), nullptr, entries);
    for (const auto& entry : entries)
      CSheetgroupsPlacement::addToSheetSetCalloutBlocks(callouts.get(), entry);
  }

  // Page layout overrides file.
  const QString pageSetups = cellText(m_sheetSetTable, 6);
  dst::OdSmFileReferencePtr overrides = set->getAltPageSetups();
  // A missing reference is created and filled even from an empty cell. An existing one is written
  // only when the cell differs from what was shown, which keeps its stored form.
  if (overrides.isNull()) {
    overrides = dst::OdSmFileReference::createObject();
    overrides->initNew(set.get());
    set->setAltPageSetups(overrides.get());
    overrides->setFileName(od(pageSetups));
  } else if (pageSetups != m_shownPageSetups) {
    overrides->setFileName(od(pageSetups));
  }

  set->setProjectNumber(od(cellText(m_projectTable, 0)));
  set->setProjectName(od(cellText(m_projectTable, 1)));
  set->setProjectPhase(od(cellText(m_projectTable, 2)));
  set->setProjectMilestone(od(cellText(m_projectTable, 3)));

  // Change marks, against the sheet set as it still is; a cell left as it was shown is no change.
  const QString location = cellText(m_creationTable, 0);
  // The cell holds translated text, so it is compared with the same translated word that filled
  // it; any other text counts as no.
  const bool prompt = cellText(m_creationTable, 2) == yesText();
  // Each current value is passed next to the value first shown. The returned flags say which
  // settings changed, and they decide both the wording of the question and what goes to nested
  // subsets.
  const CreationChanges creation = applyCreationCells(
    set.get(), {location, m_shownLocation, m_templateName, m_shownTemplateName, m_templateFile, m_shownTemplateFile});
  const bool locationChanged = creation.location, templateChanged = creation.sheetTemplate;
  // Must be worked out before setPromptForDwt below; afterwards the two would always be equal and
  // the change would go unnoticed.
  const bool promptChanged = set->getPromptForDwt() != prompt;
  QStringList changed;
  if (locationChanged)
    changed << tr("Drawing sheet storage location");
  if (templateChanged)
    changed << tr("Drawing sheet creation template");
  if (promptChanged)
    changed << tr("Prompt for Template");

  set->setPromptForDwt(prompt);

  // Custom properties: what the tables show, in place; a shown one deleted goes; those the
  // dialog did not show stay as they are.
  dst::OdSmCustomPropertyBagPtr bag = set->getCustomPropertyBag();
  if (!bag.isNull()) {
    const CVyCustomPropertyList properties = collectProperties();
    QStringList kept;
    for (const CVyCustomProperty& property : properties)
      kept << std::get<0>(property);
    // A renamed property counts as deleted and added: if Client and Phase were loaded and the
    // tables now hold Client and Stage, Phase is removed here and Stage is created below.
    for (const QString& loaded : m_loadedProperties)
      if (!kept.contains(loaded))
        bag->removeProperty(od(loaded));
    for (const auto& [propertyName, value, flags] : properties) {
      dst::OdSmCustomPropertyValuePtr existing = bag->getProperty(od(propertyName));
      // An unchanged property keeps its existing value object. Rewriting it would replace its
      // value with a plain text variant, whatever type it held.
      if (!existing.isNull() && existing->getFlags() == flags &&
          CSheetgroupsHelper::isValidCustomProperty(existing->getValue()) &&
          CSheetgroupsHelper::getCustomProperty(existing->getValue()).toQString() == value)
        continue;
      dst::OdSmCustomPropertyValuePtr made = dst::OdSmCustomPropertyValue::createObject();
      made->initNew(bag.get());
      made->setValue(OdVariant(od(value)));
      made->setFlags(flags);
      bag->setProperty(od(propertyName), made.get());
    }
  }

  // Asked only if the caller wanted it, a creation setting changed and there is a nested subset to
  // receive it. The other edits in this dialog never lead to the question.
  if (m_askForNestedSubsets && !changed.isEmpty() && hasSubsetAsDecendent(dst::OdSmSubsetPtr(set.get()))) {
    QString text = tr("Changes were made to the drawing sheet set \"%1\", that can be also applied to its "
                      "nested subsets.")
                     .arg(name);
    text += QStringLiteral("\n\n") + tr("Changes made:") + QStringLiteral("\n");
    for (const QString& item : changed)
      text += QStringLiteral("\t") + item + QStringLiteral("\n");
    text += QStringLiteral("\n") + tr("Apply changes to nested subsets?");
    // Answering No affects the nested subsets only; the set itself already has the changes and the
    // dialog is accepted either way.
    if (CVyMessageBox::question(this, SheetGroupDlg::programName(), text,
                                QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No)) ==
        QMessageBox::Yes)
      applyToNestedSubsets(set.get(), locationChanged, templateChanged, promptChanged, location);
  }
  accept();
}

// Walks down the tree, updating each subset before its own children. The three flags select which
// settings are copied, so those the user did not change keep the values each subset has. The
// location and template are the same at all levels.
void CVyDlgSheetGroupProperty::applyToNestedSubsets(dst::OdSmSubset* subset, bool location, bool templ,
                                                    bool prompt, const QString& locationText)
{
  dst::OdSmEnum<dst::OdSmComponent> components = subset->getSheetEnumerator();
  for (dst::OdSmComponentPtr component = components.next(); !component.isNull();
       component = components.next()) {
    // The enumerator yields sheets as well as subsets; the cast fails for anything that is not a
    // subset, and it is passed over.
    auto* child = dynamic_cast<dst::OdSmSubset*>(component.get());
    if (!child)
      continue;
    if (location)
      CSheetgroupsHelper::createSmFileReference(child, CVyString(locationText));
    if (templ)
      CSheetgroupsHelper::createSmDbLayoutReference(child, CVyString(m_templateName),
                                                    CVyString(m_templateFile));
    // The flag says that the setting changed, not what it is; the value comes from the parent. It
    // therefore has to be set before descending: a root set to true gives true to its child, and
    // the grandchild then reads it from that child. OnOk likewise stores the new value in the set
    // before starting the walk.
    if (prompt)
      child->setPromptForDwt(subset->getPromptForDwt());
    applyToNestedSubsets(child, location, templ, prompt, locationText);
  }
}
