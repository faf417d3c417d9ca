/*
 * Lets the user choose a dynamic block and converts it in place or into a named copy.
 * InteractiveGUIConvertion builds one dialog and runs it in a loop: codes 2 and 3 lead to a pick
 * in the drawing, whose result goes back through the setters before the dialog shows again, and
 * code 1 leads to the conversion. Widgets hold the choices, while an implementation object holds
 * the block, the names and the picked references. Qt signals keep the two in step, so the order of
 * assignments and connects matters. Three file-level flags carry choices from one dialog to the
 * next.
 */
#include "VyDlgBConvert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "Blockconvert/Converters/VyBlockConvert.h"
#include "Blockconvert/Converters/VyConverterMessages.h"
#include "VyCustBlockConverterUtilsImpl.h"
#include "cvycommandcontext.h"
#include "cvycustblockutils.h"
#include "cvydocument.h"
#include "cvymessagebox.h"
#include "cvypreviewwidget.h"
#include "cvyqtdialogbuttonbox.h"
#include "cvyqttitlelabel.h"

namespace
{
// Remembered for the next dialog until the program ends.
bool s_replace = true;
// Replacing ticks the box, so a dialog closed in that mode stores true here, whatever was chosen
// for a copy before.
bool s_all = true;
bool s_reset = false;

const char* const kSelectIcon = ":/images/shared/select_object.png";

// The free helpers have no tr of their own, so the class name is given as the context.
QString dtr(const char* text) { return QCoreApplication::translate("CVyDlgBConvert", text); }

QFrame* line(QWidget* parent)
{
  QFrame* frame = new QFrame(parent);
  frame->setFrameShape(QFrame::HLine);
  frame->setFrameShadow(QFrame::Sunken);
  return frame;
}

QToolButton* pickButton(const QString& tip, const QString& name, QWidget* parent)
{
  QToolButton* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setFixedSize(24, 24);
  button->setIcon(QIcon(QString::fromLatin1(kSelectIcon)));
  button->setIconSize(QSize(32, 32));
  button->setToolTip(tip);
  return button;
}
} // namespace

// State of one dialog, created in its constructor and deleted in its destructor. The widget
// pointers are borrowed: each widget is a child of the dialog, and Qt deletes it.
class CVyDlgBConvertImpl
{
public:
  OdDbDatabase* database = nullptr;
  OdDbObjectId blockId;
  // Picked references of blockId without duplicates. They count only while the all box is off, and
  // choosing another block clears them.
  OdArray<OdDbObjectId> references;
  // Names with their block ids, read once in the constructor. The list widget has one row per
  // entry in the same order, so a row number is also a position here. Sorting or filtering one
  // without the other would select the wrong block.
  CVyCustBlockConverterUtilsImpl::Catalogue catalogue;
  // Text of the current list row. OnBlockChanged needs the previous value to tell whether the name
  // field still holds a proposed copy name.
  CVyString sourceName;
  // Follows the name field through OnNewBlockNameChanged. After accept it may differ from the
  // field, because the checked form of the name is stored here alone.
  CVyString newName;
  CVyString copySuffix;
  CVyString savedName;
  // The counter text with %1 and %2 still in it; the label itself loses them at the first update.
  QString counterTemplate;

  QComboBox* blockList = nullptr;
  QToolButton* blockButton = nullptr;
  QLineEdit* nameEdit = nullptr;
  QRadioButton* replaceRadio = nullptr;
  QRadioButton* copyRadio = nullptr;
  QCheckBox* editorCheck = nullptr;
  CVyPreviewWidget* preview = nullptr;
  QLabel* description = nullptr;
  QLabel* counter = nullptr;
  QToolButton* referencesButton = nullptr;
  QCheckBox* allCheck = nullptr;
  QCheckBox* resetCheck = nullptr;
  CVyQtDialogButtonBox* buttons = nullptr;
};

CVyDlgBConvert::CVyDlgBConvert(OdDbDatabase* database, const OdDbObjectId& preselected, QWidget* parent)
  : CVyDialog(parent, false,
              Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::Dialog),
    m_impl(new CVyDlgBConvertImpl)
{
  CVyDlgBConvertImpl& d = *m_impl;
  d.database = database;
  setWindowTitle(dtr("Convert Block"));
  setModal(true);

  // Top row: the block to convert.
  QLabel* blockLabel = new QLabel(dtr("&Block to convert:"), this);
  d.blockList = new QComboBox(this);
  d.blockList->setObjectName(QStringLiteral("blockList"));
  blockLabel->setBuddy(d.blockList);
  d.blockButton = pickButton(dtr("Specify block"), QStringLiteral("blockButton"), this);
  QHBoxLayout* top = new QHBoxLayout;
  top->addWidget(blockLabel);
  top->addWidget(d.blockList, 1);
  top->addWidget(d.blockButton);

  // Block definition, top left.
  QVBoxLayout* definition = new QVBoxLayout;
  definition->addWidget(new CVyQtTitleLabel(dtr("Block definition"), this));
  definition->addWidget(line(this));
  QLabel* nameLabel = new QLabel(dtr("Converted &name:"), this);
  d.nameEdit = new QLineEdit(this);
  d.nameEdit->setObjectName(QStringLiteral("nameEdit"));
  nameLabel->setBuddy(d.nameEdit);
  QHBoxLayout* nameRow = new QHBoxLayout;
  nameRow->addWidget(nameLabel);
  nameRow->addWidget(d.nameEdit, 1);
  definition->addLayout(nameRow);
  d.replaceRadio = new QRadioButton(dtr("&Replace existing block"), this);
  d.replaceRadio->setObjectName(QStringLiteral("replaceRadio"));
  d.copyRadio = new QRadioButton(dtr("&Create a copy"), this);
  d.copyRadio->setObjectName(QStringLiteral("copyRadio"));
  definition->addWidget(d.replaceRadio);
  definition->addWidget(d.copyRadio);
  d.editorCheck = new QCheckBox(dtr("&Open in Block Editor"), this);
  d.editorCheck->setObjectName(QStringLiteral("editorCheck"));
  definition->addWidget(d.editorCheck);
  definition->addStretch(1);

  // Preview, top right.
  d.preview = new CVyPreviewWidget(this);
  d.preview->setObjectName(QStringLiteral("preview"));
  d.preview->setMinimumSize(180, 100);

  // Block instances, bottom left.
  QVBoxLayout* instances = new QVBoxLayout;
  instances->addWidget(new CVyQtTitleLabel(dtr("Block instances"), this));
  instances->addWidget(line(this));
  d.counter = new QLabel(dtr("%1 of %2 block instance(s) specified"), this);
  d.counter->setObjectName(QStringLiteral("counter"));
  d.referencesButton = pickButton(dtr("Specify block instances"), QStringLiteral("referencesButton"), this);
  QHBoxLayout* counterRow = new QHBoxLayout;
  counterRow->addWidget(d.counter, 1);
  counterRow->addWidget(d.referencesButton);
  instances->addLayout(counterRow);
  d.allCheck = new QCheckBox(dtr("Replace &all block instances"), this);
  d.allCheck->setObjectName(QStringLiteral("allCheck"));
  d.resetCheck = new QCheckBox(dtr("&Reset block instances"), this);
  d.resetCheck->setObjectName(QStringLiteral("resetCheck"));
  instances->addWidget(d.allCheck);
  instances->addWidget(d.resetCheck);
  instances->addStretch(1);

  // Description, bottom right.
  QVBoxLayout* about = new QVBoxLayout;
  about->addWidget(new CVyQtTitleLabel(dtr("Description"), this));
  about->addWidget(line(this));
  d.description = new QLabel(this);
  d.description->setObjectName(QStringLiteral("description"));
  // Block comments come from the drawing, so anything in them that looks like markup is shown as
  // typed.
  d.description->setTextFormat(Qt::PlainText);
  d.description->setWordWrap(true);
  about->addWidget(d.description);
  about->addStretch(1);

  QGridLayout* grid = new QGridLayout;
  grid->addLayout(definition, 0, 0);
  grid->addWidget(d.preview, 0, 1);
  grid->addLayout(instances, 1, 0);
  grid->addLayout(about, 1, 1);

  d.buttons =
    new CVyQtDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  d.buttons->setObjectName(QStringLiteral("buttons"));
  d.buttons->setCenterButtons(false);

  QVBoxLayout* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(grid);
  layout->addWidget(d.buttons);

  d.copySuffix = CVyString(QStringLiteral(" - ") + QCoreApplication::translate("CVyDialog", "Copy"));
  d.counterTemplate = d.counter->text();

  if (CVyCustBlockConverterUtilsImpl* utils = CVyCustBlockConverterUtilsImpl::Get())
    d.catalogue = utils->CollectBlocks(database, false);
  for (const auto& entry : d.catalogue)
    d.blockList->addItem(entry.first.toQString());
  // Runs before the connects, so moving the list row doesn't call OnBlockChanged while the name
  // field is still empty.
  SetBlockId(preselected);

  // Set by hand, because textChanged isn't connected yet and the setText below reaches no slot.
  d.newName = d.sourceName;
  d.nameEdit->setText(d.newName.toQString());
  d.nameEdit->setEnabled(!s_replace);
  d.replaceRadio->setChecked(true);
  d.allCheck->setChecked(s_all || s_replace);
  d.resetCheck->setChecked(s_reset);
  d.referencesButton->setEnabled(!s_replace);

  connect(d.blockList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &CVyDlgBConvert::OnBlockChanged);
  connect(d.replaceRadio, &QRadioButton::toggled, this, &CVyDlgBConvert::OnReplaceToggled);
  connect(d.nameEdit, &QLineEdit::textChanged, this, &CVyDlgBConvert::OnNewBlockNameChanged);
  connect(d.allCheck, &QCheckBox::toggled, this, &CVyDlgBConvert::OnAllToggled);
  connect(d.blockButton, &QToolButton::clicked, this, &CVyDlgBConvert::OnSelectBlock);
  connect(d.referencesButton, &QToolButton::clicked, this, &CVyDlgBConvert::OnSelectBlockInstance);
  connect(d.buttons, &QDialogButtonBox::accepted, this, &CVyDlgBConvert::accept);
  connect(d.buttons, &QDialogButtonBox::rejected, this, &CVyDlgBConvert::reject);
  connect(d.buttons, &QDialogButtonBox::helpRequested, this, &CVyDlgBConvert::Help);

  if (QPushButton* ok = d.buttons->button(QDialogButtonBox::Ok))
    ok->setAutoDefault(true);
  // Must follow the connects. Checking this button unchecks its exclusive partner, which runs
  // OnReplaceToggled; that enables the name field and proposes a copy name. Done earlier, the
  // field would keep the source name.
  if (!s_replace)
    d.copyRadio->setChecked(true);
  UpdatePreview();
  // The size is taken once, after the first block's description and preview are in place. Choosing
  // another block later doesn't resize the window.
  setFixedSize(sizeHint());
}

CVyDlgBConvert::~CVyDlgBConvert()
{
  // The choices are stored however the dialog ended, cancel included. The widgets can still be
  // read here, because the base class destructor deletes them after this body has run.
  s_replace = m_impl->replaceRadio->isChecked();
  s_all = m_impl->allCheck->isChecked();
  s_reset = m_impl->resetCheck->isChecked();
  delete m_impl;
}

void CVyDlgBConvert::ResetRememberedChoices()
{
  s_replace = true;
  s_all = true;
  s_reset = false;
}

int CVyDlgBConvert::exec()
{
  // The dialog runs again after each pick in the drawing, so the counter and the button states are
  // refreshed before it shows.
  UpdateLabel();
  UpdatePreview();
  return CVyDialog::exec();
}

OdDbObjectId CVyDlgBConvert::GetBlockId() const { return m_impl->blockId; }
const OdArray<OdDbObjectId>& CVyDlgBConvert::GetBlockRefIds() const { return m_impl->references; }
bool CVyDlgBConvert::IsReplace() const { return m_impl->replaceRadio->isChecked(); }
bool CVyDlgBConvert::HasEditorRequest() const { return m_impl->editorCheck->isChecked(); }
bool CVyDlgBConvert::IsAll() const { return m_impl->allCheck->isChecked(); }
bool CVyDlgBConvert::HasResetRequest() const { return m_impl->resetCheck->isChecked(); }
CVyString CVyDlgBConvert::GetNewName() const { return m_impl->newName; }

CVyString CVyDlgBConvert::GetSourceName() const
{
  // Asks the drawing for the name instead of using the cached list text. If the block can't be
  // opened, the new name stands in.
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(m_impl->blockId.openObject().get());
  return block.isNull() ? m_impl->newName : CVyString(block->getName());
}

void CVyDlgBConvert::SetAll(bool all) { m_impl->allCheck->setChecked(all); }

// Selects the block in the list, or falls back to the first entry when the id isn't in the
// catalogue. An empty catalogue gives a null id.
void CVyDlgBConvert::SetBlockId(const OdDbObjectId& blockId)
{
  CVyDlgBConvertImpl& d = *m_impl;
  int index = 0;
  int position = -1;
  for (const auto& entry : d.catalogue) {
    if (entry.second == blockId) {
      position = index;
      break;
    }
    ++index;
  }
  if (position >= 0) {
    d.blockId = blockId;
    // Once the signals are connected, a changed row runs OnBlockChanged from inside this call,
    // while sourceName still holds the old block. An unchanged row sends no signal, so the picked
    // references and the typed name survive.
    d.blockList->setCurrentIndex(position);
  } else {
    d.blockId = d.catalogue.empty() ? OdDbObjectId() : d.catalogue.begin()->second;
    d.blockList->setCurrentIndex(0);
  }
  d.sourceName = CVyString(d.blockList->currentText());
}

void CVyDlgBConvert::SetBlockRefIds(const OdArray<OdDbObjectId>& ids)
{
  CVyDlgBConvertImpl& d = *m_impl;
  // With the all box ticked the list isn't needed: InteractiveGUIConvertion passes null in its
  // place.
  if (d.allCheck->isChecked())
    return;
  d.references.clear();
  CVyCustBlockConverterUtilsImpl* utils = CVyCustBlockConverterUtilsImpl::Get();
  // A selection may hold references of other blocks or the same one twice, so only ids that belong
  // to the current block are kept, each once.
  const OdArray<OdDbObjectId> own = utils ? utils->GetBlockRefIds(d.blockId) : OdArray<OdDbObjectId>();
  for (const OdDbObjectId& id : ids)
    if (own.contains(id) && !d.references.contains(id))
      d.references.push_back(id);
  UpdateLabel();
}

CVyString CVyDlgBConvert::GetCopyName(OdDbDatabase* database, const CVyString& base, const CVyString& suffix)
{
  OdDbBlockTablePtr table =
    database ? OdDbBlockTable::cast(database->getBlockTableId().openObject().get()) : OdDbBlockTablePtr();
  const CVyString first = base + suffix;
  if (table.isNull())
    return first;
  CVyString name = first;
  // Counting starts at 2 because the plain name is the first copy. With "Door - Copy" and "Door -
  // Copy (2)" taken, the result is "Door - Copy (3)".
  for (int number = 2; !table->getAt(name.toOdString()).isNull(); ++number)
    name = first + CVyString(QStringLiteral(" (%1)").arg(number));
  return name;
}

void CVyDlgBConvert::UpdatePreview()
{
  CVyDlgBConvertImpl& d = *m_impl;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(d.blockId.openObject().get());
  d.preview->setVisible(!block.isNull());
  d.description->setVisible(!block.isNull());
  if (block.isNull())
    return;
  d.description->setText(QString::fromStdWString(block->comments().str()));
  d.preview->CreatePreviewForDrawable(block.get());
}

void CVyDlgBConvert::UpdateLabel()
{
  CVyDlgBConvertImpl& d = *m_impl;
  CVyCustBlockConverterUtilsImpl* utils = CVyCustBlockConverterUtilsImpl::Get();
  const int n = utils ? static_cast<int>(utils->GetBlockRefIds(d.blockId).size()) : 0;
  const bool all = d.allCheck->isChecked();
  // The first arg fills %1 and the second %2: 3 picked references of 7 read "3 of 7", and with the
  // all box ticked "7 of 7".
  d.counter->setText(d.counterTemplate.arg(all ? n : static_cast<int>(d.references.size())).arg(n));
  const bool replace = d.replaceRadio->isChecked();
  // Replacing fixes the choice to all references, so the box and the pick button work only for a
  // copy. A block without references leaves nothing to choose or reset.
  if (n > 0) {
    d.allCheck->setEnabled(!replace);
    d.referencesButton->setEnabled(!replace);
  } else {
    d.allCheck->setEnabled(false);
    d.resetCheck->setEnabled(false);
    d.referencesButton->setEnabled(false);
  }
}

void CVyDlgBConvert::OnBlockChanged()
{
  CVyDlgBConvertImpl& d = *m_impl;
  const bool replace = d.replaceRadio->isChecked();
  // Must be worked out before sourceName changes. With source "Door", a field holding "Door - Copy
  // (2)" gets a new proposal for the new block, while "MyDoor" is left as typed.
  const bool follow = replace || d.nameEdit->text().startsWith((d.sourceName + d.copySuffix).toQString());
  const int index = d.blockList->currentIndex();
  auto entry = d.catalogue.begin();
  // Steps from the beginning to the entry of the chosen row. With no entries the iterator is at
  // the end and the id becomes null.
  for (int i = 0; i < index && entry != d.catalogue.end(); ++i)
    ++entry;
  d.blockId = entry == d.catalogue.end() ? OdDbObjectId() : entry->second;
  d.sourceName = CVyString(d.blockList->currentText());
  if (follow)
    d.nameEdit->setText(replace ? d.sourceName.toQString()
                                : GetCopyName(d.database, d.sourceName, d.copySuffix).toQString());
  d.references.clear();
  // Enabled first, because UpdateLabel turns the reset box off for a block without references but
  // never turns it on again.
  d.resetCheck->setEnabled(true);
  d.referencesButton->setEnabled(true);
  UpdateLabel();
  UpdatePreview();
}

void CVyDlgBConvert::OnReplaceToggled()
{
  CVyDlgBConvertImpl& d = *m_impl;
  const bool replace = d.replaceRadio->isChecked();
  if (replace) {
    // An untouched proposed copy name is proposed afresh next time; a typed one is kept.
    const CVyString copyName = GetCopyName(d.database, d.sourceName, d.copySuffix);
    if (d.newName.compare(copyName) == 0)
      d.savedName.empty();
    else
      d.savedName = d.newName;
    // This runs OnNewBlockNameChanged and overwrites newName, so the comparison with the proposed
    // name has to come first.
    d.nameEdit->setText(d.blockList->currentText());
    d.nameEdit->setEnabled(false);
    d.allCheck->setEnabled(false);
    d.allCheck->setChecked(true);
  } else {
    d.nameEdit->setEnabled(true);
    // A name kept from an earlier switch wins over a new proposal.
    d.nameEdit->setText(
      !d.savedName.isEmpty()
        ? d.savedName.toQString()
        : GetCopyName(d.database, CVyString(d.blockList->currentText()), d.copySuffix).toQString());
    d.allCheck->setEnabled(true);
  }
  UpdateLabel();
}

void CVyDlgBConvert::OnNewBlockNameChanged() { m_impl->newName = CVyString(m_impl->nameEdit->text()); }

void CVyDlgBConvert::OnAllToggled() { UpdateLabel(); }

void CVyDlgBConvert::OnSelectBlock()
{
  // Gets the window out of the way of the drawing. The done call ends exec with the pick code; the
  // picking itself happens in InteractiveGUIConvertion.
  hide();
  done(kPickBlock);
}

void CVyDlgBConvert::OnSelectBlockInstance()
{
  hide();
  done(kPickReferences);
}

void CVyDlgBConvert::accept()
{
  CVyDlgBConvertImpl& d = *m_impl;
  // A local copy, so newName stays as typed when a check fails and the dialog remains open.
  CVyString name = d.newName;
  auto stay = [&d]() {
    d.nameEdit->setFocus();
    d.nameEdit->selectAll();
  };
  CVyCustBlockConverterUtilsImpl* utils = CVyCustBlockConverterUtilsImpl::Get();
  // The source block's own name, compared without case, skips the validation. In replace mode the
  // field holds just that name. Without the utilities any other name is refused.
  if (!d.sourceName.equalNoCase(name)) {
    CVyString error;
    const bool valid =
      utils ? utils->ValidateBlockName(d.database, true, name, nullptr, d.blockId, nullptr, &error) : false;
    if (!valid) {
      CVyMessageBox::information(this, VyConverterMessages::Title(), error.toQString());
      stay();
      return;
    }
  }
  // Only a copy can collide with another block, so replacing asks nothing. Typing the source's own
  // name for a copy also ends up here.
  if (d.copyRadio->isChecked() && utils && utils->HasBlock(d.database, name)) {
    const QString question = QCoreApplication::translate(
                               "CVyDialog", "Do you want to replace existing block %1 with new definition?")
                               .arg(name.toQString());
    if (CVyMessageBox::question(this, VyConverterMessages::Title(), question,
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes) {
      stay();
      return;
    }
  }
  // The name as the drawing keeps it, without the field's edit running again.
  d.newName = name;
  CVyDialog::accept();
}

// Returns 5100 after a conversion, and also on cancel or when there is nothing to convert; in
// those two cases newBlockId is left untouched. Without a database the result is -5001, and a
// failed conversion returns its own code.
int CVyCustBlockConverterUtilsImpl::InteractiveGUIConvertion(CVyDocument* document,
                                                             const OdDbObjectId& preselected,
                                                             OdDbObjectId* newBlockId)
{
  if (!VyConverterMessages::DialogsAllowed())
    return InteractiveConvertion(document, preselected, newBlockId);
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  OdDbDatabase* db = context ? OdDbDatabase::cast(context->baseDatabase()).get() : nullptr;
  if (!db)
    return -5001;
  QWidget* parent = VyConverterMessages::Parent();
  const QString title = VyConverterMessages::Title();
  if (CollectBlocks(db, false).empty()) {
    CVyMessageBox::information(parent, title,
                               VyConverterMessages::tr("The database doesn't contain dynamic blocks."));
    return 5100;
  }
  // One dialog serves all rounds of the loop, so the name, the boxes and the picked references
  // outlast a trip to the drawing.
  CVyDlgBConvert dialog(db, preselected, parent);
  for (bool asking = true; asking;) {
    switch (dialog.exec()) {
    case 0:
      return 5100;
    case 1:
      asking = false;
      break;
    case CVyDlgBConvert::kPickBlock: {
      OdDbObjectId block;
      CVyString name;
      // If the pick gives no result, the dialog comes back with the former block.
      if (SpecifyBlockInstance(context, block, name) == 5100)
        dialog.SetBlockId(block);
      break;
    }
    case CVyDlgBConvert::kPickReferences: {
      // The picking starts from the references chosen so far. It can also report that all are
      // wanted, which ticks the box instead of filling the list.
      OdArray<OdDbObjectId> references = dialog.GetBlockRefIds();
      bool all = false;
      if (SpecifyBlockInstances(context, dialog.GetBlockId(), references, all) == 5100) {
        if (all)
          dialog.SetAll(true);
        else
          dialog.SetBlockRefIds(references);
      }
      break;
    }
    default:
      break;
    }
  }
  const OdArray<OdDbObjectId> chosen = dialog.GetBlockRefIds();
  unsigned converted = 0;
  unsigned rejected = 0;
  OdDbObjectId newId;
  const int result = VyCustBlockConverter::Convert(context, dialog.GetBlockId(), dialog.GetNewName(),
                                                   dialog.IsAll() ? nullptr : &chosen,
                                                   dialog.HasResetRequest(), &newId, &converted, &rejected);
  if (result != 5100)
    return result;
  const QString source = dialog.GetSourceName().toQString();
  if (rejected > 0 && converted > 0)
    CVyMessageBox::warning(parent, title,
                           VyConverterMessages::tr("Block \"%1\" has been converted.\nRejected elements: %2.")
                             .arg(source)
                             .arg(rejected));
  else if (rejected > 0)
    CVyMessageBox::warning(
      parent, title,
      VyConverterMessages::tr("Block \"%1\" cannot be converted.\nRejected elements: %2.")
        .arg(source)
        .arg(rejected));
  else
    CVyMessageBox::information(parent, title,
                               VyConverterMessages::tr("Block \"%1\" has been converted.").arg(source));
  if (newBlockId)
    *newBlockId = newId;
  if (dialog.HasEditorRequest())
    if (CVyBlockEditorUtils* editor = CVyBlockEditorUtils::Get())
      editor->OpenBlockEditor(document, newId, true);
  return 5100;
}
