/*
 * Lets the user edit a subset's settings in a one-table form and writes them back only on OK. The
 * table rows follow the TableFields order, and each value cell carries a kind that tells the cell
 * editor what to open. Browse buttons come back through OnDelegateBtnClick, which picks the
 * handler by the button's object name. The template lives in two members, of which the cell shows
 * only a composed text, and the values first shown are kept so that OK can tell an edit from an
 * untouched cell. OK validates first, then writes to the subset, then may copy the changed
 * settings down the tree.
 */
#include "Sheetgroups/Dialogs/CVyDlgSubGroupProperty.h"

#include <QDir>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include "Sheetgroups/Dialogs/CVyDlgSelectSheetCreationTemplate.h"
#include "Sheetgroups/Dialogs/CVyEditDelegate.h"
#include "Sheetgroups/Dialogs/CVySheetGroupDlgUtils.h"
#include "Sheetgroups/Dialogs/CVySheetGroupProjectGroupBox.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvymessagebox.h"
#include "cvyqtdialogbuttonbox.h"
#include "cvyqtscrollareawidgetcontents.h"

namespace
{
QString qs(const OdString& s) { return QString::fromStdWString(s.str()); }
OdString od(const QString& s) { return OdString(s.toStdWString()); }

// Prefers the resolved path and falls back to the stored file name when resolving gives nothing,
// so a reference that can't be resolved still shows something. A null reference gives an empty
// string.
QString referenceFile(const dst::OdSmFileReference* reference)
{
  if (!reference)
    return QString();
  const QString resolved = qs(reference->resolveFileName());
  return resolved.isEmpty() ? qs(reference->getFileName()) : resolved;
}

// OnOk compares cell texts with these two strings to get its booleans back. They must come from
// the same function that fills the cells and the choice lists, or a translated text would no
// longer match.
QString doNotPublishText() { return CVyEditDelegate::getComboBoxValue(CVyEditDelegate::kPublish, true); }
QString yesText() { return CVyEditDelegate::getComboBoxValue(CVyEditDelegate::kYesNo, true); }
} // namespace

CVyDlgSubGroupProperty::CVyDlgSubGroupProperty(QWidget* parent, dst::OdSmSubset* subset,
                                               dst::OdSmSubset* parentSubset)
  : CVyBaseDlgProperty(parent), m_subset(subset), m_parent(parentSubset)
{
  setObjectName(QStringLiteral("SSM_CVyDlgSubGroupProperty"));
  createUi();
  fillUiWithInitData();
}

CVyDlgSubGroupProperty::~CVyDlgSubGroupProperty() = default;

// The enum value is the row number, and column 1 holds the value. A field outside the enum gives
// null instead of reaching into the table.
QTableWidgetItem* CVyDlgSubGroupProperty::getField(int field) const
{
  return field >= kSubsetName && field <= kPromptForTemplate ? m_table->item(field, 1) : nullptr;
}

QString CVyDlgSubGroupProperty::rowText(int row) const { return cellText(m_table, row); }

void CVyDlgSubGroupProperty::createUi()
{
  setWindowTitle(tr("Subset Properties"));
  auto* layout = new QVBoxLayout(this);
  QWidget* contents = nullptr;
  QVBoxLayout* boxes = createScrollColumn(layout, contents);
  auto* box = new CVySheetGroupProjectGroupBox(contents);
  box->setTitle(QStringLiteral(" ") + tr("Subset"));
  box->setCollapsed(false);
  // The labels must stay in the order of TableFields, since every other access uses the enum value
  // as the row.
  createTable(m_table, box,
              {tr("Subset Name"), tr("Publish Drawing Sheets in Subset"), tr("New Drawing Sheet Location"),
               tr("Drawing Sheet Creation Template"), tr("Prompt for Template")});
  m_table->setObjectName(QStringLiteral("subsetTable"));
  boxes->addWidget(box);
  boxes->addStretch();
  // Stores the two roles that CVyEditDelegate reads when it opens a cell. The name row gets no
  // kind, which the delegate takes as free text.
  auto setKind = [this](int row, int kind, const QVariant& param) {
    m_table->item(row, 1)->setData(CVyEditDelegate::kKindRole, kind);
    m_table->item(row, 1)->setData(CVyEditDelegate::kParamRole, param);
  };
  setKind(kPublishSheets, CVyEditDelegate::kChoiceCell, CVyEditDelegate::kPublish);
  // For a browse cell the parameter becomes the object name of its button. These two strings must
  // match the ones tested in OnDelegateBtnClick, otherwise the click does nothing.
  setKind(kNewSheetLocation, CVyEditDelegate::kBrowseCell, QStringLiteral("NewSheetLocation"));
  setKind(kSheetCreationTemplate, CVyEditDelegate::kBrowseCell, QStringLiteral("SheetCreationTemplate"));
  setKind(kPromptForTemplate, CVyEditDelegate::kChoiceCell, CVyEditDelegate::kYesNo);

  auto* buttons =
    new CVyQtDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  layout->addWidget(buttons);
  pGlobalOkButton = buttons->button(QDialogButtonBox::Ok);
  connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &CVyDlgSubGroupProperty::OnOk);
  connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
          &CVyDlgSubGroupProperty::OnCancel);
  connect(buttons->button(QDialogButtonBox::Help), &QPushButton::clicked, this, &CVyDialog::Help);
}

// Without a subset the cells stay as createUi left them, and OnOk then just accepts.
void CVyDlgSubGroupProperty::fillUiWithInitData()
{
  if (!m_subset)
    return;
  m_table->item(kSubsetName, 1)->setText(qs(m_subset->getName()));
  m_table->item(kPublishSheets, 1)
    ->setText(
      CVyEditDelegate::getComboBoxValue(CVyEditDelegate::kPublish, m_subset->getOverrideSheetPublish()));
  if (dst::OdSmFileReferencePtr location = m_subset->getNewSheetLocation(); !location.isNull())
    m_shownLocation = QDir::toNativeSeparators(referenceFile(location.get()));
  m_table->item(kNewSheetLocation, 1)->setText(m_shownLocation);
  if (dst::OdSmDbLayoutReferencePtr layout = m_subset->getDefDwtLayout(); !layout.isNull()) {
    m_templateName = qs(layout->getName());
    m_templateFile = QDir::toNativeSeparators(referenceFile(layout.get()));
  }
  // Remembers the template's name and file separately, as loaded, because the chooser overwrites
  // the current pair and OnOk needs both states to detect a change.
  m_shownTemplateName = m_templateName;
  m_shownTemplateFile = m_templateFile;
  showTemplate();
  m_table->item(kPromptForTemplate, 1)
    ->setText(CVyEditDelegate::getComboBoxValue(CVyEditDelegate::kYesNo, m_subset->getPromptForDwt()));
}

// Shows the template only when both parts are known: layout "A1" in file "t.dwt" reads "A1
// (t.dwt)", while a missing name or file leaves the cell empty. The text is for display; saving
// uses the two members.
void CVyDlgSubGroupProperty::showTemplate()
{
  m_table->item(kSheetCreationTemplate, 1)
    ->setText(m_templateName.isEmpty() || m_templateFile.isEmpty()
                ? QString()
                : QStringLiteral("%1 (%2)").arg(m_templateName, m_templateFile));
}

void CVyDlgSubGroupProperty::OnCancel() { reject(); }

void CVyDlgSubGroupProperty::OnDelegateBtnClick()
{
  QObject* button = sender();
  const QString key = button ? button->objectName() : QString();
  // The table is looked up before the handler opens its modal dialog, while the button is still at
  // hand. The QPointer turns null if the table goes away meanwhile, and reopenEditor ignores a
  // null table.
  QPointer<QTableWidget> table = SheetGroupDlg::tableOf(qobject_cast<QWidget*>(button));
  if (key == QLatin1String("NewSheetLocation"))
    OnNewSheetLocationBtnClick();
  else if (key == QLatin1String("SheetCreationTemplate"))
    OnSheetCreationTemplateBtnClick();
  else
    return;
  SheetGroupDlg::reopenEditor(table);
}

void CVyDlgSubGroupProperty::OnNewSheetLocationBtnClick()
{
  // An empty result means that the user cancelled, so the cell keeps its text. The browse starts
  // at the folder now in the cell.
  const QString folder = SheetGroupDlg::browseForFolder(rowText(kNewSheetLocation), QString());
  if (!folder.isEmpty())
    m_table->item(kNewSheetLocation, 1)->setText(QDir::toNativeSeparators(folder));
}

void CVyDlgSubGroupProperty::OnSheetCreationTemplateBtnClick()
{
  CVyDlgSelectSheetCreationTemplate chooser(this, m_templateFile, m_templateName);
  if (chooser.exec() != QDialog::Accepted)
    return;
  // Only the dialog's own members change here. The subset is not touched until OnOk, so Cancel
  // drops the choice.
  m_templateName = chooser.getName();
  m_templateFile = QDir::toNativeSeparators(chooser.getFileName());
  showTemplate();
}

void CVyDlgSubGroupProperty::OnOk()
{
  focusOkButton();
  if (!m_subset) {
    accept();
    return;
  }
  const QString name = rowText(kSubsetName);
  // Trimming serves only this test: a name of blanks is refused, but other names are compared and
  // stored with their spaces.
  if (name.trimmed().isEmpty()) {
    CVyMessageBox::critical(this, QString(), tr("The name must be at least one character long."));
    return;
  }
  if (m_parent) {
    dst::OdSmEnum<dst::OdSmComponent> siblings = m_parent->getSheetEnumerator();
    for (dst::OdSmComponentPtr sibling = siblings.next(); !sibling.isNull(); sibling = siblings.next()) {
      // The subset itself is skipped so that keeping its name is no clash, and so are components
      // that are not subsets: a sheet may share the name. The comparison is case-sensitive.
      if (sibling.get() == m_subset || !dynamic_cast<dst::OdSmSubset*>(sibling.get()))
        continue;
      if (qs(sibling->getName()) == name) {
        CVyMessageBox::critical(this, tr("Drawing Sheet - Name Already Exists"),
                                tr("The name, %1, is already in use.").arg(name));
        return;
      }
    }
  }

  // True stands for "Do Not Publish Drawing Sheets", the sense of the override flag, not for
  // publishing.
  const bool publish = rowText(kPublishSheets) == doNotPublishText();
  const QString location = rowText(kNewSheetLocation);
  const bool prompt = rowText(kPromptForTemplate) == yesText();
  // The old flags must be compared before the setters below run, or no change would be seen.
  const bool publishChanged = m_subset->getOverrideSheetPublish() != publish;
  // A cell left as it was shown is no change, whatever form the reference is stored in.
  const CreationChanges creation = applyCreationCells(
    m_subset, {location, m_shownLocation, m_templateName, m_shownTemplateName, m_templateFile, m_shownTemplateFile});
  const bool locationChanged = creation.location, templateChanged = creation.sheetTemplate;
  const bool promptChanged = m_subset->getPromptForDwt() != prompt;
  QStringList changed;
  if (publishChanged)
    changed << tr("Publish Drawing Sheets in Subset");
  if (locationChanged)
    changed << tr("New Drawing Sheet Location");
  if (templateChanged)
    changed << tr("Drawing Sheet Creation Template");
  if (promptChanged)
    changed << tr("Prompt for Template");

  // Written before the nested subsets are handled, because applyToNestedSubsets reads the publish
  // and prompt flags back from the subset. A new name is not in the list of changes, so a rename
  // alone asks no question.
  m_subset->setName(od(name));
  m_subset->setOverrideSheetPublish(publish);
  m_subset->setPromptForDwt(prompt);

  if (!changed.isEmpty() && hasSubsetAsDecendent(dst::OdSmSubsetPtr(m_subset))) {
    QString text =
      tr("Changes were made to the subset \"%1\", that can be also applied to its nested subsets.").arg(name);
    text += QStringLiteral("\n\n") + tr("Changes made:") + QStringLiteral("\n");
    for (const QString& item : changed)
      text += QStringLiteral("\t") + item + QStringLiteral("\n");
    text += QStringLiteral("\n") + tr("Apply changes to nested subsets?");
    if (CVyMessageBox::question(this, SheetGroupDlg::programName(), text,
                                QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No)) ==
        QMessageBox::Yes)
      applyToNestedSubsets(m_subset, publishChanged, locationChanged, templateChanged, promptChanged);
  }
  accept();
}

// Walks the tree depth first and copies only the settings whose flag is set. The two booleans come
// from the subset one level up, the location and template from the dialog. Sheets are skipped.
void CVyDlgSubGroupProperty::applyToNestedSubsets(dst::OdSmSubset* subset, bool publish, bool location,
                                                  bool templ, bool prompt)
{
  const QString locationText = rowText(kNewSheetLocation);
  dst::OdSmEnum<dst::OdSmComponent> components = subset->getSheetEnumerator();
  for (dst::OdSmComponentPtr component = components.next(); !component.isNull();
       component = components.next()) {
    auto* child = dynamic_cast<dst::OdSmSubset*>(component.get());
    if (!child)
      continue;
    if (publish)
      child->setOverrideSheetPublish(subset->getOverrideSheetPublish());
    if (location)
      CSheetgroupsHelper::createSmFileReference(child, CVyString(locationText));
    if (templ)
      CSheetgroupsHelper::createSmDbLayoutReference(child, CVyString(m_templateName),
                                                    CVyString(m_templateFile));
    if (prompt)
      child->setPromptForDwt(subset->getPromptForDwt());
    // A child must be updated before its own children are visited, since they copy from it: with A
    // over B over C, B takes A's publish flag and C then takes it from B.
    applyToNestedSubsets(child, publish, location, templ, prompt);
  }
}
