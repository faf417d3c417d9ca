// Test support loaded with "-ld": two property providers on block references, chained in the
// order they load, and a custom grip (click and tooltip callbacks) after each reference's grips.
// The insertion point is a plain grip with two modes: "Move" drags the reference, "Rotate"
// turns it about that point towards the cursor; an override of the dragging preview reports
// the previews it takes part in. Its commands report what the property framework
// lists for the main selection.
#include <cmath>

#include <QString>
#include <QStringList>

#include "DbBlockReference.h"
#include "EdCommandContext.h"
#include "EdUserIO.h"
#include "cvycommandcontext.h"
#include "cvydocument.h"
#include "cvydraggingpreview.h"
#include "cvygrips.h"
#include "cvyproperties.h"
#include "cvyselectionsetimplprivate.h"
#include "vycommandmodule.h"

namespace
{
void say(OdEdCommandContext* context, const QString& text)
{
  if (OdEdUserIO* io = context ? context->userIO() : nullptr)
    io->putString(OdString(text.toStdWString().c_str()));
}

CVyVariant getTag(OdRxObject*, const CVyPropertyDescription* row, const CVyVariant&)
{
  return CVyVariant(row->GetName());
}

class Provider : public CVyEntityPE
{
public:
  explicit Provider(const wchar_t* name)
    : m_row(name, L"Test providers", CVyPropertyTypeImpl(CVyVariant::kString), getTag)
  {
  }
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override
  {
    CVyEntityPE::GetPropertyNames(object, container, objectClass, extensionClass, flag);
    if (container) {
      const CVyPropertyDescription* rows[] = {&m_row};
      container->Add(rows, 1);
    }
  }

private:
  CVyPropertyDescriptionImpl m_row;
};

class ClickGrip : public CVyCustomGrip
{
public:
  ClickGrip(const OdGePoint3d& at, OdDbEntity* entity) : CVyCustomGrip(at, kClick | kToolTip)
  {
    m_handle = QString::fromStdWString(entity->handle().ascii().c_str());
  }
  OdResult OnClick(const OdDbObjectId& entityId, int) override
  {
    OdDbObjectPtr object = entityId.openObject();
    // Written where the test reads it, whatever the command line shows.
    fprintf(stderr, "noru-test: custom grip clicked on %s\n", m_handle.toUtf8().constData());
    fflush(stderr);
    return object.isNull() ? eNullObjectId : eOk;
  }
  CVyString GetToolTip() const override { return L"Test grip"; }

private:
  QString m_handle;
};

// The mode of the insertion grips: 0 move, 1 rotate. One for all references, as the copies a
// drag shows are references of no drawing.
unsigned g_insertionMode = 0;

// The insertion point as the reference's one plain grip.
class InsertionGrip : public CVyGripPointsPE
{
public:
  OdResult getGripPoints(const OdDbEntity* entity, OdGePoint3dArray& points) const override
  {
    points.push_back(static_cast<const OdDbBlockReference*>(entity)->position());
    return eOk;
  }
  OdResult moveGripPointsAt(OdDbEntity* entity, const OdDbGripIndexArray& indices, const OdGeVector3d& offset) override
  {
    auto* reference = static_cast<OdDbBlockReference*>(entity);
    if (indices.size() != 1 || indices[0] != 0)
      return eOk;
    if (g_insertionMode == 0) {
      reference->setPosition(reference->position() + offset);
    } else if (!offset.isZeroLength()) {
      reference->setRotation(std::atan2(offset.y, offset.x));
    }
    return eOk;
  }
  using CVyGripPointsPE::getGripPoints;
  using CVyGripPointsPE::moveGripPointsAt;
};

class InsertionModes : public CVyMultiModesGripPE
{
public:
  bool getGripModes(OdDbEntity* entity, OdDbGripData* grip, std::vector<CVyGripMode>& modes,
                    unsigned& current) const override
  {
    if (!isInsertion(entity, grip))
      return false;
    CVyGripMode move;
    move.Mode = 0;
    move.DisplayString = L"Move";
    move.CLIPromptString = L"Specify move point: ";
    CVyGripMode rotate;
    rotate.Mode = 1;
    rotate.DisplayString = L"Rotate";
    rotate.CLIPromptString = L"Specify rotation direction: ";
    modes = {move, rotate};
    current = g_insertionMode;
    return true;
  }
  bool setMode(OdDbEntity* entity, OdDbGripData* grip, unsigned newMode) override
  {
    if (!isInsertion(entity, grip) || newMode > 1)
      return false;
    g_insertionMode = newMode;
    return true;
  }

private:
  static bool isInsertion(OdDbEntity* entity, OdDbGripData* grip)
  {
    auto* reference = OdDbBlockReference::cast(entity).get();
    return reference && grip && !CVyCustomGrip::IsCustomGripData(grip->appData()) &&
           grip->gripPoint().isEqualTo(reference->position());
  }
};

// The custom grip sits 10 units right of the reference's insertion point.
class GripProxy : public CVyGripPointsPEProxy
{
protected:
  void AddCustomGrips(const OdDbEntity* entity, OdDbGripDataPtrArray& grips, double) const override
  {
    const OdGePoint3d at = static_cast<const OdDbBlockReference*>(entity)->position();
    grips.push_back(new ClickGrip(OdGePoint3d(at.x + 10.0, at.y, at.z), const_cast<OdDbEntity*>(entity)));
  }
};

// Takes part in every dragging preview and says so where the tests read it: once when a preview
// is made, once when its copies first change.
class PreviewOverride : public CVyDraggingPreviewOverride
{
public:
  int GetState(const CVyDraggingPreview* preview) override
  {
    fprintf(stderr, "noru-test: dragging preview of kind %d with %d objects\n", preview->GetKind(),
            static_cast<int>(preview->GetIds().size()));
    fflush(stderr);
    return 1;
  }
  void Evaluate(CVyDraggingPreview*) override
  {
    if (m_evaluated)
      return;
    m_evaluated = true;
    fprintf(stderr, "noru-test: dragging preview evaluated\n");
    fflush(stderr);
  }

private:
  bool m_evaluated = false;
};

class PreviewFactory : public CVyDraggingPreviewOverrideFactory
{
public:
  CVyDraggingPreviewOverridePtr CreateDraggingPreviewOverride(const CVyDraggingPreview*) const override
  {
    return CVyDraggingPreviewOverridePtr(new PreviewOverride, kOdRxObjAttach);
  }
};

PreviewFactory g_previews;
OdSmartPtr<Provider> g_first;
OdSmartPtr<Provider> g_second;
OdSmartPtr<GripProxy> g_grips;
OdSmartPtr<InsertionGrip> g_insertion;
OdSmartPtr<InsertionModes> g_modes;

CVySelectionSetImplPrivate* mainSelection(OdEdCommandContext* context)
{
  auto* documentContext = dynamic_cast<CVyCommandContext*>(context);
  CVyDocument* document = documentContext ? documentContext->GetVyDocument() : nullptr;
  return document ? dynamic_cast<CVySelectionSetImplPrivate*>(document->GetVyMainSelectionSet()) : nullptr;
}

int listProperties(OdEdCommandContext* context)
{
  CVySelectionSetImplPrivate* selection = mainSelection(context);
  if (!selection) {
    say(context, QStringLiteral("No selection."));
    return RTERROR;
  }
  say(context, QStringLiteral("Selected: %1").arg(selection->Length()));
  for (const OdDbObjectId& id : selection->GetIds()) {
    OdDbObjectPtr object = id.openObject();
    if (object.isNull())
      continue;
    std::unique_ptr<CVyPropertiesContainerImpl> rows = CVyPropertyBase::ListProperties(object);
    QStringList names;
    for (int i = 0; rows && i < rows->GetCount(); ++i)
      names << rows->GetAt(i)->GetName().toQString();
    say(context, QStringLiteral("%1 rows: %2")
                   .arg(QString::fromStdWString(object->isA()->name().c_str()), names.join(QStringLiteral(", "))));
  }
  return RTNORM;
}

int unloadSecond(OdEdCommandContext* context)
{
  if (g_second.isNull())
    return RTERROR;
  g_second->DetachFrom(OdDbBlockReference::desc());
  g_second.release();
  say(context, QStringLiteral("Second provider unloaded."));
  return RTNORM;
}

class PropertyProvidersModule : public VyCommandModule
{
public:
  void initApp() override
  {
    vyPropertyKitInit();
    g_insertionMode = 0;
    g_first.attach(new Provider(L"First provider"));
    g_first->AttachTo(OdDbBlockReference::desc());
    g_second.attach(new Provider(L"Second provider"));
    g_second->AttachTo(OdDbBlockReference::desc());
    g_insertion.attach(new InsertionGrip);
    g_insertion->AttachTo(OdDbBlockReference::desc());
    g_grips.attach(new GripProxy);
    g_grips->AttachTo(OdDbBlockReference::desc());
    g_modes.attach(new InsertionModes);
    OdDbBlockReference::desc()->addX(CVyMultiModesGripPE::desc(), g_modes.get());
    CVyDraggingPreview::AddFactory(&g_previews);
    VyCommandModule::initApp();
  }
  void uninitApp() override
  {
    VyCommandModule::uninitApp();
    CVyDraggingPreview::RemoveFactory(&g_previews);
    if (!g_modes.isNull())
      OdDbBlockReference::desc()->delX(CVyMultiModesGripPE::desc());
    if (!g_grips.isNull())
      g_grips->DetachFrom(OdDbBlockReference::desc());
    if (!g_insertion.isNull())
      g_insertion->DetachFrom(OdDbBlockReference::desc());
    if (!g_second.isNull())
      g_second->DetachFrom(OdDbBlockReference::desc());
    if (!g_first.isNull())
      g_first->DetachFrom(OdDbBlockReference::desc());
    g_modes.release();
    g_grips.release();
    g_insertion.release();
    g_second.release();
    g_first.release();
    vyPropertyKitUninit();
  }

protected:
  OdString group() const override { return L"NORUTESTPROPERTIES"; }
  std::vector<OdSmartPtr<VyModuleCommand>> commands() override
  {
    constexpr OdInt32 kKeepsPickfirstSet = 0x04000000;
    constexpr OdInt32 kNoUndoRecord = 0x01000000;
    return {VyModuleCommand::create(group(), L"_TESTPROPS", listProperties, kKeepsPickfirstSet | kNoUndoRecord),
            VyModuleCommand::create(group(), L"_TESTUNLOADSECOND", unloadSecond,
                                    kKeepsPickfirstSet | kNoUndoRecord)};
  }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(PropertyProvidersModule)
