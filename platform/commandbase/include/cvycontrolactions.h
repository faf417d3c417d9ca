#pragma once

#include <QAction>

#include <memory>

#include "commandbase_export.h"
#include "cvyuicontrol.h"

class CVyCommandWatch;
class CVyDrawingWatch;
class CVyUIItemDefinition;
class OdDbDatabase;

// Base of the toolbar and menu actions whose state follows the active drawing: enabled only when
// the drawing allows the action, re-read after each change of the drawing, each command and each
// switch of the active document. A click runs the definition's command in the active document (its own command
// text when the definition gives none).
class COMMANDBASE_EXPORT CVyControlAction : public QAction, public CVyUIControl
{
  Q_OBJECT

public:
  CVyControlAction(QWidget* parent, CVyUIItemDefinition* definition);
  ~CVyControlAction() override;

  CVyUIItemDefinition* GetDefinition() const { return m_definition; }
  // The command a click runs, as typed on the command line.
  QString GetCommandText() const;
  // Whether the active drawing allows the action now.
  virtual bool IsAvailable(OdDbDatabase* database) const = 0;

  QObject* GetQObject() override { return this; }
  void DocumentActivated(CVyDocument* document) override;

protected:
  void Start();
  void UpdateInternal() override;
  void OnCommandStateChanged(bool commandActive) override;
  virtual QString DefaultCommand() const = 0;

private:
  void refresh();
  void scheduleRefresh();
  void run();

  CVyUIItemDefinition* m_definition;
  std::unique_ptr<CVyDrawingWatch> m_watch;
  std::unique_ptr<CVyCommandWatch> m_commands;
  bool m_refreshQueued = false;
};

// Undo (redo false) or redo of the active drawing; enabled while there is a step to take.
class COMMANDBASE_EXPORT CVyUndoRedoControl : public CVyControlAction
{
  Q_OBJECT

public:
  CVyUndoRedoControl(QWidget* parent, CVyUIItemDefinition* definition, bool redo);
  bool IsRedo() const { return m_redo; }
  bool IsAvailable(OdDbDatabase* database) const override;
  // The tool matrix shows the action as a plain button: no menu of steps, its tool tip its text.
  void MatrixToolbarWidgetInit();

protected:
  QString DefaultCommand() const override;

private:
  bool m_redo;
};

// The component (block) editor's actions: editing starts only outside the editor, the others
// work only inside it (BLOCKEDITOR set).
class COMMANDBASE_EXPORT CVyComponentControl : public CVyControlAction
{
  Q_OBJECT

public:
  enum Action
  {
    kEditComponent = 0,
    kAddElements = 1,
    kRemoveElements = 2,
    kEditBasePoint = 3,
    kSaveComponent = 4,
    kCloseComponent = 5,
    kVisibilityStates = 6,
    kHideElements = 7,
    kShowElements = 8,
    kVisibilityMode = 9,
  };

  CVyComponentControl(QWidget* parent, CVyUIItemDefinition* definition, int action);
  Action GetAction() const { return m_action; }
  bool IsAvailable(OdDbDatabase* database) const override;

protected:
  QString DefaultCommand() const override;

private:
  Action m_action;
};

// The dimension features: automatic arranging and automatic dimensioning; available with any
// drawing, also while a command runs.
class COMMANDBASE_EXPORT CVyQWDimensionFeaturesControl : public CVyControlAction
{
  Q_OBJECT

public:
  enum Action
  {
    kAutoArrange = 0,
    kAutoDimension = 1,
  };

  CVyQWDimensionFeaturesControl(QWidget* parent, CVyUIItemDefinition* definition, int action);
  Action GetAction() const { return m_action; }
  bool IsAvailable(OdDbDatabase* database) const override;

protected:
  QString DefaultCommand() const override;

private:
  Action m_action;
};
