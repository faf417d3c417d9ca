// The actions and property combo boxes that toolbars ask the definitions for.
#include <QAction>
#include <QComboBox>

#include "customisation/cvyuiitemdefinitionimpl.h"
#include "cvycontrolactions.h"
#include "cvyqtpropertycomboboxes.h"
#include "cvyutils.h"
#include "mainwindow/cvycommandwindow.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "startup/cvyapplication.h"

namespace
{
// Null while there is no application object or no main frame, so the callers test the result.
CVyMainWindowImpl* mainWindow() { return GetApp() ? GetApp()->GetMainFrameImpl() : nullptr; }

// Tells which class CreateToolbarAction builds for a row, and with it how the row's value is read.
enum class ControlKind
{
  UndoRedo,
  Component,
  Dimension,
};

struct ControlActionRow
{
  const char* id;
  ControlKind kind;
  // For UndoRedo a flag, where 0 is undo and 1 is redo; for the other kinds a constant of the
  // control class that says which function it serves.
  int value;
};

// Searched from the top without regard to case, and the first match is used, so an id should
// appear once. An id that is not listed gets a plain QAction.
const ControlActionRow kControlActions[] = {
  {"ID_U", ControlKind::UndoRedo, 0},
  {"ID_REDO", ControlKind::UndoRedo, 1},
  {"ID_EDITCOMPONENT", ControlKind::Component, CVyComponentControl::kEditComponent},
  {"ID_SAVECOMPONENT", ControlKind::Component, CVyComponentControl::kSaveComponent},
  {"ID_CLOSECOMPONENT", ControlKind::Component, CVyComponentControl::kCloseComponent},
  {"ID_ADDELEMENTS", ControlKind::Component, CVyComponentControl::kAddElements},
  {"ID_REMOVEELEMENTS", ControlKind::Component, CVyComponentControl::kRemoveElements},
  {"ID_EDITBASEPOINT", ControlKind::Component, CVyComponentControl::kEditBasePoint},
  {"ID_CUSTOMBLOCK_VISIBILITY_STATES", ControlKind::Component, CVyComponentControl::kVisibilityStates},
  {"ID_CUSTOMBLOCK_SHOW", ControlKind::Component, CVyComponentControl::kShowElements},
  {"ID_CUSTOMBLOCK_HIDE", ControlKind::Component, CVyComponentControl::kHideElements},
  {"ID_CUSTOMBLOCK_VISIBILITY_MODE", ControlKind::Component, CVyComponentControl::kVisibilityMode},
  {"ID_AUTOARRANGE", ControlKind::Dimension, CVyQWDimensionFeaturesControl::kAutoArrange},
  {"ID_AUTODIMENSION", ControlKind::Dimension, CVyQWDimensionFeaturesControl::kAutoDimension},
};

// The size and scope every toolbar combo box shares.
void commonSettings(CVyQtComboBox* box, bool disableOnCommand)
{
  // Together with the policy below this fixes the width at about 15 characters, so long entries do
  // not stretch the toolbar.
  box->setMinimumContentsLength(15);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLength);
  if (disableOnCommand)
    box->SetDisabledOnCommand(true);
  box->SetVARIESString(QString());
}

// Fits just those pairs of classes whose constructors both take a parent, a null pointer and true.
// CreateControl builds the others itself.
template <class Plain, class Preview>
CVyQtComboBox* make(QWidget* parent, bool preview)
{
  if (preview)
    return new Preview(parent, nullptr, true);
  return new Plain(parent, nullptr, true);
}
} // namespace

// Makes a new action at each call. Ids in the table give a control action; the others share the
// generic path below the loop.
QAction* CVyUIItemDefinitionImpl::CreateToolbarAction()
{
  const QString id = GetID().toQString();
  CVyMainWindowImpl* window = mainWindow();
  QWidget* parent = window ? window->GetVyWidget() : nullptr;
  for (const ControlActionRow& row : kControlActions) {
    if (id.compare(QLatin1String(row.id), Qt::CaseInsensitive) != 0)
      continue;
    CVyControlAction* action = nullptr;
    switch (row.kind) {
    case ControlKind::UndoRedo:
      action = new CVyUndoRedoControl(parent, this, row.value != 0);
      break;
    case ControlKind::Component:
      action = new CVyComponentControl(parent, this, row.value);
      break;
    case ControlKind::Dimension:
      action = new CVyQWDimensionFeaturesControl(parent, this, row.value);
      break;
    }
    // The dimension features stay usable while a command runs.
    if (row.kind != ControlKind::Dimension)
      action->SetDisabledOnCommand(true);
    // Returns before the icon, the tips and the connection are set, as those steps belong to plain
    // actions.
    return action;
  }
  // The application is the first parent, so the action lives until exit unless the caller gives it
  // another. Its data holds the bare address of this definition, which must therefore outlive the
  // action.
  auto* action = new QAction(GetApp());
  // The command window runs the definition the menu and toolbar actions carry.
  action->setData(QVariant::fromValue<qulonglong>(reinterpret_cast<quintptr>(this)));
  action->setIcon(GetIcon(CVyUtils::GetToolbarsIconSize()));
  action->setToolTip(GetName().toQString());
  action->setStatusTip(GetDescription().toQString());
  // The queued connection runs the command from the event loop, after the click has been handled,
  // and not inside the trigger. Without a command window the action is still returned, but
  // unconnected.
  if (CVyCommandWindow* commands = window ? window->GetCommandWindow() : nullptr)
    QObject::connect(action, &QAction::triggered, commands, &CVyCommandWindow::OnAcceleratorAction,
                     Qt::QueuedConnection);
  return action;
}

// Builds the combo box for a known control id, in its preview form if asked, and returns null for
// an id it does not know.
QWidget* CVyUIItemDefinitionImpl::CreateControl(QWidget* parent, bool preview)
{
  const QString id = GetID().toQString();
  auto is = [&](const char* name) { return id.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
  CVyQtComboBox* box = nullptr;
  if (is("control_OPTColor")) {
    box = make<CVyQtStandardColorComboBox, CVyQtStandardColorComboBoxPreview>(parent, preview);
    commonSettings(box, true);
  } else if (is("control_Linetype")) {
    // The variable keeps the line type class, because SetShowOtherItem is called on it before it
    // is stored as a plain CVyQtComboBox.
    auto* linetypes = preview ? new CVyQtLineTypeComboBoxPreview(parent, nullptr, true)
                              : new CVyQtLineTypeComboBox(parent, nullptr, true);
    linetypes->setMinimumContentsLength(15);
    linetypes->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLength);
    linetypes->SetShowOtherItem(true);
    linetypes->SetDisabledOnCommand(true);
    linetypes->SetVARIESString(QString());
    box = linetypes;
  } else if (is("control_LineWeight")) {
    // The cast gives both branches of the conditional one type. The constructor takes two
    // arguments here, so make does not fit.
    box = preview ? static_cast<CVyQtComboBox*>(new CVyQtStandardLineWeightComboboxPreview(parent, nullptr))
                  : new CVyQtStandardLineWeightCombobox(parent, nullptr);
    commonSettings(box, true);
  } else if (is("control_Layer")) {
    // The plain box takes one argument more than its preview, which again rules out make.
    box = preview ? static_cast<CVyQtComboBox*>(new CVyQtDetailedLayerComboBoxPreview(parent, nullptr, true))
                  : new CVyQtDetailedLayerComboBox(parent, nullptr, true, true);
    commonSettings(box, true);
  } else if (is("control_Layer_state")) {
    box = make<CVyQtDetailedLayerStateComboBox, CVyQtDetailedLayerStateComboBoxPreview>(parent, preview);
    commonSettings(box, true);
  } else if (is("control_Plotstyle")) {
    box = preview ? static_cast<CVyQtComboBox*>(
                      new CVyQtPlotStylePropertiesComboBoxPreview(true, true, parent, nullptr, true, nullptr))
                  : new CVyQtPlotStylePropertiesComboBox(true, true, parent, nullptr, true, nullptr);
    commonSettings(box, true);
  } else if (is("control_TextStyle")) {
    box = make<CVyQtTextStyleCombobox, CVyQtTextStyleComboboxPreview>(parent, preview);
    commonSettings(box, true);
  } else if (is("control_DimStyle")) {
    box = make<CVyQtDimStyleCombobox, CVyQtDimStyleComboboxPreview>(parent, preview);
    commonSettings(box, true);
  } else if (is("control_RlStyle")) {
    box = make<CVyQtRichLineStyleCombobox, CVyQtRichLineStyleComboboxPreview>(parent, preview);
    commonSettings(box, true);
  } else if (is("control_TableStyle")) {
    box = make<CVyQtTableStyleCombobox, CVyQtTableStyleComboboxPreview>(parent, preview);
    commonSettings(box, true);
  } else if (is("control_MleaderStyle")) {
    box = make<CVyQtMleaderStyleCombobox, CVyQtMleaderStyleComboboxPreview>(parent, preview);
    commonSettings(box, true);
  } else if (is("control_VyNamedCcsCombo")) {
    // Keeps its own size and stays usable during commands.
    box = new CVyCCSComboBox(parent);
  } else if (is("control_VisibilityState")) {
    // One class serves both preview and real use. Passing false below skips SetDisabledOnCommand
    // for this box.
    box = new CVyQtVisibilityStateComboBox(parent);
    commonSettings(box, false);
  } else if (is("control_scalelist_combo")) {
    // The toolbar re-parents it.
    box = make<CVyQtScaleListCombobox, CVyQtScaleListComboboxPreview>(nullptr, preview);
    commonSettings(box, true);
  }
  // Tested once after the whole chain, so the focus policy below is set on a real box, whichever
  // branch made it.
  if (!box)
    return nullptr;
  // With NoFocus a click on the box leaves the keyboard with the window that had it. The scale
  // list can take it by a click, but not by the Tab key.
  box->setFocusPolicy(is("control_scalelist_combo") ? Qt::ClickFocus : Qt::NoFocus);
  return box;
}
