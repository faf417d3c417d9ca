/*
 * Asks for a new sheet's number, title and file name and makes its drawing from one layout of a
 * template. While the user types, the file name follows number and title until it is edited by
 * hand. clickedOk runs the checks and leaves the dialog open when one fails; writeDrawing then
 * cuts the template down in memory, enters the sheet in the set, writes the file and adds the tree
 * item. The caller's item variable is shared by reference: it says where the sheet goes and, after
 * success, whether it is to be opened. The check box state is kept in the profile settings from
 * one dialog to the next.
 */
#include "Sheetgroups/Palette/CVyDlgNewSheet.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbLayoutManager.h"
#include "ResBuf.h"
#include "Sheetgroups/Palette/CVyUISheetGroupTreeModel.h"
#include "Sheetgroups/Publish/CVySheetSetPublishList.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysettings.h"
#include "cvysystemservices.h"

namespace
{
// Reading and writing must use this same pair, and changing it loses the choice users have already
// stored.
const wchar_t* const kGroup = L"PaperSetManagerSettings";
const wchar_t* const kOpenKey = L"DlgNewPaperODE";

// Both conversions pass through a null-terminated wide string, so text behind an embedded null
// character is dropped.
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }
QString tr(const char* text) { return QCoreApplication::translate("CVyDlgNewSheet", text); }

QWidget* mainWindow() { return CSheetgroupsHelper::mainWindow(); }

// Null as soon as one link of the chain is missing, for example when no profile is current; both
// callers check for it.
CVySettings* settings()
{
  CVySystemServices* services = GetVySystemServices();
  CVyProfileManager* profiles = services ? services->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  return profile ? profile->GetSettings() : nullptr;
}

// Yields 0, which leaves the box unchecked, when there is no store, no value or the read throws
// OdError.
int readOpenSetting()
{
  CVySettings* store = settings();
  if (!store)
    return 0;
  try {
    const OdResBufPtr value = store->Read(CVyString(kGroup), CVyString(kOpenKey), CVySettings::kInt32);
    return value.isNull() ? 0 : value->getInt32();
  } catch (const OdError&) {
    return 0;
  }
}

// Stored as a 32-bit integer, the type readOpenSetting asks for. Without a store nothing is
// written.
void writeOpenSetting(bool on)
{
  if (CVySettings* store = settings()) {
    OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtInt32);
    value->setInt32(on ? 1 : 0);
    store->Write(CVyString(kGroup), CVyString(kOpenKey), value);
  }
}

void inform(QWidget* parent, const QString& text)
{
  CVyMessageBox::information(parent, QString(), text, QMessageBox::Ok);
}
} // namespace

// The item is held as a reference to the caller's own pointer, which must therefore outlive the
// dialog.
CVyDlgNewSheet::CVyDlgNewSheet(CVyUISheetGroupTreeItem*& item, dst::OdSmDatabase* db,
                               CVyUISheetGroupTreeModel* model, const QString& templateFile,
                               const QString& templateLayout)
  : CVyDialog(nullptr, true, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
    m_item(item), m_db(db), m_model(model), m_templateFile(templateFile), m_templateLayout(templateLayout)
{
  setObjectName(QStringLiteral("CVyDlgNewSheet"));
  setupUi();
}

// The choice is stored after Cancel too, not just after OK. The box can still be read here,
// because child widgets are deleted later, by the base class destructor.
CVyDlgNewSheet::~CVyDlgNewSheet() { writeOpenSetting(m_open && m_open->isChecked()); }

// "Plan.dwg" becomes "Plan.dxf", "Plan.DXF" stays as typed, and "Plan 1.5" becomes "Plan 1.5.dxf",
// since no other ending is treated as an extension.
QString CVyDlgNewSheet::drawingFileName(const QString& typed)
{
  QString name = typed.trimmed();
  if (name.endsWith(QLatin1String(".dxf"), Qt::CaseInsensitive))
    return name;
  if (name.endsWith(QLatin1String(".dwg"), Qt::CaseInsensitive))
    name.chop(4);
  return name + QStringLiteral(".dxf");
}

void CVyDlgNewSheet::setupUi()
{
  setWindowTitle(tr("New Drawing Sheet"));
  setMinimumSize(560, 230);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(15, 15, 15, 15);
  auto* grid = new QGridLayout();
  // Builds one caption and edit pair; the edit goes back through the reference parameter. A row
  // given text is for display: read-only, disabled and with the full text as its tool tip.
  const auto row = [&](int at, const char* label, QLineEdit*& edit, const char* name, const QString& text) {
    auto* caption = new QLabel(tr(label), this);
    edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    caption->setBuddy(edit);
    grid->addWidget(caption, at, 0, Qt::AlignLeft);
    auto* box = new QHBoxLayout();
    box->addWidget(edit);
    grid->addLayout(box, at, 1, Qt::AlignLeft);
    if (!text.isEmpty()) {
      // The shown text may be cut to 380 pixels, so the folder and template are later taken from
      // m_item and m_templateFile, not read back from these edits.
      edit->setText(QFontMetrics(edit->font()).elidedText(text, Qt::ElideRight, 380));
      edit->setToolTip(text);
      edit->setReadOnly(true);
      edit->setEnabled(false);
    }
    edit->setMinimumWidth(380);
  };
  QLineEdit* folder = nullptr;
  QLineEdit* templ = nullptr;
  row(0, "&Number:", m_number, "number", QString());
  // Has to follow row(), which has just set a minimum of 380; equal limits fix the width at 100.
  m_number->setMinimumWidth(100);
  m_number->setMaximumWidth(100);
  row(1, "Dr&awing sheet title:", m_title, "title", QString());
  row(2, "&File name:", m_fileName, "fileName", QString());
  row(3, "Folder &path:", folder, "folder",
      m_item ? QDir::toNativeSeparators(m_item->getNewSheetLocation()) : QString());
  row(4, "Drawing sheet &template:", templ, "template",
      QStringLiteral("%1 (%2)").arg(m_templateLayout, QDir::toNativeSeparators(m_templateFile)));
  m_open = new QCheckBox(tr("&Open in drawing editor"), this);
  m_open->setObjectName(QStringLiteral("openInEditor"));
  m_open->setChecked(readOpenSetting() != 0);
  grid->addWidget(m_open, 5, 1);
  grid->setColumnStretch(1, 5);
  outer->addLayout(grid);
  auto* buttons =
    new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  m_ok = buttons->button(QDialogButtonBox::Ok);
  outer->addWidget(buttons);
  // OK is tied to clickedOk and the box's accepted signal stays unconnected, so the button closes
  // the dialog only once the drawing is written.
  connect(m_ok, &QPushButton::clicked, this, &CVyDlgNewSheet::clickedOk);
  connect(buttons, &QDialogButtonBox::rejected, this, &CVyDlgNewSheet::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, &CVyDlgNewSheet::Help);
  connect(m_number, &QLineEdit::textChanged, this,
          [this](const QString& text) { setBoundedText(text, m_number, 32); });
  connect(m_title, &QLineEdit::textChanged, this,
          [this](const QString& text) { setBoundedText(text, m_title, 64); });
  // textEdited comes from the user's typing but not from setText. Were textChanged used here, the
  // first automatic update would switch the updates off.
  connect(m_fileName, &QLineEdit::textEdited, this, [this] { m_autoFileName = false; });
  connect(m_fileName, &QLineEdit::textChanged, this, [this] { setOkPBStats(); });
  // OK starts enabled although the fields are empty. The first change of a field applies the real
  // rule, and clickedOk tests for empty fields itself.
  m_ok->setEnabled(true);
}

// Runs on each change of number or title: cuts the text to the limit, then brings the file name
// and the OK button up to date.
void CVyDlgNewSheet::setBoundedText(const QString& text, QLineEdit* edit, int maximum)
{
  if (text.size() > maximum) {
    // Without the blocker, setText would run this slot again from within itself. A title of 70
    // characters is cut to its first 64, and the calls below already read the cut text.
    const QSignalBlocker block(edit);
    edit->setText(text.left(maximum));
  }
  autoUpdateFileName();
  setOkPBStats();
}

// Number "A-1" and title "Plan" give "A-1 Plan"; without a number the title stands alone. Once the
// user has edited the file name, this does nothing for the rest of the dialog's life.
void CVyDlgNewSheet::autoUpdateFileName()
{
  if (!m_autoFileName)
    return;
  const QString number = m_number->text();
  m_fileName->setText(number.isEmpty() ? m_title->text()
                                       : QStringLiteral("%1 %2").arg(number, m_title->text()));
}

// Title and file name are required and blanks do not count; the number may stay empty.
void CVyDlgNewSheet::setOkPBStats()
{
  m_ok->setEnabled(!m_title->text().trimmed().isEmpty() && !m_fileName->text().trimmed().isEmpty());
}

// Goes through the checks in order, and the first that fails returns with the dialog still open
// and the input kept. Nothing is written before the call to writeDrawing.
void CVyDlgNewSheet::clickedOk()
{
  const QString number = m_number->text();
  const QString title = m_title->text();
  const QString file = m_fileName->text();
  // Used for the duplicate test alone: "A-1" and "Plan" give "A-1 - Plan", which is compared with
  // the texts of the tree items. The drawing gets title and number separately.
  const QString sheetName = number.isEmpty() ? title : QStringLiteral("%1 - %2").arg(number, title);
  QWidget* parent = mainWindow();
  if (title.trimmed().isEmpty() || file.trimmed().isEmpty()) {
    inform(parent,
           QCoreApplication::translate("CVyDlgNewSheet", "The name must be at least 1 character long."));
    return;
  }
  // Tested before the file name is joined to the folder, where a separator in it would point to
  // another folder.
  if (CSheetgroupsHelper::isTextContainsSpecialSymols(CVyString(number)) ||
      CSheetgroupsHelper::isTextContainsSpecialSymols(CVyString(title)) ||
      CSheetgroupsHelper::isTextContainsSpecialSymols(CVyString(file))) {
    inform(parent, tr("The following characters are not supported:") +
                     QStringLiteral("\n\\ < > / ? \" : ; * | , = `"));
    return;
  }
  // writeDrawing uses m_item without a test of its own, so a null item must stop here.
  if (!m_item)
    return;
  // A new sheet lands beside a selected sheet, but inside a selected set or subset, so the names
  // to compare are those of the parent or of the item's own children.
  const CVyUISheetGroupTreeItem* siblings = m_item->getItemType() == kItemSheet ? m_item->parent() : m_item;
  for (int i = 0; siblings && i < siblings->childrenCount(); ++i)
    if (siblings->childAt(i)->data() == sheetName) {
      inform(parent, tr("The name %1 is already in use.").arg(sheetName));
      return;
    }
  if (!QFileInfo(m_templateFile).isFile()) {
    inform(parent, tr("Template file %1 don't exists.").arg(m_templateFile));
    return;
  }
  const QString folder = m_item->getNewSheetLocation();
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
    inform(parent, tr("New drawing sheet location does not exist."));
    return;
  }
  // The final name is tested, not the typed one: "Plan.dwg" looks for an existing "Plan.dxf" in
  // the folder.
  const QString path = QDir::toNativeSeparators(QStringLiteral("%1/%2").arg(folder, drawingFileName(file)));
  if (QFileInfo::exists(path)) {
    // Any answer but Yes goes back to the dialog.
    if (CVyMessageBox::information(
          parent, QString(), tr("Drawing %1 already exists.\nDo you want to replace it?").arg(path),
          QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton) != QMessageBox::Yes)
      return;
    // An open drawing is not written over behind its editor's back.
    bool readOnly = false;
    // Only whether a document is found matters; the read-only flag is there because the call needs
    // it.
    if (CSheetgroupsHelper::getOpenedDocument(CVyString(path), readOnly)) {
      CVyMessageBox::critical(this, QString(),
                              tr("Error in creating drawing sheet.") + QLatin1Char('\n') +
                                tr("The drawing %1 is open. Close it before replacing it.").arg(path));
      return;
    }
  }
  // An empty string means success. After an error the dialog stays open, so the user can change
  // the input and try again.
  const QString error = writeDrawing(path, title, number);
  if (!error.isEmpty()) {
    CVyMessageBox::critical(this, QString(),
                            tr("Error in creating drawing sheet.") + QLatin1Char('\n') + error);
    return;
  }
  accept();
}

// The sheet enters the set before the file is written, because the record stored in the drawing is
// made from the sheet's layout reference. A failed write therefore has to take the sheet out
// again. The members and the tree change only after the file is written.
QString CVyDlgNewSheet::writeDrawing(const QString& path, const QString& title, const QString& number)
{
  dst::OdSmSubsetPtr subset = m_item->getNearestOdSmSubset();
  if (subset.isNull() || !m_db)
    return tr("The drawing sheet set cannot take a sheet here.");
  // The template is read, changed in memory and written to the new file: the template stays as it
  // was and the new file appears whole or not at all.
  OdDbDatabasePtr drawing = CVySheetSetPublishList::loadDrawing(CVyString(m_templateFile));
  if (drawing.isNull())
    return tr("The template %1 cannot be read.").arg(m_templateFile);
  // Declared outside the try block so that the handler can tell whether a sheet was already added.
  dst::OdSmSheetPtr sheet;
  try {
    const OdDbObjectId id = drawing->findLayoutNamed(od(m_templateLayout));
    OdDbLayoutPtr layout = id.isNull() ? OdDbLayoutPtr() : OdDbLayout::cast(id.openObject(OdDb::kForWrite));
    if (layout.isNull())
      return tr("The template has no sheet %1.").arg(m_templateLayout);
    // The other paper layouts go; model space stays.
    QStringList others;
    OdDbDictionaryPtr layouts =
      OdDbDictionary::cast(drawing->getLayoutDictionaryId().openObject(OdDb::kForRead));
    // Names are collected first and the layouts deleted later, so the dictionary does not change
    // while it is being walked. The chosen layout is left out by its id, which the rename does not
    // affect.
    for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
      OdDbLayoutPtr other = OdDbLayout::cast(it->getObject(OdDb::kForRead));
      if (!other.isNull() && !other->modelType() && other->objectId() != id)
        others << qs(other->getLayoutName());
    }
    OdDbHostAppServices* host = drawing->appServices();
    OdDbLayoutManagerPtr manager = host ? host->layoutManager() : OdDbLayoutManagerPtr();
    const OdString oldName = layout->getLayoutName();
    // Releases the layout, which was opened for writing, before the rename opens the same object
    // again. Its name had to be taken first.
    layout = OdDbLayoutPtr();
    if (oldName != od(title)) {
      if (!manager.isNull())
        manager->renameLayout(oldName, od(title), drawing);
      else
        OdDbLayout::cast(id.openObject(OdDb::kForWrite))->setLayoutName(od(title));
    }
    // Made current before the deletions, so that none of the layouts being deleted is the current
    // one.
    drawing->setCurrentLayout(id);
    // The handle is saved with a drawing, while an object id holds only for the database in
    // memory, so the handle is what the sheet set can keep.
    const QString handle = qs(id.getHandle().ascii());
    for (const QString& other : others)
      drawing->deleteLayout(od(other));
    sheet =
      CSheetgroupsHelper::addSheetToOdSmDatabase(m_db, subset.get(), CVyString(path), CVyString(title),
                                                 CVyString(title), CVyString(number), CVyString(handle));
    if (sheet.isNull() || sheet->getLayout().isNull())
      return tr("The drawing sheet set did not take the sheet.");
    // Must come before the write, or the record would be missing from the file.
    CSheetgroupsHelper::addToSheetSetDataDict(drawing, CVyString(path), sheet->getLayout().get());
    QString error;
    // If the file cannot be written, the sheet is taken out of the subset, so the set does not
    // list a drawing that was never made.
    if (!CSheetgroupsHelper::writeDrawing(drawing, path, &error)) {
      subset->removeComponent(sheet.get());
      return error;
    }
  } catch (const OdError& error) {
    if (!sheet.isNull())
      subset->removeComponent(sheet.get());
    return qs(error.description());
  }
  // Set only now, so sheet() stays null unless the drawing was written.
  m_sheet = sheet;
  CVyUISheetGroupTreeItem* made = nullptr;
  // From a sheet at index 2 the new item goes to index 3 under the same parent; from a set or
  // subset it goes under that item, with -1 as position. Without a model no item is made.
  if (m_model) {
    if (m_item->getItemType() == kItemSheet && m_item->parent())
      made = m_model->addChild(m_item->parent(), sheet.get(), m_item->itemIndexInParent() + 1);
    else
      made = m_model->addChild(m_item, sheet.get(), -1);
  }
  // Writes through to the caller's variable, so it has to follow the last use of m_item as the
  // starting point. Null tells the caller that there is nothing to open.
  m_item = m_open->isChecked() ? made : nullptr;
  return QString();
}
