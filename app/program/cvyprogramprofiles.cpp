/*
 * Connects the profile manager to the migration of settings from earlier versions. The manager
 * calls back into a migration object that lists the versions, offers them in a dialog and ports
 * the chosen settings. These steps share state and depend on their order: the dialog shows the
 * versions stored by the listing, and the porting uses the settings stored when the dialog was
 * accepted.
 */
#include "program/cvyprogramprofiles.h"

#include <QList>

#include "customisation/cvydlgmigration.h"
#include "customisation/cvymigration.h"
#include "cvylogging.h"
#include "services/cvystartupswitches.h"

namespace
{
// The settings migration as the profile manager's start-up asks for it: the earlier versions of
// the user-data root, the migration dialog, and the porting run.
class CVyProgramMigration : public CVyProfileManagerImpl::Migration
{
public:
  CVyProgramMigration(CVyProfileManagerImpl* manager, const CVyStartupSwitches* switches)
    : m_migration(manager), m_switches(switches)
  {
  }

  bool GetCurrentUserVersions(CVyString& userVersion, std::vector<CVyString>& versions) override;
  bool Offer(const std::vector<CVyString>& versions, bool requested, bool& dropCurrent) override;
  bool Port(const CVyString& userVersion, QString& error) override;
  CVyString MigratedFrom() const override { return m_migration.GetPreviousVersion(); }
  QStringList ProfilesLeft() const override { return m_migration.GetProfilesLeft(); }

private:
  CVyMigration m_migration;
  // Offer ignores the version numbers passed to it and shows these records, so
  // GetCurrentUserVersions must have run first.
  QList<CVyMigrationVersion> m_versions;
  CVyMigrationSettings m_chosen;
  // Not owned, and may be null, which counts as an interactive run.
  const CVyStartupSwitches* m_switches;
};

bool CVyProgramMigration::GetCurrentUserVersions(CVyString& userVersion, std::vector<CVyString>& versions)
{
  m_versions.clear();
  versions.clear();
  const bool found = m_migration.GetCurrentUserVersions(m_versions, userVersion);
  for (const CVyMigrationVersion& version : m_versions)
    versions.push_back(version.GetVersionNumber());
  return found;
}

bool CVyProgramMigration::Offer(const std::vector<CVyString>&, bool requested, bool& dropCurrent)
{
  // Set ahead of the early returns, so a declined offer never asks for the current settings to be
  // dropped.
  dropCurrent = false;
  // A batch run never waits on a question: the offer counts as declined.
  if (m_switches && !m_switches->GetScript().isEmpty()) {
    VyLogging::CVyLogging::instance()->WriteToLog(
      QStringLiteral("The migration of an earlier version's settings was not offered in a batch run."));
    return false;
  }
  CVyDlgMigration dialog(m_versions, requested, nullptr);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  m_chosen = dialog.GetMigrationDetails();
  // The dialog speaks of keeping and the caller of dropping, hence the negation: keep set to true
  // gives dropCurrent false.
  dropCurrent = !m_chosen.GetKeepCurrentSettingsForUnselectedCategories();
  return true;
}

bool CVyProgramMigration::Port(const CVyString& userVersion, QString& error)
{
  // The settings are handed over through a static call, so this has to come before
  // PortUserChanges; error is written only when the porting fails.
  CVyMigration::SetMigrationSettings(m_chosen);
  if (m_migration.PortUserChanges(userVersion))
    return true;
  error = m_migration.GetMigrationError().toQString();
  return false;
}

} // namespace

CVyProgramProfiles::CVyProgramProfiles(const CVyStartupSwitches* switches)
{
  m_manager.SetStartupSwitches(switches);
  m_migration = std::make_unique<CVyProgramMigration>(&m_manager, switches);
  m_manager.SetMigration(m_migration.get());
}

// The manager was given a raw pointer to the migration, so it is cleared here, before the members
// are destroyed.
CVyProgramProfiles::~CVyProgramProfiles() { m_manager.SetMigration(nullptr); }

void CVyProgramProfiles::OnDWGDirectInitialized() { m_manager.OnDWGDirectInitialized(); }

void CVyProgramProfiles::OnDWGDirectUninitialized() { m_manager.OnDWGDirectUninitialized(); }
