/*
 * Builds the migration dialog from plain Qt widgets and turns the state of its controls into one
 * CVyMigrationSettings. The constructor does nearly all the work: it creates the widgets, sets the
 * starting choices from the requested flag, fills the version list and connects the buttons. While
 * the dialog is open, only the system folders box acts on other controls. The caller reads the
 * answer with GetMigrationDetails, which looks at the live widgets and so has to be called while
 * the dialog object still exists.
 */
#include "customisation/cvydlgmigration.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "cvyhelp.h"
#include "cvyplotsettingsbase.h"
#include <QComboBox>
#include "cvyqtdialogbuttonbox.h"
#include "cvyutils.h"
#include "services/cvysystemfilesimpl.h"

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyDlgMigrationClass", text); }

// Hands back the same pointer with its own type, so that a widget can be made, named and stored in
// one expression.
template <class T>
T* named(T* widget, const char* name)
{
  widget->setObjectName(QLatin1String(name));
  return widget;
}

// A check box indented under another.
QCheckBox* indented(QVBoxLayout* column, const char* layoutName, QCheckBox* box)
{
  // The column takes over the row through addLayout, and the row its spacer through addItem; the
  // box keeps the group box it was created with as its parent.
  auto* row = new QHBoxLayout;
  row->setObjectName(QLatin1String(layoutName));
  row->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
  row->addWidget(box);
  column->addLayout(row);
  return box;
}
} // namespace

CVyDlgMigration::CVyDlgMigration(const QList<CVyMigrationVersion>& versions, bool requested, QWidget* parent)
  : CVyDialog(parent, true, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
  setObjectName(QStringLiteral("CVyDlgMigrationClass"));
  setWindowTitle(tr("Migration Assistance"));
  resize(381, 517);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* main = named(new QVBoxLayout(this), "verticalLayout");
  main->setSpacing(3);
  // The dialog follows the size hint of its layout and cannot be resized by hand, so it also
  // shrinks when the print settings box is hidden.
  main->setSizeConstraint(QLayout::SetFixedSize);

  auto* top = named(new QWidget(this), "widget");
  auto* topRow = named(new QHBoxLayout(top), "horizontalLayout_2");
  auto* label = named(new QLabel(tr("&Migrate settings from:"), top), "label");
  m_combo = named(new QComboBox(top), "comboBox");
  // The & in the label's text works as a shortcut to the list only through this buddy.
  label->setBuddy(m_combo);
  topRow->addWidget(label);
  topRow->addWidget(m_combo);
  main->addWidget(top);

  auto* profile = named(new QGroupBox(tr("Profile"), this), "groupBox_3");
  auto* profileColumn = named(new QVBoxLayout(profile), "verticalLayout_2");
  profileColumn->setSpacing(6);
  auto* activeProfile = named(new QRadioButton(tr("Active &profile"), profile), "rbActiveProfile");
  // Radio buttons with the same parent exclude each other, so this pair and the pair in the
  // options group are chosen independently.
  activeProfile->setChecked(true);
  m_allProfiles = named(new QRadioButton(tr("&All profiles"), profile), "rbAllProfiles");
  profileColumn->addWidget(activeProfile);
  profileColumn->addWidget(m_allProfiles);
  main->addWidget(profile);

  auto* settings = named(new QGroupBox(tr("Profile Settings"), this), "groupBox_2");
  auto* column = named(new QVBoxLayout(settings), "verticalLayout_3");
  // Each category starts ticked.
  const auto check = [&](const char* name, const char* text) {
    auto* box = named(new QCheckBox(tr(text), settings), name);
    box->setChecked(true);
    return box;
  };
  m_userInterface = check("cbUserInterface", "&User interface");
  m_aliases = check("cbAliasFileLocation", "Alias&es");
  m_drawingSupport = check("cbDrawingSupportFolders", "&Drawing support folders");
  m_systemFolders = check("cbSystemFolders", "&System folders");
  m_systemFolders->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  for (QCheckBox* box : {m_userInterface, m_aliases, m_drawingSupport, m_systemFolders})
    column->addWidget(box);
  m_printStyles = indented(column, "horizontalLayout", check("cbPrintStyles", "P&rint styles"));
  m_printSettings = indented(column, "horizontalLayout_3", check("cbPrintSettings", "Print se&ttings"));
  m_preferences = check("cbPreferences", "Preferences and system &variables");
  column->addWidget(m_preferences);
  main->addWidget(settings);

  auto* options = named(new QGroupBox(tr("Migration Options"), this), "groupBox");
  auto* optionsColumn = named(new QVBoxLayout(options), "verticalLayout_4");
  m_keepCurrent = named(new QRadioButton(tr("&Keep current settings for unselected profile settings"), options),
                        "rbKeepCurrentSettings");
  m_restoreDefaults = named(
    new QRadioButton(tr("Restore defau&lt settings for unselected profile settings"), options),
    "rbRestoreDefaultSettings");
  optionsColumn->addWidget(m_keepCurrent);
  optionsColumn->addWidget(m_restoreDefaults);
  main->addWidget(options);

  auto* buttons = named(new CVyQtDialogButtonBox(this), "buttonBox");
  buttons->setOrientation(Qt::Horizontal);
  buttons->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
  main->addWidget(buttons);

  setTabOrder(m_combo, buttons);
  setTabOrder(buttons, activeProfile);
  setTabOrder(activeProfile, m_allProfiles);
  setTabOrder(m_allProfiles, m_userInterface);
  setTabOrder(m_userInterface, m_aliases);
  setTabOrder(m_aliases, m_drawingSupport);
  setTabOrder(m_drawingSupport, m_systemFolders);
  setTabOrder(m_systemFolders, m_printStyles);
  setTabOrder(m_printStyles, m_preferences);
  setTabOrder(m_preferences, m_keepCurrent);
  setTabOrder(m_keepCurrent, m_restoreDefaults);

  // Print settings then travel with the drawing support folders.
  if (CVyPlotSettingsBase::defaultStorageType() == CVyPlotSettingsBase::kStoragePrintConfigurations)
    m_printSettings->setHidden(true);

  // Only a user who asked may keep this version's settings; otherwise there are none yet.
  if (requested) {
    m_keepCurrent->setChecked(true);
    m_keepCurrent->setEnabled(true);
    m_restoreDefaults->setEnabled(true);
  } else {
    // Both buttons are locked in this case; GetMigrationDetails recognises it by the disabled keep
    // button.
    m_restoreDefaults->setChecked(true);
    m_keepCurrent->setEnabled(false);
    m_restoreDefaults->setEnabled(false);
  }
  // Replaces the text given when the box was made; this one is looked up under the translation
  // context CVyDlgMigration.
  m_preferences->setText(QCoreApplication::translate("CVyDlgMigration", "Preferences and se&ttings"));

  // Goes backwards, so the last version of the list becomes the first entry and the selected one:
  // A, B, C are shown as C, B, A. The number is also stored as item data, since the shown text
  // joins name and number.
  for (int i = versions.size() - 1; i >= 0; --i) {
    const CVyMigrationVersion& version = versions.at(i);
    m_combo->addItem(version.GetVersionName().toQString() + QStringLiteral(" (") +
                       version.GetVersionNumber().toQString() + QLatin1Char(')'),
                     version.GetVersionNumber().toQString());
  }
  // With an empty list nothing is selected.
  m_combo->setCurrentIndex(m_combo->count() > 0 ? 0 : -1);

  // The clicked signal is not sent by setChecked. No first call is needed, because the box starts
  // ticked and its two dependants start enabled.
  connect(m_systemFolders, &QCheckBox::clicked, this, &CVyDlgMigration::onSystemFoldersClicked);
  connect(buttons->button(QDialogButtonBox::Help), &QPushButton::clicked, this, &CVyDlgMigration::Help);
  connect(buttons, &QDialogButtonBox::accepted, this, &CVyDlgMigration::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CVyDlgMigration::reject);
}

// Only greys the two indented boxes. Their ticks stay, so ticking system folders again brings back
// the earlier choice.
void CVyDlgMigration::onSystemFoldersClicked()
{
  const bool on = m_systemFolders->isChecked();
  m_printStyles->setEnabled(on);
  m_printSettings->setEnabled(on);
}

CVyMigrationSettings CVyDlgMigration::GetMigrationDetails() const
{
  CVyMigrationSettings settings;
  // The number comes from the item data and is not cut out of the shown text. With an empty list
  // both strings are empty.
  settings.SetMigrationVersion(
    CVyMigrationVersion(CVyString(m_combo->currentText()), CVyString(m_combo->currentData().toString())));
  settings.SetAliasFileLocation(m_aliases->isChecked());
  settings.SetAllProfiles(m_allProfiles->isChecked());
  settings.SetUserInterface(m_userInterface->isChecked());
  settings.SetDrawingSupportFolders(m_drawingSupport->isChecked());
  settings.SetPreferencesAndSystemVariables(m_preferences->isChecked());
  // Restoring defaults is reported only when the user was free to choose it. In a dialog nobody
  // requested, the keep button is unchecked and disabled, so the value is true although the
  // restore button is the one shown as chosen.
  settings.SetKeepCurrentSettingsForUnselectedCategories(m_keepCurrent->isChecked() || !m_keepCurrent->isEnabled());
  settings.SetSystemFolders(m_systemFolders->isChecked());
  settings.SetPrintStyles(m_printStyles->isChecked());
  settings.SetPrintSettings(m_printSettings->isChecked());
  return settings;
}

void CVyDlgMigration::Help()
{
  // cleanPath resolves the two dots by text alone: a program folder /opt/app/bin gives
  // /opt/app/Help.
  const CVyString folder(QDir::cleanPath(CVyUtils::applicationDirPath() + QStringLiteral("/../Help/")));
  // The calls are tried in this order and the first path that is not empty wins. If all three are
  // empty, help is still asked for with an empty location.
  CVyString location = CVySystemFilesImpl::BuildHelpFilePath(folder, 0);
  if (location.isEmpty())
    location = CVySystemFilesImpl::BuildHelpFilePath(folder, 2);
  if (location.isEmpty())
    location = CVySystemFilesImpl::BuildHelpFilePath(folder, -1);
  if (CVyHelp* help = GetVyHelp())
    help->Help(location, GetHelpId(), false, this, 16);
}
