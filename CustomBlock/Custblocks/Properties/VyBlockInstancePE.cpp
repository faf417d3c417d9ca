/*
 * Shows the parameters of a customizable block reference as extra palette rows beside its ordinary
 * ones, and writes edited values back. An extension attached to the block reference class wraps
 * the one already there, lists that one's rows first and then builds rows from the parameters in
 * the reference's graph. A row keeps only an element id and a value index, so each read or write
 * opens the graph again through an editor helper, finds the parameter and lets the row convert the
 * value. Lengths are stored unscaled: multiplied by the reference's X scale when shown, divided by
 * it when written. Init attaches the extension and Uninit detaches it.
 */
#include "VyBlockInstancePE.h"

#include "Custblocks/Database/VyCustBlockEditorHelper.h"
#include "Custblocks/Database/VyCustBlockFlipParameter.h"
#include "Custblocks/Database/VyCustBlockLookupParameter.h"
#include "Custblocks/Database/VyCustBlockParameterValueInfo.h"
#include "Custblocks/Database/VyCustBlockUtilsImpl.h"
#include "Custblocks/Database/VyCustBlockVisibilityParameter.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"

#include "DbBlockReference.h"
#include "Ge/GeScale3d.h"
#include "OdError.h"
#include "StaticRxObject.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyutils.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
using VI = CVyCustBlockParameterValueInfo;
// Serves two tests: matching a stored number to an entry of its list, and turning down a scale too
// near zero to divide by.
const double kTolerance = 1e-10;
// The results of the set callback. kTaken is returned only when the parameter took the value and
// the graph stayed sound; a thrown OdError also ends in kRefused.
constexpr int kTaken = 5100;
constexpr int kRefused = -5001;

// Distances and positions follow the reference's scale; an angle is the same at any size.
bool isScaled(VI::ValueType type) { return type >= VI::kXPosition && type <= VI::kYDistance; }
// Both range tests lean on the order of the enumerators: positions and distances must stay
// together, with kAngle after kYDistance. A new enumerator placed inside the range would be read
// and written as a double.
bool isNumber(VI::ValueType type) { return type >= VI::kXPosition && type <= VI::kAngle; }

// A row of this type trades in collections: GetValue must return the choices with a current index,
// and SetValue expects the chosen element back.
CVyPropertyTypeImpl choiceList() { return CVyPropertyTypeImpl(CVyVariant::kCollection, CVyString()); }

// The units come from the active document, not from the database that holds the reference. The
// result is null when no document is active, and valueText passes that on as it is.
CVyUnitsFormatter* activeFormatter()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  return db ? db->GetUnitsFormatter() : nullptr;
}

// The buffer's type code is what tells an angle from a length when the text is made. Only list
// choices go through here; a free number leaves GetValue as a plain double.
CVyString valueText(double value, bool angle)
{
  OdResBufPtr rb = OdResBuf::newRb(angle ? 5004 : 5001);
  rb->setDouble(value);
  CVyString text;
  CVyUtils::ConvertToString(text, rb.get(), activeFormatter(), 0);
  return text;
}

// One factor can stand for the whole scale because AddCustomRows lists rows only for a
// proportionally scaled reference.
double scaleOf(const OdDbBlockReference* reference) { return reference->scaleFactors().sx; }

// Why a value was not taken, for the palette to tell: a value of the wrong kind (a text where a
// number or a choice belongs), or one the element itself turned down.
void tellRefusal(const CVyPropertyDescription* description, const CVyVariant& value, bool unsound = false)
{
  // The order of the tests decides the message: a text or an empty value is named as such first,
  // and the coordinate bound is mentioned only for a value of another kind.
  const QString name = description->GetName().toQString();
  QString reason;
  if (value.GetType() == CVyVariant::kString)
    reason = QCoreApplication::translate("cust_block", "%1 takes a number or a choice of its list, not \"%2\".")
               .arg(name, value.GetString().toQString());
  else if (value.IsEmpty())
    reason = QCoreApplication::translate("cust_block", "%1 needs a value.").arg(name);
  else if (unsound)
    reason = QCoreApplication::translate("cust_block",
                                         "%1: the value must be finite and lead to coordinates within %2 of the "
                                         "origin; the old value stays.")
               .arg(name)
               .arg(kVyCustBlockCoordinateBound, 0, 'g');
  else
    reason = QCoreApplication::translate("cust_block", "The block does not take this value for %1.").arg(name);
  CVyPropertyDescription::SetRefusalReason(CVyString(reason));
}

// Gives null for a null description and for a row of another kind, so each callback can be handed
// any description and must test the result.
const CVyCustBlockPropertyDescription* customRow(const CVyPropertyDescription* description)
{
  return dynamic_cast<const CVyCustBlockPropertyDescription*>(description);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// One custom row

std::vector<CVyCustBlockPropertyDescription*>
CVyCustBlockPropertyDescription::Create(const CVyCustBlockParameter* parameter)
{
  // One parameter can give several rows, one for each value that can be shown. A null or hidden
  // parameter gives none. The pointers are released to the caller, which has to pass them on to an
  // owner.
  std::vector<CVyCustBlockPropertyDescription*> rows;
  if (!parameter || !parameter->IsPropertyVisible() || !parameter->IsVisible())
    return rows;
  const bool enabled = parameter->IsPropertyEnabled();
  const CVyCustBlockLookupParameter* lookup = CVyCustBlockLookupParameter::cast(parameter).get();
  const CVyString category(QCoreApplication::translate("property_groups", "Custom"));
  for (unsigned n = 0; n < parameter->GetValueInfoCount(); ++n) {
    const VI* info = parameter->GetValueInfo(n);
    // Parents are skipped but still counted, so m_valueIndex is a position among all the value
    // infos. With a parent at 0 and its parts at 1 and 2, the two rows carry 1 and 2.
    if (!info || info->IsParent())
      continue;
    const VI::ValueType type = info->GetValueType();
    const bool list = info->GetLimitType() == VI::kLimitList;
    // Held by a smart pointer until the push, so that the continue statements below drop an
    // unfinished row without a leak.
    std::unique_ptr<CVyCustBlockPropertyDescription> row(new CVyCustBlockPropertyDescription);
    if (type >= VI::kXPosition && type <= VI::kYDistance) {
      // Without a list the row keeps the type its constructor gave it; only a list needs the
      // choice type.
      if (list)
        row->SetType(choiceList());
    } else if (type == VI::kAngle) {
      row->SetType(list ? choiceList()
                        : CVyPropertyTypeImpl(CVyVariant::kDouble, CVyString(CVyPropertyType::kOrientGUID)));
    } else if (type == VI::kMirrorState || type == VI::kVisibilityState || type == VI::kValueState) {
      // An invalid lookup gets no row at all, while a read-only one is still shown and just cannot
      // be edited.
      if (lookup && !lookup->IsValid())
        continue;
      row->SetType(choiceList());
      if (lookup && lookup->IsReadOnly())
        row->m_readOnly = true;
    } else {
      continue;
    }
    row->SetName(CVyString(QString::fromWCharArray(info->GetName().c_str())));
    // Must combine with the earlier flag: a plain assignment from enabled would make a read-only
    // lookup editable again.
    row->m_readOnly = row->m_readOnly || !enabled;
    // The id is kept instead of the parameter because the graph is opened only for this listing;
    // the callbacks find the node again by this id.
    row->m_elementId = parameter->GetElementId();
    row->m_valueIndex = n;
    row->SetCategory(category);
    row->SetIsDynamic(true);
    row->PutGetMethod(&CVyPropertyBlockInstancePE::GetDynamicPropertyCustomBlock);
    row->PutSetMethod(&CVyPropertyBlockInstancePE::SetDynamicPropertyCustomBlock);
    row->PutIsReadOnlyMethod(&CVyPropertyBlockInstancePE::IsDynamicPropertyCustomBlockReadOnly);
    rows.push_back(row.release());
  }
  return rows;
}

CVyVariant CVyCustBlockPropertyDescription::GetValue(const CVyCustBlockParameter* parameter,
                                                     double scale) const
{
  // The graph may have changed since the row was made, so the parameter can be gone or have fewer
  // values. An empty variant then stands for no value.
  if (!parameter || m_valueIndex >= parameter->GetValueInfoCount())
    return CVyVariant();
  const VI* info = parameter->GetValueInfo(m_valueIndex);
  OdResBufPtr current = info ? parameter->GetValue(m_valueIndex) : OdResBufPtr();
  if (!info || current.isNull())
    return CVyVariant();
  const VI::ValueType type = info->GetValueType();
  if (isNumber(type)) {
    // With a scale of 2, a stored distance of 10 is shown as 20, while an angle of 0.5 stays 0.5.
    const double factor = isScaled(type) ? scale : 1.0;
    const double value = current->getDouble();
    OdArray<double> values;
    // If the list cannot be fetched, the value falls through to the plain number below.
    if (info->GetLimitType() == VI::kLimitList && info->GetList(values)) {
      CVyVariantCollection choices;
      int selected = -1;
      // Each tag is the entry's index in the unscaled list, so SetValue can pick the exact number
      // without parsing the rounded text.
      for (unsigned i = 0; i < values.size(); ++i) {
        choices.Add(CVyVariantCollectionElement(CVyVariant(valueText(values[i] * factor, type == VI::kAngle)),
                                                static_cast<int>(i)));
        // Compared before scaling, and the first match wins among duplicates. With a list of 5,
        // 10, 15, a scale of 2 and a stored 10, the texts stand for 10, 20 and 30 and index 1 is
        // selected.
        if (selected < 0 && std::fabs(values[i] - value) <= kTolerance)
          selected = static_cast<int>(i);
      }
      // A stored value that matches no entry leaves selected at -1, which is raised to 0 to give a
      // usable index.
      choices.SetCurrentIndex(std::max(selected, 0));
      return CVyVariant(choices);
    }
    return CVyVariant(value * factor);
  }
  CVyVariantCollection choices;
  // The stored state is read as an integer only when the buffer has the type SetValue writes for
  // choices; otherwise flip and visibility rows select entry 0.
  const bool integer = current->restype() == 5010;
  switch (type) {
  case VI::kMirrorState: {
    const CVyCustBlockFlipParameter* flip = CVyCustBlockFlipParameter::cast(parameter).get();
    if (!flip)
      return CVyVariant();
    choices.Add(CVyVariantCollectionElement(
      CVyVariant(CVyString(QString::fromWCharArray(flip->GetNotFlippedStateName().c_str()))), 0));
    choices.Add(CVyVariantCollectionElement(
      CVyVariant(CVyString(QString::fromWCharArray(flip->GetFlippedStateName().c_str()))), 1));
    // Any nonzero state counts as flipped, so the index stays within the two entries.
    choices.SetCurrentIndex(integer && current->getInt32() != 0 ? 1 : 0);
    return CVyVariant(choices);
  }
  case VI::kVisibilityState: {
    const CVyCustBlockVisibilityParameter* states = CVyCustBlockVisibilityParameter::cast(parameter).get();
    if (!states)
      return CVyVariant();
    for (unsigned i = 0; i < states->GetStateCount(); ++i)
      choices.Add(CVyVariantCollectionElement(
        CVyVariant(CVyString(QString::fromWCharArray(states->GetStateName(i).c_str()))),
        static_cast<int>(i)));
    choices.SetCurrentIndex(integer ? current->getInt32() : 0);
    return CVyVariant(choices);
  }
  case VI::kValueState: {
    const CVyCustBlockLookupParameter* lookup = CVyCustBlockLookupParameter::cast(parameter).get();
    if (!lookup)
      return CVyVariant();
    const int rows = static_cast<int>(lookup->GetStateCount());
    for (int i = 0; i < rows; ++i)
      choices.Add(CVyVariantCollectionElement(CVyVariant(CVyString(QString::fromWCharArray(
                                                lookup->GetStateName(static_cast<unsigned>(i)).c_str()))),
                                              i));
    // When no lookup row matches, an extra entry is added after the real ones and selected. With
    // three states the tags are 0 to 2 and the unmatched entry gets 3.
    if (lookup->GetCurrentState() < 0) {
      choices.Add(CVyVariantCollectionElement(
        CVyVariant(CVyString(QString::fromWCharArray(lookup->GetUnmatchedStateName().c_str()))), rows));
      choices.SetCurrentIndex(rows);
    } else {
      choices.SetCurrentIndex(lookup->GetUpdatedState());
    }
    return CVyVariant(choices);
  }
  default:
    return CVyVariant();
  }
}

bool CVyCustBlockPropertyDescription::SetValue(CVyCustBlockParameter* parameter, const CVyVariant& value,
                                               double scale) const
{
  // The scale is tested for every kind of value, though only lengths are divided by it. A false
  // from here means the parameter was not touched.
  if (!parameter || value.IsEmpty() || std::fabs(scale) <= kTolerance || !std::isfinite(scale) ||
      m_valueIndex >= parameter->GetValueInfoCount())
    return false;
  const VI* info = parameter->GetValueInfo(m_valueIndex);
  OdResBufPtr current = info ? parameter->GetValue(m_valueIndex) : OdResBufPtr();
  if (!info || current.isNull())
    return false;
  const VI::ValueType type = info->GetValueType();
  // Starts with the type of the current value, so a number goes back in the form the parameter
  // already uses.
  OdResBufPtr written = OdResBuf::newRb(current->restype());
  if (isNumber(type)) {
    if (value.GetType() == CVyVariant::kDouble) {
      const double typed = value.GetDouble();
      // Tests only the number as typed. What it does to the rest of the graph is checked
      // afterwards by the caller through IsSound.
      if (!vyCustBlockIsSound(typed))
        return false;
      // The reverse of GetValue: 20 typed at a scale of 2 is stored as 10.
      written->setDouble(isScaled(type) ? typed / scale : typed);
    } else if (const CVyVariantCollectionElement* choice = value.GetCollectionElement()) {
      OdArray<double> values;
      const int tag = choice->GetTag();
      if (!info->GetList(values) || tag < 0 || tag >= static_cast<int>(values.size()))
        return false;
      // List entries are already unscaled, so no division here: tag 1 of 5, 10, 15 writes 10 at
      // any scale.
      written->setDouble(values[static_cast<unsigned>(tag)]);
    } else {
      return false;
    }
  } else if (type == VI::kMirrorState || type == VI::kVisibilityState || type == VI::kValueState) {
    const CVyVariantCollectionElement* choice = value.GetCollectionElement();
    if (!choice)
      return false;
    // A choice is written as its integer tag, whatever type the current value had. No range test
    // is made here; the parameter's own SetValue has the last word.
    written = OdResBuf::newRb(5010);
    written->setInt32(choice->GetTag());
  } else {
    return false;
  }
  return parameter->SetValue(m_valueIndex, written);
}

// ---------------------------------------------------------------------------------------------
// The extension

ODRX_NO_CONS_DEFINE_MEMBERS(CVyPropertyBlockInstancePE, CVyPropertyBase)

CVyPropertyBlockInstancePE& CVyPropertyBlockInstancePE::Module()
{
  // Counting references never frees it; the module only attaches and detaches it.
  static OdStaticRxObject<CVyPropertyBlockInstancePE> instance;
  return instance;
}

void CVyPropertyBlockInstancePE::Init()
{
  // The extension the class answers now becomes the wrapped one, kept in the chain the property
  // kit keeps, so that an extension attached later on top of this one, or taken off below it,
  // keeps the chain whole.
  AttachTo(OdDbBlockReference::desc());
}

void CVyPropertyBlockInstancePE::Uninit() { DetachFrom(OdDbBlockReference::desc()); }

CVyPropertyBase* CVyPropertyBlockInstancePE::GetOriginal() const
{
  // Looked up on each call and not cached, because extensions can be attached or removed at any
  // time. The result may be null, so callers test it.
  if (CVyPropertyBase* predecessor = GetPredecessor())
    return predecessor;
  // Nothing on the class itself: what a parent class answers (the entities' extension, if any).
  OdRxClass* parent = OdDbBlockReference::desc() ? OdDbBlockReference::desc()->myParent() : nullptr;
  OdRxObjectPtr inherited =
    parent && CVyPropertyBase::desc() ? parent->getX(CVyPropertyBase::desc()) : OdRxObjectPtr();
  CVyPropertyBase* base = CVyPropertyBase::cast(inherited.get()).get();
  // Returning this object would make every forwarded call, such as GetClassName, recurse without
  // end.
  return base == this ? nullptr : base;
}

CVyString CVyPropertyBlockInstancePE::GetClassName(OdRxObject* object)
{
  CVyPropertyBase* original = GetOriginal();
  return original ? original->GetClassName(object) : CVyString();
}

void CVyPropertyBlockInstancePE::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                                  OdRxClass* objectClass, OdRxClass* extensionClass,
                                                  bool flag)
{
  // The base would list the wrapped extension's rows; the listing below does, before the custom ones.
  GetPropertyNamesDynamicImpl(object, container, objectClass, extensionClass, flag);
}

// Answers without looking at the object; whether there are custom rows is found out only when they
// are listed.
bool CVyPropertyBlockInstancePE::HasDynamicProperties(OdRxObject*) { return true; }

// Decides for each object: this extension answers only for a reference whose block the storage
// calls customizable, and everything else goes to the wrapped one. With none to wrap, the result
// is null.
CVyPropertyBase* CVyPropertyBlockInstancePE::GetPropertyPEOverride(OdRxObject* object)
{
  const OdDbBlockReference* reference = OdDbBlockReference::cast(object).get();
  if (reference) {
    try {
      const OdDbObjectId blockId = reference->blockTableRecord();
      CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
      CVyDbCustBlockStoragePtr storage = service && blockId.database()
                                           ? service->GetStorage(blockId.database(), OdDb::kForRead, false)
                                           : CVyDbCustBlockStoragePtr();
      if (!storage.isNull() && storage->IsBlockCustomizable(blockId))
        return this;
    } catch (const OdError&) {
      // A reference that cannot be looked into is an ordinary one.
    }
  }
  return GetOriginal();
}

void CVyPropertyBlockInstancePE::GetPropertyNamesDynamic(OdRxObject* object,
                                                         CVyPropertiesContainerImpl*& container)
{
  // A filled container is taken to hold the ordinary rows already; listing them again would show
  // each one twice.
  if (container && container->GetCount() > 0)
    AddCustomRows(object, container, OdDbBlockReference::desc(), desc());
  else
    GetPropertyNamesDynamicImpl(object, container, OdDbBlockReference::desc(), desc(), true);
}

void CVyPropertyBlockInstancePE::GetPropertyNamesDynamicImpl(OdRxObject* object,
                                                             CVyPropertiesContainerImpl*& container,
                                                             OdRxClass* objectClass,
                                                             OdRxClass* extensionClass, bool flag)
{
  // The wrapped extension's rows first, listed straight into the container (it creates or fills
  // it), so that the rows it owns stay owned once.
  if (CVyPropertyBase* original = GetOriginal()) {
    // A caller that names this extension's class means the whole listing, so the wrapped extension
    // is asked under its own class. Passed on unchanged, the name could make it list nothing, just
    // as AddCustomRows does for a foreign class.
    OdRxClass* asked = extensionClass == desc() ? original->isA() : extensionClass;
    original->GetPropertyNames(object, container, objectClass, asked, flag);
  } else if (OdDbEntity::cast(object).get()) {
    // No extension to wrap: the rows every entity has, as the entities' own extension lists them.
    if (!container)
      container = new CVyPropertiesContainerImpl;
    container->Add(CVyEntityPE::GenericRows());
  }
  AddCustomRows(object, container, objectClass, extensionClass);
}

void CVyPropertyBlockInstancePE::AddCustomRows(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                               OdRxClass* objectClass, OdRxClass* extensionClass)
{
  // The class arguments act as filters. A null object class gives no custom rows, whereas a null
  // extension class means no restriction.
  if (!objectClass || !objectClass->isDerivedFrom(OdDbBlockReference::desc()))
    return;
  if (extensionClass && !extensionClass->isDerivedFrom(desc()))
    return;
  OdDbBlockReference* reference = OdDbBlockReference::cast(object).get();
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  if (!reference || !service || !reference->scaleFactors().isProportional(OdGeContext::gTol))
    return;
  try {
    std::unique_ptr<CVyCustBlockEditorHelper> helper(service->CreateEditorHelper(reference));
    CVyDbCustBlockGraphPtr graph =
      helper ? helper->GetRepresentation(OdDb::kForRead) : CVyDbCustBlockGraphPtr();
    if (graph.isNull())
      return;
    std::vector<CVyCustBlockParameterPtr> parameters;
    CVyIntArray ids = graph->GetAllNodeIds();
    // Sorting by id gives the rows a steady order. The stable sort below then only moves
    // visibility parameters to the front: ids 7, 3, 5 with 5 a visibility parameter end as 5, 3,
    // 7.
    std::sort(ids.begin(), ids.end());
    for (int id : ids) {
      // The graph holds other nodes too; the cast gives null for them and they drop out.
      CVyCustBlockParameterPtr parameter = CVyCustBlockParameter::cast(graph->GetNode(id).get());
      if (!parameter.isNull())
        parameters.push_back(parameter);
    }
    std::stable_sort(parameters.begin(), parameters.end(),
                     [](const CVyCustBlockParameterPtr& a, const CVyCustBlockParameterPtr& b) {
                       return !CVyCustBlockVisibilityParameter::cast(a.get()).isNull() &&
                              CVyCustBlockVisibilityParameter::cast(b.get()).isNull();
                     });
    for (const CVyCustBlockParameterPtr& parameter : parameters)
      for (CVyCustBlockPropertyDescription* row : CVyCustBlockPropertyDescription::Create(parameter.get())) {
        // Created only once there is a row to add, so a null container stays null when the block
        // has nothing to show.
        if (!container)
          container = new CVyPropertiesContainerImpl;
        container->AddDynamic(row);
      }
  } catch (const OdError&) {
    // A graph that cannot be read gives no custom rows; the ordinary ones stay.
  }
}

CVyVariant CVyPropertyBlockInstancePE::GetDynamicPropertyCustomBlock(
  OdRxObject* object, const CVyPropertyDescription* description, const CVyVariant&)
{
  OdDbBlockReference* reference = OdDbBlockReference::cast(object).get();
  const CVyCustBlockPropertyDescription* row = customRow(description);
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  if (!reference || !row || !service)
    return CVyVariant();
  try {
    std::unique_ptr<CVyCustBlockEditorHelper> helper(service->CreateEditorHelper(reference));
    CVyDbCustBlockGraphPtr graph =
      helper ? helper->GetRepresentation(OdDb::kForRead) : CVyDbCustBlockGraphPtr();
    if (graph.isNull())
      return CVyVariant();
    // If the element no longer exists the parameter is null, and GetValue answers with an empty
    // variant.
    CVyCustBlockParameterPtr parameter =
      CVyCustBlockParameter::cast(graph->GetNode(row->GetElementId()).get());
    return row->GetValue(parameter.get(), scaleOf(reference));
  } catch (const OdError&) {
    return CVyVariant();
  }
}

int CVyPropertyBlockInstancePE::SetDynamicPropertyCustomBlock(OdRxObject* object,
                                                              const CVyPropertyDescription* description,
                                                              const CVyVariant& value, const CVyVariant&)
{
  OdDbBlockReference* reference = OdDbBlockReference::cast(object).get();
  const CVyCustBlockPropertyDescription* row = customRow(description);
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  if (!reference || !row || !service)
    return kRefused;
  try {
    // Declared outside the inner scope because the outcome is needed after the helper has ended;
    // the refusal is reported only then.
    bool taken = false;
    bool unsound = false;
    {
      // The helper's end evaluates the graph and stores the reference's state, taken or not.
      std::unique_ptr<CVyCustBlockEditorHelper> helper(service->CreateEditorHelper(reference));
      CVyDbCustBlockGraphPtr graph =
        helper ? helper->GetRepresentation(OdDb::kForWrite) : CVyDbCustBlockGraphPtr();
      if (graph.isNull())
        return kRefused;
      CVyCustBlockParameterPtr parameter =
        CVyCustBlockParameter::cast(graph->GetNode(row->GetElementId()).get());
      taken = row->SetValue(parameter.get(), value, scaleOf(reference));
      // A parameter can accept a value that still drives the graph out of bounds. Abandon has to
      // come before the helper leaves its scope, since its end would otherwise store that state.
      if (taken && !helper->IsSound()) {
        helper->Abandon();
        taken = false;
        unsound = true;
      }
    }
    // SetValue answers only true or false, so the typed number is tested again here to tell an
    // unsound value from one the parameter turned down.
    if (!taken)
      tellRefusal(description, value,
                  unsound || (value.GetType() == CVyVariant::kDouble && !vyCustBlockIsSound(value.GetDouble())));
    return taken ? kTaken : kRefused;
  } catch (const OdError&) {
    return kRefused;
  }
}

bool CVyPropertyBlockInstancePE::IsDynamicPropertyCustomBlockReadOnly(
  OdRxObject*, const CVyPropertyDescription* description)
{
  const CVyCustBlockPropertyDescription* row = customRow(description);
  // A description that is not a custom row counts as read-only, which keeps the palette from
  // offering an edit the set callback would refuse.
  return !row || row->IsDescriptionReadOnly();
}
