/*
 * Edits the number and title of sibling sheets in a dialog and carries the changes through to the
 * tree, the sheet set and the drawing files. setupUi builds the widgets and ends in navigate,
 * which loads one sheet; Back, Next and OK go through saveData before the sheet is left. The check
 * boxes decide whether the sheet and file names are derived from number and title, and the
 * resulting full values sit in the tool tips, where saveData reads them. saveData validates first,
 * then renames the file, then the layout inside it, then writes number and title. Renames are
 * appended to m_staged in that order and have to be undone backwards, because a layout entry finds
 * its drawing under the path the file rename gave it.
 */
#include "Sheetgroups/Palette/CVyDlgSheetRenameAndRenumber.h"

#include <algorithm>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "DbDictionary.h"
#include "DbLayout.h"
#include "OdError.h"
#include "RxSystemServices.h"
#include "Sheetgroups/Dialogs/CVyDlgSheetProperty.h"
#include "Sheetgroups/Palette/CSheetgroupsWidgetHelper.h"
#include "Sheetgroups/Wizard/CVyTemplatePages.h"
#include "Sheetgroups/Publish/CVySheetSetPublishList.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvyqtdialogbuttonbox.h"
#include "cvyqttitlelabel.h"
#include "cvysystemservices.h"

namespace
{
const wchar_t* const kGroup = L"PaperSetManagerSettings";
// The four keys double as object names of the check boxes, see makeBox, so changing one loses the
// stored choice and also breaks lookups by object name.
const wchar_t* const kLayoutTitleKey = L"DlgRenameRenumberLST";
const wchar_t* const kLayoutPrefixKey = L"DlgRenameRenumberLSN";
const wchar_t* const kFileTitleKey = L"DlgRenameRenumberFST";
const wchar_t* const kFilePrefixKey = L"DlgRenameRenumberFSN";
// Both limits count QString characters. The number gets 32, the title and the sheet name get 64;
// the file name has no limit of its own here.
constexpr int kNumberLength = 32;
constexpr int kNameLength = 64;

QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }
QString tr(const char* text) { return QCoreApplication::translate("CVyDlgNewSheet", text); }
QString native(const QString& path) { return QDir::toNativeSeparators(path); }

QWidget* mainWindow() { return CSheetgroupsHelper::mainWindow(); }

int readSetting(const wchar_t* key) { return SheetGroupWizard::Settings::readInt(kGroup, key); }

void writeSetting(const wchar_t* key, bool on) { SheetGroupWizard::Settings::writeInt(kGroup, key, on ? 1 : 0); }

// One check shared by the whole process, created on first use. While it holds an empty function,
// canWrite falls through to the system services.
CVyDlgSheetRenameAndRenumber::WriteCheck& writeCheck()
{
  static CVyDlgSheetRenameAndRenumber::WriteCheck check;
  return check;
}

// An empty path counts as not writable, which is how navigate comes to lock the file controls of a
// sheet without a drawing. An installed check decides alone; otherwise the system services are
// asked, and Qt's own file information serves when there are none.
bool canWrite(const QString& path)
{
  if (path.isEmpty())
    return false;
  if (writeCheck())
    return writeCheck()(path);
  OdRxSystemServices* system = odrxSystemServices();
  return system ? system->accessFile(od(path), 0x40000000) : QFileInfo(path).isWritable();
}

// The grid must already be installed on a widget, since label and field take that widget as their
// parent. Returns the field so that the caller can keep it.
QLineEdit* addRow(QGridLayout* grid, const QString& label, int row, bool fixedWidth, bool disabled)
{
  QWidget* owner = grid->parentWidget();
  auto* text = new QLabel(label, owner);
  auto* edit = new QLineEdit(owner);
  if (fixedWidth) {
    edit->setMinimumWidth(100);
    edit->setMaximumWidth(100);
  }
  edit->setEnabled(!disabled);
  // The buddy makes the label's & shortcut move the focus to this field.
  text->setBuddy(edit);
  auto* box = new QHBoxLayout();
  box->addWidget(edit, 0, Qt::AlignLeft);
  if (!fixedWidth)
    box->setStretch(0, 1);
  grid->addWidget(text, row, 0, Qt::AlignLeft);
  grid->addLayout(box, row, 1, Qt::AlignLeft);
  return edit;
}

void setElidedText(QLineEdit* field, const QString& text, int width)
{
  // Without the blocker the textChanged handlers would take the shortened text for user input and
  // write it over the full value in the tool tip.
  const QSignalBlocker blocker(field);
  field->setText(QFontMetrics(field->font()).elidedText(text, Qt::ElideRight, width));
}

// Every sheet item below item (itself included).
void collectSheets(CVyUISheetGroupTreeItem* item, std::vector<CVyUISheetGroupTreeItem*>& out)
{
  // The null test lets the recursion accept a missing root or child. Children of a sheet item are
  // visited as well, parents before their children.
  if (!item)
    return;
  if (item->getItemType() == kItemSheet)
    out.push_back(item);
  for (int i = 0; i < item->childrenCount(); ++i)
    collectSheets(item->childAt(i), out);
}

// A typed file name keeps the drawing's own file type: another drawing type is replaced, a name
// without one gets it.
QString withOwnSuffix(const QString& name, const QString& drawing)
{
  // With a drawing "plan.dwg", "A1" becomes "A1.dwg", "A1.dxf" becomes "A1.dwg", "A1.DWG" stays as
  // typed, and "A1.v2" becomes "A1.v2.dwg" because just the two drawing types are cut off. A
  // drawing without a suffix leaves the name alone.
  const QString suffix = QFileInfo(drawing).suffix();
  if (suffix.isEmpty() || name.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
    return name;
  QString base = name;
  for (const QLatin1String type : {QLatin1String(".dwg"), QLatin1String(".dxf")})
    if (base.endsWith(type, Qt::CaseInsensitive))
      base.chop(type.size());
  return base + QLatin1Char('.') + suffix;
}

// The layout a staged rename renamed: by its handle, else by the name it got.
CVyDlgSheetProperty::LayoutFinder layoutWith(const OdString& handle, const QString& name)
{
  // Handle and name are captured by value, so the finder does not depend on the staged entry or
  // the reference it was built from.
  return [handle, name](OdDbDatabase* db) {
    OdDbObjectId id = handle.isEmpty() ? OdDbObjectId() : db->getOdDbObjectId(OdDbHandle(handle));
    // The handle has to lead to a layout; if it resolves to nothing or to another kind of object,
    // the search goes on by name in the layout dictionary.
    if (!id.isNull() && !OdDbLayout::cast(id.openObject().get()).isNull())
      return id;
    OdDbDictionaryPtr layouts = OdDbDictionary::cast(db->getLayoutDictionaryId().openObject().get());
    return layouts.isNull() ? OdDbObjectId() : layouts->getAt(od(name));
  };
}
} // namespace

// Collects the sheets among the item's siblings, so an index counts sheets and not children. For
// the children sheet A, subset, sheet B with B as the item, m_sheets is {A, B} and both
// m_currentIndex and m_lastIndex are 1. If the item is no sheet, m_currentIndex stays -1 until
// navigate moves it to 0; without a parent the list is empty.
CVyDlgSheetRenameAndRenumber::CVyDlgSheetRenameAndRenumber(CVyUISheetGroupTreeItem* item,
                                                           VyUIKit::CVyUITreeView* view,
                                                           dst::OdSmDatabase* db,
                                                           CVyUISheetGroupTreeModel* model)
  : CVyDialog(nullptr, true, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
    m_item(item), m_view(view), m_db(db), m_model(model)
{
  setObjectName(QStringLiteral("CVyDlgSheetRenameAndRenumber"));
  if (CVyUISheetGroupTreeItem* parent = item ? item->parent() : nullptr)
    for (int i = 0; i < parent->childrenCount(); ++i) {
      CVyUISheetGroupTreeItem* child = parent->childAt(i);
      if (child->getItemType() != kItemSheet)
        continue;
      if (child == item)
        m_currentIndex = static_cast<int>(m_sheets.size());
      m_sheets.push_back(child);
    }
  m_lastIndex = static_cast<int>(m_sheets.size()) - 1;
  setupUi();
}

// The choices are stored whether the dialog ended with OK or Cancel. The boxes can still be read
// here, as child widgets are deleted later, by the base class destructor.
CVyDlgSheetRenameAndRenumber::~CVyDlgSheetRenameAndRenumber()
{
  writeSetting(kLayoutTitleKey, m_layoutTitle->isChecked());
  writeSetting(kLayoutPrefixKey, m_layoutPrefix->isChecked());
  writeSetting(kFileTitleKey, m_fileTitle->isChecked());
  writeSetting(kFilePrefixKey, m_filePrefix->isChecked());
}

// The stored state is set before setupUi connects any signal, so restoring it does not trigger a
// recalculation on a half-built dialog.
QCheckBox* CVyDlgSheetRenameAndRenumber::makeBox(const QString& text, const wchar_t* key)
{
  auto* box = new QCheckBox(text, this);
  box->setObjectName(QString::fromWCharArray(key));
  box->setChecked(readSetting(key) != 0);
  return box;
}

// Order matters: widgets first, then connections, then navigate(kCurrent), which touches nearly
// all of the fields, boxes and buttons made before it.
void CVyDlgSheetRenameAndRenumber::setupUi()
{
  setWindowTitle(tr("Drawing Sheet - Rename and Renumber"));
  setMinimumSize(530, 310);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(15, 15, 15, 15);

  auto* fields = new QWidget(this);
  auto* grid = new QGridLayout(fields);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setColumnStretch(1, 5);
  m_number = addRow(grid, tr("&Number:"), 0, true, false);
  m_title = addRow(grid, tr("Dr&awing sheet title:"), 1, false, false);
  m_sheetName = addRow(grid, tr("&Sheet name:"), 2, false, false);
  m_fileName = addRow(grid, tr("&File name:"), 3, false, false);
  m_folder = addRow(grid, tr("F&older path:"), 4, false, true);
  m_number->setObjectName(QStringLiteral("numberField"));
  m_title->setObjectName(QStringLiteral("titleField"));
  m_sheetName->setObjectName(QStringLiteral("sheetNameField"));
  m_fileName->setObjectName(QStringLiteral("fileNameField"));
  m_folder->setObjectName(QStringLiteral("folderField"));
  // The wide fields get at least the width their text is elided to, so that shortened text has
  // room.
  for (QLineEdit* wide : {m_title, m_sheetName, m_fileName, m_folder})
    wide->setMinimumWidth(kElideWidth);
  layout->addWidget(fields);

  auto* heading = new QVBoxLayout();
  heading->setSpacing(1);
  heading->addWidget(new CVyQtTitleLabel(tr("Rename options"), this));
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  heading->addWidget(line);
  layout->addLayout(heading);

  m_layoutTitle = makeBox(tr("Drawing sheet &title"), kLayoutTitleKey);
  m_layoutPrefix = makeBox(tr("&Prefix with drawing sheet number"), kLayoutPrefixKey);
  m_fileTitle = makeBox(tr("Drawing sh&eet title"), kFileTitleKey);
  m_filePrefix = makeBox(tr("Prefix &with drawing sheet number"), kFilePrefixKey);
  auto column = [this](const QString& label, QCheckBox* title, QCheckBox* prefix) {
    auto* box = new QVBoxLayout();
    box->setSpacing(5);
    box->addWidget(new QLabel(label, this));
    box->addWidget(title);
    auto* row = new QHBoxLayout();
    row->addSpacing(15);
    row->addWidget(prefix);
    box->addLayout(row);
    return box;
  };
  auto* columns = new QHBoxLayout();
  columns->addLayout(column(tr("Rename sheet to match:"), m_layoutTitle, m_layoutPrefix));
  columns->addLayout(column(tr("Rename drawing file to match:"), m_fileTitle, m_filePrefix));
  layout->addLayout(columns);

  auto* steps = new QHBoxLayout();
  steps->setContentsMargins(0, 10, 0, 0);
  steps->addStretch();
  m_back = new QPushButton(tr("Back"), this);
  m_next = new QPushButton(tr("Next"), this);
  steps->addWidget(m_back);
  steps->addWidget(m_next);
  layout->addLayout(steps);

  auto* buttons =
    new CVyQtDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  layout->addWidget(buttons);

  connect(m_number, &QLineEdit::textChanged, this,
          [this](const QString& text) { setBoundedText(text, m_number, kNumberLength, true); });
  connect(m_title, &QLineEdit::textChanged, this,
          [this](const QString& text) { setBoundedText(text, m_title, kNameLength, true); });
  connect(m_sheetName, &QLineEdit::textChanged, this,
          [this](const QString& text) { setBoundedText(text, m_sheetName, kNameLength, true); });
  // Only a change of the user's reaches here: the dialog's own displays are set quietly.
  connect(m_fileName, &QLineEdit::textChanged, this,
          [this](const QString& text) { m_fileName->setToolTip(text); });
  // The update comes last on purpose: setConditionalTeData may disable the sheet name again when
  // no layout name is found, and an earlier call would be overridden by setEnabled.
  connect(m_layoutTitle, &QCheckBox::toggled, this, [this](bool on) {
    m_sheetName->setEnabled(!on);
    m_layoutPrefix->setEnabled(on);
    setConditionalTeData(m_layoutTitle);
  });
  // The title box is passed, not the prefix box, because setConditionalTeData tells its two halves
  // apart by the title boxes and would do nothing for a prefix box.
  connect(m_layoutPrefix, &QCheckBox::toggled, this, [this] { setConditionalTeData(m_layoutTitle); });
  connect(m_fileTitle, &QCheckBox::toggled, this, [this](bool on) {
    m_fileName->setEnabled(!on);
    m_filePrefix->setEnabled(on);
    setConditionalTeData(m_fileTitle);
  });
  connect(m_filePrefix, &QCheckBox::toggled, this, [this] { setConditionalTeData(m_fileTitle); });
  connect(m_back, &QPushButton::clicked, this, [this] { navigate(kBack); });
  connect(m_next, &QPushButton::clicked, this, [this] { navigate(kNext); });
  connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, [this] { clickedOk(); });
  connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, [this] { reject(); });
  connect(buttons->button(QDialogButtonBox::Help), &QPushButton::clicked, this, [this] { Help(); });

  navigate(kCurrent);
}

// Applies to all dialogs of the process, including open ones from their next check on. Passing an
// empty function brings back the default check.
void CVyDlgSheetRenameAndRenumber::setWriteCheck(const WriteCheck& check) { writeCheck() = check; }

QString CVyDlgSheetRenameAndRenumber::fullValue(const QLineEdit* field)
{
  return field ? field->toolTip() : QString();
}

// The tool tip is the store for the real value and the visible text is just a display that may end
// in an ellipsis. Code that needs the value has to use fullValue and not text().
void CVyDlgSheetRenameAndRenumber::setFullValue(QLineEdit* field, const QString& value)
{
  field->setToolTip(value);
  setElidedText(field, value, kElideWidth);
}

// Gives null for an index out of range, including the initial -1, and for an item whose node is
// not a sheet, so callers test one result for all these cases.
dst::OdSmSheet* CVyDlgSheetRenameAndRenumber::sheetAt(int index) const
{
  return index >= 0 && index < static_cast<int>(m_sheets.size())
           ? dynamic_cast<dst::OdSmSheet*>(m_sheets[static_cast<size_t>(index)]->node())
           : nullptr;
}

dst::OdSmDbLayoutReferencePtr CVyDlgSheetRenameAndRenumber::currentReference() const
{
  dst::OdSmSheet* sheet = sheetAt(m_currentIndex);
  return sheet ? sheet->getLayout() : dst::OdSmDbLayoutReferencePtr();
}

// Cuts text that is too long and puts the shortened version back with signals blocked, so the
// handler is not entered a second time. With a maximum of 32, a pasted number of 40 characters
// keeps its first 32.
void CVyDlgSheetRenameAndRenumber::setBoundedText(const QString& text, QLineEdit* field, int maximum,
                                                  bool autoUpdate)
{
  QString value = text;
  if (value.size() > maximum) {
    value = value.left(maximum);
    const QSignalBlocker blocker(field);
    field->setText(value);
  }
  // What reaches here for the sheet name was typed or set directly: its derived values are
  // shown without a signal.
  if (field == m_sheetName)
    field->setToolTip(value.left(kNameLength));
  // Number and title feed both derived names, so they are recalculated at once. A sheet name typed
  // by the user survives this, because its field is enabled just while the layout title box is
  // off.
  if (autoUpdate)
    autoUpdateFields();
}

// Number "A-101" and title "Plan" give "A-101 Plan" with the prefix box on and "Plan" with it off;
// an empty number leaves out the prefix and its space. Both values go into one arg call so that a
// "%2" inside the number is not taken for a placeholder.
QString CVyDlgSheetRenameAndRenumber::sheetNameSource() const
{
  const QString number = m_number->text(), title = m_title->text();
  return !number.isEmpty() && m_layoutPrefix->isChecked() ? QStringLiteral("%1 %2").arg(number, title)
                                                          : title;
}

// The new name is built from the current drawing's path, and just its file name part is kept; the
// folder is added again in saveData.
QString CVyDlgSheetRenameAndRenumber::fileNameSource() const
{
  const QString number = m_number->text(), title = m_title->text();
  const bool prefix = !number.isEmpty() && m_filePrefix->isChecked();
  const dst::OdSmDbLayoutReferencePtr reference = currentReference();
  // The drawing keeps its own file type.
  const QString drawing = reference.isNull() ? QString() : qs(reference->getFileName());
  const QString path = CVyDlgSheetProperty::renamedFilePath(drawing, prefix ? number : QString(), title);
  return QFileInfo(path).fileName();
}

// Refreshes the names while the user types, without opening the drawing. A title box that is off
// or disabled leaves its name as it stands, so a locked file keeps its real name on display.
void CVyDlgSheetRenameAndRenumber::autoUpdateFields()
{
  if (m_layoutTitle->isEnabled() && m_layoutTitle->isChecked())
    setFullValue(m_sheetName, sheetNameSource().left(kNameLength));
  if (m_fileTitle->isEnabled() && m_fileTitle->isChecked())
    setFullValue(m_fileName, fileNameSource());
}

// Sets the displayed names anew, either derived from number and title or as they are now. The
// layout half may load the drawing to get the name, which makes it much more costly than
// autoUpdateFields. When no layout name is found, the sheet name field is disabled, and saveData
// then accepts it empty.
void CVyDlgSheetRenameAndRenumber::setConditionalTeData(QCheckBox* box)
{
  const dst::OdSmDbLayoutReferencePtr reference = currentReference();
  if (!box || box == m_layoutTitle) {
    const QString name = getDwgSheetAssociatedLayoutName(reference.get()).toQString();
    if (name.isEmpty())
      m_sheetName->setEnabled(false);
    setFullValue(m_sheetName,
                 (m_layoutTitle->isEnabled() && m_layoutTitle->isChecked() ? sheetNameSource() : name)
                   .left(kNameLength));
  }
  if (!box || box == m_fileTitle) {
    const QString file = reference.isNull() ? QString() : QFileInfo(qs(reference->getFileName())).fileName();
    setFullValue(m_fileName, m_fileTitle->isEnabled() && m_fileTitle->isChecked() ? fileNameSource() : file);
  }
}

CVyString CVyDlgSheetRenameAndRenumber::getDwgSheetAssociatedLayoutName(dst::OdSmDbLayoutReference* reference)
{
  if (!reference)
    return CVyString();
  const CVyString path(qs(reference->getFileName()));
  if (path.toQString().isEmpty())
    return CVyString();
  bool readOnly = false;
  OdDbDatabasePtr db;
  // An open document is preferred since it may hold layout changes not yet written to the file.
  // The drawing is loaded from disk just when it is not open here.
  if (CVyDocument* document = CSheetgroupsHelper::getOpenedDocument(path, readOnly)) {
    if (!document->GetVyDatabase())
      return CVyString();
    db = OdDbDatabasePtr(document->GetVyDatabase());
  } else {
    db = CVySheetSetPublishList::loadDrawing(path);
  }
  if (db.isNull())
    return CVyString();
  // An error while reading the drawing ends as an empty name, which callers treat like a layout
  // that was not found.
  try {
    const OdDbObjectId id = CSheetgroupsHelper::getAssociatedDwgSheetLayoutObjId(db.get(), reference);
    OdDbLayoutPtr layout = id.isNull() ? OdDbLayoutPtr() : OdDbLayout::cast(id.openObject().get());
    return layout.isNull() ? CVyString() : CVyString(qs(layout->getLayoutName()));
  } catch (const OdError&) {
    return CVyString();
  }
}

// Saves the sheet being left, then loads the one moved to. If the save fails, the index goes back
// and the fields stay as typed so that the user can correct them. kCurrent reloads without saving.
void CVyDlgSheetRenameAndRenumber::navigate(Navigation navigation)
{
  if (m_sheets.empty()) {
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_back, m_next, m_number, m_title, m_sheetName, m_fileName,
                                         m_layoutTitle, m_layoutPrefix, m_fileTitle, m_filePrefix})
      widget->setEnabled(false);
    return;
  }
  const int old = m_currentIndex;
  if (navigation == kNext)
    ++m_currentIndex;
  else if (navigation == kBack)
    --m_currentIndex;
  // The index has already moved, but saveData gets the old one and takes its values from the
  // fields, which still show the old sheet.
  if (navigation != kCurrent && old >= 0 && saveData(old) != kResultOk) {
    m_currentIndex = old;
    return;
  }
  // Brings the index back into range as well as setting the buttons: -1 becomes 0, and one past
  // the end becomes m_lastIndex.
  if (m_currentIndex <= 0) {
    m_currentIndex = 0;
    m_back->setEnabled(false);
  } else {
    m_back->setEnabled(true);
  }
  if (m_currentIndex >= m_lastIndex) {
    m_currentIndex = m_lastIndex;
    m_next->setEnabled(false);
  } else {
    m_next->setEnabled(true);
  }
  CVyUISheetGroupTreeItem* item = m_sheets[static_cast<size_t>(m_currentIndex)];
  CSheetgroupsWidgetHelper::setTreeItemFocus(m_view, m_model, item);
  dst::OdSmSheet* sheet = sheetAt(m_currentIndex);
  // Setting these texts can fire the handlers, which then derive names while the boxes still have
  // the enabled state of the sheet before. That is harmless to the display because
  // setConditionalTeData(nullptr) below sets both names again.
  m_number->setText(sheet ? qs(sheet->getNumber()) : QString());
  m_title->setText(sheet ? qs(sheet->getTitle()) : QString());

  const dst::OdSmDbLayoutReferencePtr reference = currentReference();
  const QString path = reference.isNull() ? QString() : qs(reference->getFileName());
  // The file controls depend on write access to the drawing on disk. The file name can be typed
  // just while its title box is off, and the prefix matters just while that box is on.
  const bool writable = canWrite(path);
  m_fileTitle->setEnabled(writable);
  m_filePrefix->setEnabled(writable && m_fileTitle->isChecked());
  m_fileName->setEnabled(writable && !m_fileTitle->isChecked());
  // The layout controls are less strict: a drawing that cannot be written on disk but is open here
  // and not read-only can still have its layout renamed. A sheet without a path stays locked.
  bool locked = !writable;
  if (!writable && !path.isEmpty()) {
    bool readOnly = false;
    locked = !CSheetgroupsHelper::getOpenedDocument(CVyString(path), readOnly) || readOnly;
  }
  m_layoutTitle->setEnabled(!locked);
  m_layoutPrefix->setEnabled(!locked && m_layoutTitle->isChecked());
  m_sheetName->setEnabled(!locked && !m_layoutTitle->isChecked());
  // Has to follow the enabling above, since it reads the enabled state of the title boxes and may
  // switch the sheet name off again.
  setConditionalTeData(nullptr);
  setFullValue(m_folder, path.isEmpty() ? QString() : QFileInfo(path).path());
}

void CVyDlgSheetRenameAndRenumber::fail(const QString& message) const
{
  CVyMessageBox::information(mainWindow(), QString(), message, QMessageBox::Ok);
}

// All checks on the input run before anything is changed. The steps after them go from the most
// likely to fail to the plain setters, so an error return leaves number and title untouched. An
// index without a sheet counts as saved, which lets OK close an empty dialog.
short CVyDlgSheetRenameAndRenumber::saveData(int index)
{
  dst::OdSmSheet* sheet = sheetAt(index);
  if (!sheet)
    return kResultOk;
  CVyUISheetGroupTreeItem* item = m_sheets[static_cast<size_t>(index)];
  const QString number = m_number->text(), title = m_title->text();
  // The tool tips are read because the visible text may be elided, and an ellipsis would otherwise
  // end up in a file or layout name.
  const QString sheetName = fullValue(m_sheetName), fileName = fullValue(m_fileName);
  dst::OdSmDbLayoutReferencePtr reference = sheet->getLayout();
  const bool hasDrawing = !reference.isNull() && !qs(reference->getFileName()).isEmpty();

  // The file name is required just for a sheet with a drawing, and the sheet name just while its
  // field can be edited; a title of blanks counts as empty.
  if (title.trimmed().isEmpty() || (hasDrawing && fileName.trimmed().isEmpty()) ||
      (m_sheetName->isEnabled() && sheetName.trimmed().isEmpty())) {
    fail(tr("The name must be at least one character long."));
    return kResultError;
  }
  for (const QString& text : {number, title, sheetName, fileName})
    if (CSheetgroupsHelper::isTextContainsSpecialSymols(CVyString(text))) {
      fail(tr("The name following characters are not supported:") + QLatin1Char('\n') +
           QStringLiteral("\\ < > / ? \" : ; * | , = `"));
      return kResultError;
    }

  const bool numberChanged = number != qs(sheet->getNumber());
  const bool titleChanged = title != qs(sheet->getTitle());
  // Another sheet under the same parent showing the name; the sheet itself never counts.
  const QString display = number.isEmpty() ? title : QStringLiteral("%1 - %2").arg(number, title);
  // Compares what the tree would show: number "A-1" and title "Plan" give "A-1 - Plan", and
  // without a number it is "Plan". Blanks at the ends do not make two names different.
  for (CVyUISheetGroupTreeItem* other : m_sheets)
    if (other != item && other->data().trimmed() == display.trimmed()) {
      fail(tr("The name \"%1\" is already in use.").arg(display));
      return kResultError;
    }

  bool changed = false;
  // The number marks the entries this call stages, so that undoSave can take back these and leave
  // the renames of earlier saves alone.
  const int save = ++m_saves;
  QString oldPath, newPath;
  if (hasDrawing) {
    // Paths are brought to native separators before they are compared; otherwise the same path
    // written with other slashes would look like a rename.
    oldPath = native(qs(reference->getFileName()));
    const QString wanted = withOwnSuffix(fileName, oldPath);
    // The file keeps its path, as the sheet set writes it, unless its name was changed.
    newPath = wanted == QFileInfo(oldPath).fileName()
                ? oldPath
                : native(fullValue(m_folder) + QLatin1Char('/') + wanted);
    if (newPath != oldPath) {
      bool readOnly = false;
      // A drawing open here is not renamed under its document.
      const bool open = CSheetgroupsHelper::getOpenedDocument(CVyString(oldPath), readOnly) != nullptr;
      // QFile::rename does not overwrite, so an existing file of the new name also ends here.
      // Nothing has been staged for this save yet, so there is nothing to undo.
      if (open || !canWrite(oldPath) || !QFile::rename(oldPath, newPath)) {
        fail(tr("Cannot rename file as file is in use."));
        return kResultError;
      }
      // Staged right after the rename and ahead of the layout step, whose failure has to be able
      // to take the file rename back.
      Staged staged;
      staged.save = save;
      staged.file = true;
      staged.from = oldPath;
      staged.to = newPath;
      m_staged.push_back(std::move(staged));
      changed = true;
    }
    // Locked layout controls leave the layout alone, also when its name differs in the drawing.
    const bool layoutEditable = m_layoutTitle->isEnabled() || m_sheetName->isEnabled();
    if (layoutEditable && !sheetName.isEmpty() && sheetName != qs(reference->getName())) {
      // The old name, handle and state are copied before the drawing is touched. The entry joins
      // m_staged later, once the layout step has not failed.
      Staged staged;
      staged.save = save;
      staged.reference = reference;
      staged.referenceName = reference->getName();
      staged.referenceHandle = reference->getAcDbHandle();
      staged.item = item;
      staged.state = item->getSheetState();
      OdString handle;
      QString oldName;
      // The drawing is opened under newPath because the file has already moved, while the
      // reference still holds the old path. The finder also notes the layout's handle and old
      // name, which an undo needs.
      const auto result = CVyDlgSheetProperty::renameDrawingLayout(
        newPath,
        [&](OdDbDatabase* db) {
          const OdDbObjectId id = CSheetgroupsHelper::getAssociatedDwgSheetLayoutObjId(db, reference.get());
          if (OdDbLayoutPtr layout = id.isNull() ? OdDbLayoutPtr() : OdDbLayout::cast(id.openObject().get());
              !layout.isNull()) {
            handle = id.getHandle().ascii();
            oldName = qs(layout->getLayoutName());
          }
          return id;
        },
        sheetName);
      if (result == CVyDlgSheetProperty::LayoutRename::kFailed) {
        // The handle is restored by hand because this entry is not in m_staged yet, so undoSave
        // would not reach it.
        reference->setAcDbHandle(staged.referenceHandle);
        // A file rename that cannot be taken back is followed by the sheets, as after a save.
        if (!undoSave(save) && oldPath != newPath && m_model)
          m_model->sheetDataUpdated(oldPath, newPath);
        fail(tr("Cannot rename sheet as file cannot be open for write."));
        return kResultError;
      }
      // When the layout was not found, staged.drawing stays empty, which tells undoOne that just
      // the sheet set has to be restored. The item is marked missing, and the reference takes the
      // new name in both cases.
      if (result == CVyDlgSheetProperty::LayoutRename::kRenamed) {
        staged.drawing = newPath;
        staged.handle = handle;
        staged.oldLayoutName = oldName;
      } else if (m_model) {
        m_model->setNodeStatus(item, kStateMissing);
      } else {
        item->setSheetState(kStateMissing);
      }
      reference->setName(od(sheetName));
      m_staged.push_back(std::move(staged));
      changed = true;
    }
  }
  // Number and title are written directly and not staged, so undoing the renames does not bring
  // back their old values.
  if (numberChanged) {
    sheet->setNumber(od(number));
    changed = true;
  }
  if (titleChanged) {
    sheet->setTitle(od(title));
    changed = true;
  }
  if (!changed)
    return kResultOk;
  // Without a drawing both paths are empty and therefore equal, so this is skipped.
  if (oldPath != newPath && m_model) {
    // Every sheet of the old file follows it; the staged rename remembers them for an undo.
    auto found = std::find_if(m_staged.begin(), m_staged.end(),
                              [save](const Staged& staged) { return staged.save == save && staged.file; });
    // The search starts at the root and not at m_sheets, because sheets under other parents may
    // use the same drawing file.
    std::vector<CVyUISheetGroupTreeItem*> all;
    collectSheets(m_model->getRootNode(), all);
    for (CVyUISheetGroupTreeItem* each : all) {
      auto* other = dynamic_cast<dst::OdSmSheet*>(each->node());
      dst::OdSmDbLayoutReferencePtr layout = other ? other->getLayout() : dst::OdSmDbLayoutReferencePtr();
      if (found != m_staged.end() && !layout.isNull() && native(qs(layout->getFileName())) == oldPath)
        found->repointed.emplace_back(layout, layout->getFileName());
    }
    // Has to come after the loop, which records the old file names this call replaces.
    m_model->sheetDataUpdated(oldPath, newPath);
  }
  return kResultOk;
}

// Takes back one rename on disk first and restores the sheet set just if that worked, so that
// after a failure the references still match what is really there.
bool CVyDlgSheetRenameAndRenumber::undoOne(Staged& staged)
{
  if (staged.file) {
    // Refuses when something exists under the old name by now. The references listed for this
    // rename get their former file names back, as they were written then.
    if (QFileInfo::exists(staged.from) || !QFile::rename(staged.to, staged.from))
      return false;
    for (auto& [reference, file] : staged.repointed)
      reference->setFileName(file);
    return true;
  }
  if (!staged.drawing.isEmpty()) {
    // The finder is built before setName below, since it may have to look for the layout by the
    // name the reference holds now.
    const auto result = CVyDlgSheetProperty::renameDrawingLayout(
      staged.drawing, layoutWith(staged.handle, qs(staged.reference->getName())), staged.oldLayoutName);
    if (result != CVyDlgSheetProperty::LayoutRename::kRenamed)
      return false;
  }
  staged.reference->setName(staged.referenceName);
  staged.reference->setAcDbHandle(staged.referenceHandle);
  if (staged.item)
    staged.item->setSheetState(staged.state);
  return true;
}

// Runs newest first. After renaming a.dwg to b.dwg and then a layout in b.dwg, the layout has to
// be restored while the file is still b.dwg. The entries are dropped even if one fails, so a later
// Cancel does not try them again.
bool CVyDlgSheetRenameAndRenumber::undoSave(int save)
{
  bool ok = true;
  // undoOne stands before && ok so that one failure does not keep the remaining entries from being
  // undone.
  for (auto it = m_staged.rbegin(); it != m_staged.rend(); ++it)
    if (it->save == save)
      ok = undoOne(*it) && ok;
  m_staged.erase(std::remove_if(m_staged.begin(), m_staged.end(),
                                [save](const Staged& staged) { return staged.save == save; }),
                 m_staged.end());
  return ok;
}

// Goes on after a failure and reports the failed ones together, files by their present path and
// layouts by their present name with the drawing in parentheses. The list is cleared either way,
// so a second call has nothing to do and returns true.
bool CVyDlgSheetRenameAndRenumber::undoStagedRenames()
{
  QStringList left;
  for (auto it = m_staged.rbegin(); it != m_staged.rend(); ++it)
    if (!undoOne(*it))
      left << (it->file ? native(it->to)
                        : qs(it->reference->getName()) + QStringLiteral(" (") + native(it->drawing) +
                            QLatin1Char(')'));
  m_staged.clear();
  if (left.isEmpty())
    return true;
  fail(tr("These renames could not be undone:") + QLatin1Char('\n') + left.join(QLatin1Char('\n')));
  return false;
}

// A failed save keeps the dialog open with the input intact. On success the staged renames are
// simply left in place, which makes them final.
void CVyDlgSheetRenameAndRenumber::clickedOk()
{
  if (saveData(m_currentIndex) == kResultOk)
    accept();
}

// Undoes the renames before the dialog closes, and closes it even if some could not be undone; the
// user has been told by then.
void CVyDlgSheetRenameAndRenumber::reject()
{
  undoStagedRenames();
  CVyDialog::reject();
}
