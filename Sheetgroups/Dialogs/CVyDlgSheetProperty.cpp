#include "Sheetgroups/Dialogs/CVyDlgSheetProperty.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include "DbDictionary.h"
#include "DbLayout.h"
#include "Sheetgroups/Dialogs/CVyEditDelegate.h"
#include "Sheetgroups/Dialogs/CVySheetGroupDlgUtils.h"
#include "Sheetgroups/Dialogs/CVySheetGroupProjectGroupBox.h"
#include "Sheetgroups/Publish/CVySheetSetPublishList.h"
#include "Sheetgroups/Service/CVySheetGroupInterfaceImpl.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvyqtdialogbuttonbox.h"
#include "cvyqtscrollareawidgetcontents.h"
#include "cvyqttitlelabel.h"
#include "cvysystemservices.h"

namespace
{
QString qs(const OdString& s) { return QString::fromStdWString(s.str()); }
OdString od(const QString& s) { return OdString(s.toStdWString()); }

QWidget* mainWindow()
{
  CVySystemServices* services = GetVySystemServices();
  CVyMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  return frame ? frame->GetVyWidget() : nullptr;
}

bool writable(const QString& file)
{
  const QFileInfo info(file);
  return info.isFile() && info.isWritable();
}

// The drawing open in the program for the file, and whether it is read-only there.
CVyDocument* openDocument(const QString& file, bool& readOnly)
{
  readOnly = false;
  return file.isEmpty() ? nullptr : CSheetgroupsHelper::getOpenedDocument(CVyString(file), readOnly);
}

QString noText() { return CVyEditDelegate::getComboBoxValue(CVyEditDelegate::kYesNo2, false); }
QString yesText() { return CVyEditDelegate::getComboBoxValue(CVyEditDelegate::kYesNo2, true); }

// Writes the drawing back to its file as the module writes drawings (DXF, through the safe save).
bool writeBack(OdDbDatabase* db, const QString& file) { return CSheetgroupsHelper::writeDrawing(db, file); }
} // namespace

CVyDlgSheetProperty::CVyDlgSheetProperty(QWidget* parent, dst::OdSmSheet* sheet,
                                         dst::OdSmSubset* parentSubset, const QString& sheetSetName)
  : CVyBaseDlgProperty(parent), m_sheet(sheet), m_parent(parentSubset)
{
  setObjectName(QStringLiteral("SSM_CVyDlgSheetProperty"));
  createUi();
  fillUiWithInitData(sheetSetName);
}

CVyDlgSheetProperty::~CVyDlgSheetProperty() = default;

QTableWidgetItem* CVyDlgSheetProperty::getField(int field) const
{
  return field >= kTitle && field <= kCategory ? m_table->item(field, 1) : nullptr;
}

QString CVyDlgSheetProperty::rowText(int row) const { return cellText(m_table, row); }

void CVyDlgSheetProperty::createUi()
{
  setWindowTitle(tr("Drawing Sheet Properties"));
  auto* layout = new QVBoxLayout(this);
  QWidget* contents = nullptr;
  QVBoxLayout* boxes = createScrollColumn(layout, contents);
  auto* sheetBox = new CVySheetGroupProjectGroupBox(contents);
  sheetBox->setTitle(QStringLiteral(" ") + tr("Drawing Sheet"));
  sheetBox->setCollapsed(false);
  createTable(m_table, sheetBox,
              {tr("Drawing sheet title"), tr("Drawing sheet number"), tr("Description"),
               tr("Include for Publish"), tr("Expected sheet"), tr("Found sheet"), tr("Drawing sheet set"),
               tr("Revision number"), tr("Revision date"), tr("Purpose"), tr("Category")});
  m_table->setObjectName(QStringLiteral("sheetTable"));
  boxes->addWidget(sheetBox);
  auto* customBox = new CVySheetGroupProjectGroupBox(contents);
  customBox->setTitle(QStringLiteral(" ") + tr("Drawing Sheet Custom Properties"));
  customBox->setCollapsed(false);
  createTable(m_customTable, customBox, {});
  m_customTable->setObjectName(QStringLiteral("sheetCustomTable"));
  boxes->addWidget(customBox);
  boxes->addStretch();
  auto setKind = [this](int row, int kind, const QVariant& param) {
    m_table->item(row, 1)->setData(CVyEditDelegate::kKindRole, kind);
    if (param.isValid())
      m_table->item(row, 1)->setData(CVyEditDelegate::kParamRole, param);
  };
  setKind(kIncludeForPublish, CVyEditDelegate::kChoiceCell, CVyEditDelegate::kYesNo2);
  setKind(kExpectedSheet, CVyEditDelegate::kBrowseCell, QStringLiteral("ExpectedLayout"));
  setKind(kFoundSheet, CVyEditDelegate::kReadOnlyCell, QVariant());
  setKind(kSheetSet, CVyEditDelegate::kReadOnlyCell, QVariant());

  // The rename options.
  auto* options = new QVBoxLayout();
  auto* heading = new QVBoxLayout();
  heading->setSpacing(2);
  heading->setContentsMargins(0, 9, 0, 0);
  heading->addWidget(new CVyQtTitleLabel(tr("Rename options"), this));
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  heading->addWidget(line);
  options->addLayout(heading);
  auto* columns = new QHBoxLayout();
  auto column = [this](const QString& label, QCheckBox*& title, QCheckBox*& prefix, const QString& name) {
    auto* box = new QVBoxLayout();
    box->addWidget(new QLabel(label, this));
    title = new QCheckBox(tr("Drawing sheet title"), this);
    title->setObjectName(name + QStringLiteral("Title"));
    box->addWidget(title);
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    auto* indent = new QWidget(this);
    indent->setFixedWidth(15);
    row->addWidget(indent);
    prefix = new QCheckBox(tr("Prefix with drawing sheet number"), this);
    prefix->setObjectName(name + QStringLiteral("Prefix"));
    row->addWidget(prefix);
    box->addLayout(row);
    return box;
  };
  columns->addLayout(
    column(tr("Rename sheet to match:"), m_sheetTitle, m_sheetPrefix, QStringLiteral("renameSheet")));
  columns->addLayout(
    column(tr("Rename drawing file to match:"), m_fileTitle, m_filePrefix, QStringLiteral("renameFile")));
  columns->addStretch();
  options->addLayout(columns);
  layout->addLayout(options);

  auto* buttons =
    new CVyQtDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  layout->addWidget(buttons);
  pGlobalOkButton = buttons->button(QDialogButtonBox::Ok);
  connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &CVyDlgSheetProperty::OnOk);
  connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
          &CVyDlgSheetProperty::OnCancel);
  connect(buttons->button(QDialogButtonBox::Help), &QPushButton::clicked, this, &CVyDialog::Help);

  // Which renames can be done: a sheet without a drawing has none.
  const dst::OdSmDbLayoutReferencePtr reference =
    m_sheet ? m_sheet->getLayout() : dst::OdSmDbLayoutReferencePtr();
  const QString file = reference.isNull() ? QString() : qs(reference->getFileName());
  const bool canWrite = !reference.isNull() && writable(file);
  bool readOnly = false;
  const bool open = openDocument(file, readOnly) != nullptr;
  const bool sheetBlocked = reference.isNull() || (!canWrite && (!open || readOnly));
  m_fileTitle->setEnabled(canWrite);
  m_filePrefix->setEnabled(false);
  m_sheetTitle->setEnabled(!sheetBlocked);
  m_sheetPrefix->setEnabled(false);
  connect(m_sheetTitle, &QCheckBox::stateChanged, this, &CVyDlgSheetProperty::OnCheckBoxChanged);
  connect(m_fileTitle, &QCheckBox::stateChanged, this, &CVyDlgSheetProperty::OnCheckBoxChanged);
}

void CVyDlgSheetProperty::OnCheckBoxChanged()
{
  QObject* from = sender();
  if (from == m_sheetTitle)
    m_sheetPrefix->setEnabled(m_sheetTitle->isEnabled() && m_sheetTitle->isChecked());
  else if (from == m_fileTitle)
    m_filePrefix->setEnabled(m_fileTitle->isEnabled() && m_fileTitle->isChecked());
}

void CVyDlgSheetProperty::fillUiWithInitData(const QString& sheetSetName)
{
  if (!m_sheet)
    return;
  m_table->item(kTitle, 1)->setText(qs(m_sheet->getTitle()));
  m_table->item(kNumber, 1)->setText(qs(m_sheet->getNumber()));
  m_table->item(kDescription, 1)->setText(qs(m_sheet->getDesc()));
  m_table->item(kIncludeForPublish, 1)->setText(m_sheet->getDoNotPlot() ? noText() : yesText());
  if (dst::OdSmDbLayoutReferencePtr reference = m_sheet->getLayout(); !reference.isNull()) {
    m_layoutName = qs(reference->getName());
    m_layoutHandle = qs(reference->getAcDbHandle());
    const QString resolved = qs(reference->resolveFileName());
    m_layoutFile = QDir::toNativeSeparators(resolved.isEmpty() ? qs(reference->getFileName()) : resolved);
  }
  showExpected();
  m_table->item(kSheetSet, 1)->setText(sheetSetName);
  m_table->item(kRevisionNumber, 1)->setText(qs(m_sheet->getRevisionNumber()));
  m_table->item(kRevisionDate, 1)->setText(qs(m_sheet->getRevisionDate()));
  m_table->item(kPurpose, 1)->setText(qs(m_sheet->getIssuePurpose()));
  m_table->item(kCategory, 1)->setText(qs(m_sheet->getCategory()));
  if (!(SheetGroupDlg::debugMode2() & SheetGroupDlg::kDebugMode2OwnLook)) {
    m_table->item(kFoundSheet, 1)->setForeground(QColor(125, 125, 125));
    m_table->item(kSheetSet, 1)->setForeground(QColor(125, 125, 125));
  }
  CVyCustomPropertyList properties;
  if (dst::OdSmCustomPropertyBagPtr bag = m_sheet->getCustomPropertyBag(); !bag.isNull())
    for (const auto& entry : bag->properties())
      if (!entry.value.isNull() && CSheetgroupsHelper::isValidCustomProperty(entry.value->getValue()))
        properties.append(CVyCustomProperty(
          qs(entry.name), CSheetgroupsHelper::getCustomProperty(entry.value->getValue()).toQString(),
          entry.value->getFlags()));
  UpdateCustomPropertyTables(properties);
}

void CVyDlgSheetProperty::showExpected()
{
  const QString text = m_layoutName.isEmpty() || m_layoutFile.isEmpty()
                         ? QString()
                         : QStringLiteral("%1 (%2)").arg(m_layoutName, m_layoutFile);
  m_table->item(kExpectedSheet, 1)->setText(text);
  m_table->item(kFoundSheet, 1)->setText(checkIfExpectedLayoutExists() ? text : QString());
}

bool CVyDlgSheetProperty::checkIfExpectedLayoutExists() const
{
  if (m_layoutName.isEmpty() || m_layoutFile.isEmpty() || !QFileInfo(m_layoutFile).isFile())
    return false;
  OdDbDatabasePtr db = CVySheetSetPublishList::loadDrawing(CVyString(m_layoutFile));
  if (db.isNull())
    return false;
  try {
    OdDbDictionaryPtr layouts = OdDbDictionary::cast(db->getLayoutDictionaryId().openObject().get());
    return !layouts.isNull() &&
           !OdDbLayout::cast(layouts->getAt(od(m_layoutName)).openObject(OdDb::kForRead).get()).isNull();
  } catch (const OdError&) {
    return false;
  }
}

void CVyDlgSheetProperty::UpdateCustomPropertyTables(const CVyCustomPropertyList& properties)
{
  m_customTable->setRowCount(0);
  for (const auto& [name, value, flags] : properties) {
    if (flags != dst::OdSmCustomPropertyValue::kSheetProperty)
      continue;
    const int row = m_customTable->rowCount();
    m_customTable->insertRow(row);
    m_customTable->setItem(row, 0, new QTableWidgetItem(name));
    m_customTable->setItem(row, 1, new QTableWidgetItem(value));
  }
}

CVyCustomPropertyList CVyDlgSheetProperty::collectProperties() const
{
  CVyCustomPropertyList list;
  for (int row = 0; row < m_customTable->rowCount(); ++row) {
    const QTableWidgetItem* name = m_customTable->item(row, 0);
    const QTableWidgetItem* value = m_customTable->item(row, 1);
    if (name)
      list.append(CVyCustomProperty(name->text(), value ? value->text() : QString(),
                                    dst::OdSmCustomPropertyValue::kSheetProperty));
  }
  return list;
}

void CVyDlgSheetProperty::OnDelegateBtnClick()
{
  QObject* button = sender();
  if (!button || button->objectName() != QLatin1String("ExpectedLayout"))
    return;
  QPointer<QTableWidget> table = SheetGroupDlg::tableOf(qobject_cast<QWidget*>(button));
  OnExpectedLayoutBtnClick();
  SheetGroupDlg::reopenEditor(table);
}

void CVyDlgSheetProperty::OnExpectedLayoutBtnClick()
{
  auto* service = dynamic_cast<CVySheetGroupInterfaceImpl*>(GetVySheetSetInterface());
  if (!service)
    return;
  const QList<QStringList> chosen = service->ImportLayoutDialog(false, CVyString(), QStringList());
  if (chosen.size() != 1 || chosen.front().size() < 3)
    return;
  m_layoutFile = QDir::toNativeSeparators(chosen.front().at(0));
  m_layoutName = chosen.front().at(1);
  m_layoutHandle = chosen.front().at(2);
  showExpected();
}

QString CVyDlgSheetProperty::renamedFilePath(const QString& drawing, const QString& number,
                                             const QString& title)
{
  QString component = number.isEmpty() ? title : number + QLatin1Char(' ') + title;
  // One name in the drawing's folder: separators become "_", and no control characters.
  component.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
  for (const QChar c : component)
    if (c.category() == QChar::Other_Control)
      return QString();
  if (component.trimmed().isEmpty() || component == QLatin1String(".") || component == QLatin1String(".."))
    return QString();
  const QFileInfo info(drawing);
  // The drawing keeps its own file type.
  const QString suffix = info.suffix().isEmpty() ? QStringLiteral("dwg") : info.suffix();
  const QString folder = info.absolutePath();
  const QString path = folder + QLatin1Char('/') + component + QLatin1Char('.') + suffix;
  if (QFileInfo(path).absolutePath() != folder)
    return QString();
  return QDir::toNativeSeparators(path);
}

CVyDlgSheetProperty::LayoutRename CVyDlgSheetProperty::renameDrawingLayout(const QString& drawing,
                                                                           const LayoutFinder& find,
                                                                           const QString& newName)
{
  bool readOnly = false;
  CVyDocument* document = openDocument(drawing, readOnly);
  OdDbDatabasePtr db;
  // A drawing open here is renamed in its document, which the user saves: its file is not
  // written behind its back.
  if (document) {
    if (readOnly || !document->GetVyDatabase())
      return LayoutRename::kFailed;
    db = OdDbDatabasePtr(document->GetVyDatabase());
  } else if (writable(drawing)) {
    db = CVySheetSetPublishList::loadDrawing(CVyString(drawing));
  }
  if (db.isNull())
    return LayoutRename::kFailed;
  try {
    const OdDbObjectId id = find ? find(db.get()) : OdDbObjectId();
    OdDbLayoutPtr layout =
      id.isNull() ? OdDbLayoutPtr() : OdDbLayout::cast(id.openObject(OdDb::kForWrite).get());
    if (layout.isNull())
      return LayoutRename::kNotFound;
    layout->setLayoutName(od(newName));
    if (document)
      document->GetVyDatabase()->setDBMOD(1);
    else if (!writeBack(db.get(), drawing))
      return LayoutRename::kFailed;
  } catch (const OdError&) {
    return LayoutRename::kFailed;
  }
  return LayoutRename::kRenamed;
}

bool CVyDlgSheetProperty::renameLayout(const QString& drawing, const QString& oldName, const QString& newName)
{
  const LayoutRename result = renameDrawingLayout(
    drawing,
    [&oldName](OdDbDatabase* db) {
      OdDbDictionaryPtr layouts = OdDbDictionary::cast(db->getLayoutDictionaryId().openObject().get());
      return layouts.isNull() ? OdDbObjectId() : layouts->getAt(od(oldName));
    },
    newName);
  if (result == LayoutRename::kFailed)
    return false;
  if (result == LayoutRename::kNotFound)
    return true; // nothing of that name: nothing to rename
  if (dst::OdSmDbLayoutReferencePtr reference = m_sheet->getLayout(); !reference.isNull())
    reference->setName(od(newName));
  return true;
}

void CVyDlgSheetProperty::OnOk()
{
  focusOkButton();
  if (!m_sheet) {
    accept();
    return;
  }
  const QString title = rowText(kTitle), number = rowText(kNumber);
  if (m_parent) {
    dst::OdSmEnum<dst::OdSmComponent> siblings = m_parent->getSheetEnumerator();
    for (dst::OdSmComponentPtr sibling = siblings.next(); !sibling.isNull(); sibling = siblings.next()) {
      auto* other = dynamic_cast<dst::OdSmSheet*>(sibling.get());
      if (!other || other == m_sheet)
        continue;
      if (qs(other->getTitle()) == title && qs(other->getNumber()) == number) {
        CVyMessageBox::critical(this, tr("Drawing Sheet - Name Already Exists"),
                                tr("The name, %1, is already in use.").arg(title));
        return;
      }
    }
  }
  m_sheet->setTitle(od(title));
  m_sheet->setNumber(od(number));
  m_sheet->setDesc(od(rowText(kDescription)));
  m_sheet->setDoNotPlot(rowText(kIncludeForPublish) == noText());
  dst::OdSmDbLayoutReferencePtr reference = m_sheet->getLayout();
  if (!reference.isNull()) {
    reference->setName(od(m_layoutName));
    reference->setAcDbHandle(od(m_layoutHandle));
    reference->setFileName(od(m_layoutFile));
  }
  m_sheet->setRevisionNumber(od(rowText(kRevisionNumber)));
  m_sheet->setRevisionDate(od(rowText(kRevisionDate)));
  m_sheet->setIssuePurpose(od(rowText(kPurpose)));
  m_sheet->setCategory(od(rowText(kCategory)));

  // The shown rows are written; properties the table does not show are kept.
  if (dst::OdSmCustomPropertyBagPtr bag = m_sheet->getCustomPropertyBag(); !bag.isNull())
    for (const auto& [name, value, flags] : collectProperties()) {
      dst::OdSmCustomPropertyValuePtr made = dst::OdSmCustomPropertyValue::createObject();
      made->initNew(bag.get());
      made->setValue(OdVariant(od(value)));
      made->setFlags(flags);
      bag->setProperty(od(name), made.get());
    }
  if (reference.isNull()) {
    accept();
    return;
  }

  QString drawing = qs(reference->getFileName());
  const QString layoutName = qs(reference->getName());
  if (m_fileTitle->isEnabled() && m_fileTitle->isChecked()) {
    const bool prefix = m_filePrefix->isEnabled() && m_filePrefix->isChecked();
    const QString wanted = renamedFilePath(drawing, prefix ? number : QString(), title);
    if (QDir::toNativeSeparators(wanted) != QDir::toNativeSeparators(drawing)) {
      bool readOnly = false;
      // A drawing open here is not renamed under its document.
      const bool inUse = openDocument(drawing, readOnly) != nullptr;
      if (!wanted.isEmpty() && !inUse && writable(drawing) && QFile::rename(drawing, wanted)) {
        m_oldFileName = drawing;
        m_newFileName = wanted;
        drawing = wanted;
      } else {
        CVyMessageBox::information(mainWindow(), QString(), tr("Cannot rename file as file is in use."));
      }
    }
  }
  if (m_sheetTitle->isEnabled() && m_sheetTitle->isChecked()) {
    const bool prefix = m_sheetPrefix->isEnabled() && m_sheetPrefix->isChecked();
    const QString wanted = prefix && !number.isEmpty() ? number + QLatin1Char(' ') + title : title;
    if (wanted != layoutName && !renameLayout(drawing, layoutName, wanted))
      CVyMessageBox::information(mainWindow(), QString(),
                                 tr("Cannot rename sheet as file cannot be open for write."));
  }
  accept();
}

void CVyDlgSheetProperty::OnCancel() { reject(); }
