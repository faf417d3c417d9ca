#pragma once

#include "cvydocumentmanager.h"
#include "corekernel_export.h"

class CVyDatabase;
class QObject;

// Base of the controls that show drawing values (combo boxes of layers and styles, palettes,
// toolbar controls). A control is bound to one drawing, or follows the active document when
// made without one; as a document manager reactor (its owner registers it) a following control
// refreshes when another document becomes active. Controls marked disabled-on-command are
// greyed while a command runs; the command processor tells every live control through
// SetCommandActive. Controls belong to their Qt owner and are not counted. Main thread only.
class COREKERNEL_EXPORT CVyUIControl : public CVyDocumentManagerReactor
{
public:
  explicit CVyUIControl(CVyDatabase* database = nullptr, bool followActiveDocument = true);
  ~CVyUIControl() override;
  CVyUIControl(const CVyUIControl&) = delete;
  CVyUIControl& operator=(const CVyUIControl&) = delete;

  CVyDatabase* GetDatabase() const { return m_database; }
  bool IsFollowingActiveDocument() const { return m_followActiveDocument; }

  void SetDisabledOnCommand(bool disabled);
  bool IsDisabledOnCommand() const { return m_disabledOnCommand; }

  // The Qt object of the control (a widget or an action); null for a control without one.
  virtual QObject* GetQObject();

  // The control changed a drawing value: every other live control shows the new state.
  virtual void ValueModified();
  // Shows the current state (through UpdateInternal); nothing while the interface is off.
  virtual void Update();

  void addRef() override {}
  void release() override {}
  void DocumentActivated(CVyDocument* document) override;

  // A command started (true) or the last one ended (false).
  static void SetCommandActive(bool active);
  static bool IsCommandActive();

protected:
  virtual void UpdateInternal();
  // Greys or enables the Qt object for the command state.
  virtual void OnCommandStateChanged(bool commandActive);

private:
  CVyDatabase* m_database;
  bool m_followActiveDocument;
  bool m_disabledOnCommand = false;
};
