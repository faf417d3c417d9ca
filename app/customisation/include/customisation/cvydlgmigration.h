#pragma once

#include <QList>

#include "cvydialog.h"
#include "preferences/cvymigrationsettings.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

// The offer to carry settings over from an earlier version: which version, which profiles and
// which categories, and whether unselected categories keep this version's settings.
class CVyDlgMigration : public CVyDialog
{
  Q_OBJECT
public:
  // requested: the user asked for the migration, so this version may have settings of its own,
  // and the choice to keep them is offered.
  CVyDlgMigration(const QList<CVyMigrationVersion>& versions, bool requested, QWidget* parent = nullptr);

  CVyMigrationSettings GetMigrationDetails() const;
  int GetHelpId() const override { return 3078; }

public slots:
  void onSystemFoldersClicked();
  void Help() override;

private:
  QComboBox* m_combo = nullptr;
  QRadioButton* m_allProfiles = nullptr;
  QCheckBox* m_userInterface = nullptr;
  QCheckBox* m_aliases = nullptr;
  QCheckBox* m_drawingSupport = nullptr;
  QCheckBox* m_systemFolders = nullptr;
  QCheckBox* m_printStyles = nullptr;
  QCheckBox* m_printSettings = nullptr;
  QCheckBox* m_preferences = nullptr;
  QRadioButton* m_keepCurrent = nullptr;
  QRadioButton* m_restoreDefaults = nullptr;
};
