// The rows every parameter entity lists: its value infos' labels and value sets, the element's
// name, and whether references show its values, chain its activities and how many grips it has.
#include "VyPropertyEntityPEs.h"

#include "ResBuf.h"
#include "Custblocks/Database/VyCustBlockBasePointParameter.h"
#include "Custblocks/Utils/VyCustBlockElementUtils.h"
#include "Custblocks/Utils/VyCustBlockParameterUtils.h"
#include "Custblocks/Database/VyCustBlockParameter.h"
#include "Custblocks/Database/VyCustBlockParameterValueInfo.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvysystemservices.h"
#include "cvyselectionsetimplprivate.h"
#include "cvyutils.h"

// Builds the palette rows of parameter entities and applies what the user enters to the parameter
// element in the graph. Label rows carry a kind and a value info index and share one getter and
// setter, while the Yes/No and grip count rows have functions of their own. A read opens the graph
// for read, finds the parameter by the entity's associated node id and lets the row answer. A
// write to a label row opens the graph for write, changes the element, and then has the utilities
// update the entity from it. The dialog runners are shared by the whole process.
ODRX_NO_CONS_DEFINE_MEMBERS(CVyPropertyParameterEntityPE, CVyPropertyBlockEditorEntityPE)

CVyPropertyBlockEditorEntityPE::DescriptionList CVyPropertyParameterEntityPE::s_Names;

namespace
{
// Null until a runner is installed through the setters below. Without a value list runner, a write
// to the value list row is refused.
CVyValueSetListDialogRunner s_valueSetListRunner = nullptr;
CVyLookupTableDialogRunner s_lookupTableRunner = nullptr;

using Label = CVyCustBlockPropertyLabelDescription;
using ValueInfo = CVyCustBlockParameterValueInfo;

// The two tables run in parallel, and the index into them is also the tag of the list element: tag
// 3 shows "4" and stands for four grips. The loop bound of 4 and the tag limit of 3 in the grip
// functions depend on their length.
const char* const kGripChoices[] = {"0", "1", "2", "4"};
const unsigned kGripCounts[] = {0, 1, 2, 4};

// Position and tag are the same number here, 0 for No and 1 for Yes; readYesNo depends on the
// tags, SetCurrentIndex on the positions.
CVyVariantCollection yesNo(bool value)
{
  CVyVariantCollection list;
  list.Add(CVyVariantCollectionElement(CVyVariant(CVyPropertyBlockEditorEntityPE::Tr("property_values", "No")), 0));
  list.Add(CVyVariantCollectionElement(CVyVariant(CVyPropertyBlockEditorEntityPE::Tr("property_values", "Yes")), 1));
  list.SetCurrentIndex(value ? 1 : 0);
  return list;
}

// Only a chosen list element is read.
bool readYesNo(const CVyVariant& value, bool& result)
{
  // Null for a value that is no chosen element; result is then left untouched.
  const CVyVariantCollectionElement* element = value.GetCollectionElement();
  if (!element)
    return false;
  result = element->GetTag() != 0;
  return true;
}

CVyVariant text(const OdString& value) { return CVyVariant(CVyString(value)); }

// The label's base name put into its row name.
CVyString labelName(const char* pattern, const ValueInfo* info)
{
  // The pattern is translated first and filled afterwards, so a translation has to keep its %1.
  // With the base name "Distance", "%1 name" becomes "Distance name".
  QString name = CVyPropertyBlockEditorEntityPE::Tr("property_types", pattern);
  return CVyString(name.arg(QString::fromStdWString(info->GetBaseName().c_str())));
}

// Turns a number into text in the units of the active document, or gives an empty string when the
// conversion fails. Callers use the empty string as the sign of failure.
QString formatted(double value, bool angle)
{
  // The result type tells the converter how to read the number: 5004 for an angle, 5001 for any
  // other value.
  OdResBufPtr rb = OdResBuf::newRb(angle ? 5004 : 5001);
  rb->setDouble(value);
  // Without an active document or database the conversion still runs, with a null formatter.
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  QString out;
  if (CVyUtils::ConvertToString(out, rb.get(), db ? db->GetUnitsFormatter() : nullptr, 0) != 5100)
    return QString();
  return out;
}

// The value list's dialog edits one parameter: with several objects picked the row only shows.
bool severalPicked()
{
  // No document, or a selection set of another class, counts as not several, which leaves the list
  // row editable.
  CVyDocument* document = ACTIVE_DOCUMENT();
  auto* selection = document ? dynamic_cast<CVySelectionSetImplPrivate*>(document->GetVyMainSelectionSet()) : nullptr;
  return selection && selection->Length() > 1;
}

// Builds one label row. info may be null for kElementType alone, since every other kind reads a
// name from it. The read-only flag goes into the row at construction, and the element type row
// always has it set.
Label* makeLabel(const CVyCustBlockParameter* parameter, unsigned kind, unsigned index, const ValueInfo* info)
{
  // The selection is looked at when the rows are listed, so picking more objects changes the flag
  // at the next listing.
  const bool listReadOnly = kind == Label::kValueList && severalPicked();
  auto* row = new Label(unsigned(parameter->GetElementId()), kind, index, kind == Label::kElementType || listReadOnly);
  const bool angle = info && info->GetValueType() == ValueInfo::kAngle;
  const char* dark = nullptr;
  const char* light = nullptr;
  switch (kind) {
  case Label::kName:
    row->SetName(labelName("%1 name", info));
    row->SetCategory(CVyPropertyBlockEditorEntityPE::Tr("property_groups", "Labels"));
    dark = ":/Text/svg_icons/dark/Text/Text_ContentsSimple.svg";
    light = ":/Text/svg_icons/light/Text/Text_ContentsSimple.svg";
    break;
  case Label::kDescription:
    row->SetName(labelName("%1 description", info));
    row->SetCategory(CVyPropertyBlockEditorEntityPE::Tr("property_groups", "Labels"));
    dark = ":/Text/svg_icons/dark/Text/Text_Prompt.svg";
    light = ":/Text/svg_icons/light/Text/Text_Prompt.svg";
    break;
  case Label::kValue:
    // The value row takes the info's full name, while the rows around it put the base name into a
    // pattern.
    row->SetName(CVyString(info->GetName()));
    row->SetCategory(CVyPropertyBlockEditorEntityPE::Tr("property_groups", "Geometry"));
    if (angle)
      row->SetType(CVyPropertyTypeImpl(CVyVariant::kDouble, CVyPropertyType::kAngleTotalGUID));
    dark = angle ? ":/Geometry/svg_icons/dark/Geometry/Geometry_Angle.svg"
                 : ":/Geometry/svg_icons/dark/Geometry/Geometry_Length.svg";
    light = angle ? ":/Geometry/svg_icons/light/Geometry/Geometry_Angle.svg"
                  : ":/Geometry/svg_icons/light/Geometry/Geometry_Length.svg";
    break;
  case Label::kElementType:
    row->SetName(CVyPropertyBlockEditorEntityPE::Tr("cust_block", "Element type"));
    row->SetCategory(CVyPropertyBlockEditorEntityPE::Tr("property_groups", "Labels"));
    dark = ":/images/svg_icons/dark/dimensions/smart_dim.svg";
    light = ":/images/svg_icons/light/dimensions/smart_dim.svg";
    break;
  case Label::kValueSetType:
    row->SetName(labelName("%1 type", info));
    row->SetCategory(CVyPropertyBlockEditorEntityPE::Tr("property_groups", "Value Set"));
    dark = ":/Constraint/svg_icons/dark/Constraint/derived.svg";
    light = ":/Constraint/svg_icons/light/Constraint/derived.svg";
    break;
  case Label::kMinimum:
    row->SetName(labelName("%1 minimum", info));
    row->SetCategory(CVyPropertyBlockEditorEntityPE::Tr("property_groups", "Value Set"));
    if (angle)
      row->SetType(CVyPropertyTypeImpl(CVyVariant::kDouble, CVyPropertyType::kOrientGUID));
    dark = ":/images/svg_icons/dark/custom_block/properties/minumum-value.svg";
    light = ":/images/svg_icons/light/custom_block/properties/minumum-value.svg";
    break;
  // No angle type is set here, unlike the minimum and the increment: GetValue returns the maximum
  // as formatted text, so that a blank can stand for no maximum.
  case Label::kMaximum:
    row->SetName(labelName("%1 maximum", info));
    row->SetCategory(CVyPropertyBlockEditorEntityPE::Tr("property_groups", "Value Set"));
    dark = ":/images/svg_icons/dark/custom_block/properties/maximum-value.svg";
    light = ":/images/svg_icons/light/custom_block/properties/maximum-value.svg";
    break;
  case Label::kIncrement:
    row->SetName(labelName("%1 increment", info));
    row->SetCategory(CVyPropertyBlockEditorEntityPE::Tr("property_groups", "Value Set"));
    if (angle)
      row->SetType(CVyPropertyTypeImpl(CVyVariant::kDouble, CVyPropertyType::kOrientGUID));
    dark = ":/Text/svg_icons/dark/Text/Text_Justify.svg";
    light = ":/Text/svg_icons/light/Text/Text_Justify.svg";
    break;
  case Label::kValueList:
    // The button that opens the dialog comes with the row's type, so a read-only row is left
    // without the type and shows plain text.
    row->SetName(labelName("%1 value list", info));
    row->SetCategory(CVyPropertyBlockEditorEntityPE::Tr("property_groups", "Value Set"));
    if (!listReadOnly)
      row->SetType(CVyPropertyTypeImpl(0, CVyPropertyType::kLineEditToolButtonGUID));
    dark = ":/Misc/svg_icons/dark/Misc/Misc_Multilines.svg";
    light = ":/Misc/svg_icons/light/Misc/Misc_Multilines.svg";
    break;
  default:
    break;
  }
  row->SetDarkIcon(CVyString(dark));
  row->SetLightIcon(CVyString(light));
  row->SetIsDynamic(true);
  // These three functions serve every label row and find the kind again by casting the description
  // back to Label, so they must not be attached to a row of another class.
  row->PutGetMethod(&CVyPropertyParameterEntityPE::GetDynamicPropertyCustomBlock);
  row->PutSetMethod(&CVyPropertyParameterEntityPE::SetDynamicPropertyCustomBlock);
  row->PutIsReadOnlyMethod(&CVyPropertyParameterEntityPE::IsDynamicPropertyCustomBlockReadOnly);
  return row;
}

// Unlike a label row, this row carries no kind: the get and set functions passed in decide what it
// edits. Both must deal in choice lists, as the type is set to a collection.
CVyPropertyDescriptionImpl* makeMisc(const char* name, const char* dark, const char* light,
                                     CVyPropertyGetMethod get, CVyPropertySetMethod set)
{
  auto* row = new CVyPropertyDescriptionImpl;
  row->SetCategory(CVyPropertyBlockEditorEntityPE::Tr("property_groups", "Misc"));
  row->SetName(CVyPropertyBlockEditorEntityPE::Tr("property_types", name));
  row->SetType(CVyPropertyTypeImpl(CVyVariant::kCollection));
  row->SetIsDynamic(true);
  row->SetDarkIcon(CVyString(dark));
  row->SetLightIcon(CVyString(light));
  row->PutGetMethod(get);
  row->PutSetMethod(set);
  row->PutIsReadOnlyMethod(&CVyPropertyPEImpl::IsReadOnlyFalse);
  return row;
}

// Accepts the parameter element as well as its entity; nameUseful passes the first and
// ListParameterRows the second. Null when the utilities found are not those of a parameter.
CVyCustBlockParameterUtilsPEPtr parameterUtils(const OdRxObject* object)
{
  return CVyCustBlockParameterUtilsPE::cast(CVyCustBlockElementUtilsPE::Of(object).get());
}

// The kind tells whether the element's name is worth a row (a base point's is not).
bool nameUseful(const CVyCustBlockParameter* parameter)
{
  CVyCustBlockParameterUtilsPEPtr utils = parameterUtils(parameter);
  // A parameter without utilities keeps its element type row.
  return utils.isNull() || utils->IsNameUseful();
}

// Reads a number from a buffer of type 5001 or 5004. For a null buffer or any other type it
// returns false and leaves value as it was.
bool valueOf(const OdResBufPtr& rb, double& value)
{
  if (rb.isNull() || (rb->restype() != 5001 && rb->restype() != 5004))
    return false;
  value = rb->getDouble();
  return true;
}

// Null for a null object, another class, or while the entity class is not registered, which is
// when desc() gives null.
CVyDbCustBlockParameterEntity* parameterEntity(OdRxObject* object)
{
  return object && CVyDbCustBlockParameterEntity::desc() && object->isKindOf(CVyDbCustBlockParameterEntity::desc())
           ? static_cast<CVyDbCustBlockParameterEntity*>(object)
           : nullptr;
}

// The graph opened for write from a row's setter: the entity's read open is upgraded there.
CVyDbCustBlockGraphPtr graphForWrite(OdRxObject* object)
{
  return CVyPropertyBlockEditorEntityPE::GetGraph(object, OdDb::kForWrite);
}
} // namespace

// A later call replaces the runner, and passing null takes it away again.
void VySetValueSetListDialogRunner(CVyValueSetListDialogRunner runner) { s_valueSetListRunner = runner; }
CVyValueSetListDialogRunner VyGetValueSetListDialogRunner() { return s_valueSetListRunner; }
void VySetLookupTableDialogRunner(CVyLookupTableDialogRunner runner) { s_lookupTableRunner = runner; }
CVyLookupTableDialogRunner VyGetLookupTableDialogRunner() { return s_lookupTableRunner; }

// ---------------------------------------------------------------------------------------------

std::vector<Label*> Label::Create(const CVyCustBlockParameter* parameter)
{
  // The caller takes over the rows. A value info with a current value and an increment set yields
  // seven rows: name, description, value, type, increment, minimum and maximum. With a list it
  // yields five: name, description, value, type and value list.
  std::vector<Label*> rows;
  if (!parameter)
    return rows;
  for (unsigned i = 0; i < parameter->GetValueInfoCount(); ++i) {
    const ValueInfo* info = parameter->GetValueInfo(i);
    // Skipped infos still count in i, so the index stored in a row always fits GetValueInfo and
    // GetValue.
    if (!info || info->IsChild())
      continue;
    rows.push_back(makeLabel(parameter, kName, i, info));
    rows.push_back(makeLabel(parameter, kDescription, i, info));
    // Without a current value, or for an info that uses no value set, the two label rows are all
    // there is.
    if (parameter->GetValue(i).isNull() || !info->UseValueSet())
      continue;
    rows.push_back(makeLabel(parameter, kValue, i, info));
    rows.push_back(makeLabel(parameter, kValueSetType, i, info));
    // An increment also takes the else branch below, because its steps run between bounds; a list
    // has no bounds to show.
    if (info->GetLimitType() == ValueInfo::kLimitIncrement)
      rows.push_back(makeLabel(parameter, kIncrement, i, info));
    if (info->GetLimitType() == ValueInfo::kLimitList) {
      rows.push_back(makeLabel(parameter, kValueList, i, info));
    } else {
      rows.push_back(makeLabel(parameter, kMinimum, i, info));
      rows.push_back(makeLabel(parameter, kMaximum, i, info));
    }
  }
  // The element type belongs to the whole parameter, so it is added once after the loop, with
  // index 0 and no info.
  if (nameUseful(parameter))
    rows.push_back(makeLabel(parameter, kElementType, 0, nullptr));
  return rows;
}

CVyVariant Label::GetValue(const CVyCustBlockParameter* parameter) const
{
  if (!parameter)
    return CVyVariant();
  // Answered before the info is looked up, so that a parameter without any value info still shows
  // its name.
  if (m_kind == kElementType)
    return text(parameter->GetName());
  // The index is checked at every read, since the row was made earlier and the parameter may have
  // fewer infos by now.
  const ValueInfo* info = m_valueInfo < parameter->GetValueInfoCount() ? parameter->GetValueInfo(m_valueInfo) : nullptr;
  if (!info)
    return CVyVariant();
  const bool angle = info->GetValueType() == ValueInfo::kAngle;
  double number = 0;
  switch (m_kind) {
  case kName:
    return text(info->GetName());
  case kDescription:
    return text(info->GetDescription());
  case kValue:
    // Empty when the parameter has no current value or it is not a number.
    return valueOf(parameter->GetValue(m_valueInfo), number) ? CVyPropertyBlockEditorEntityPE::Real(number)
                                                             : CVyVariant();
  case kValueSetType: {
    CVyVariantCollection list;
    list.Add(CVyVariantCollectionElement(CVyVariant(CVyPropertyBlockEditorEntityPE::Tr("property_values", "None")), 0));
    list.Add(CVyVariantCollectionElement(
      CVyVariant(CVyPropertyBlockEditorEntityPE::Tr("property_values", "Increment")), 1));
    list.Add(CVyVariantCollectionElement(CVyVariant(CVyPropertyBlockEditorEntityPE::Tr("property_values", "List")), 2));
    // The limit type serves directly as the position, so the entries must stay in the order of
    // that enumeration. SetValue reads the tags 0, 1 and 2 in the same sense.
    list.SetCurrentIndex(int(info->GetLimitType()));
    return CVyVariant(list);
  }
  case kMinimum:
    return info->GetMimimum(number) ? CVyPropertyBlockEditorEntityPE::Real(number) : CVyVariant();
  case kIncrement:
    return info->GetIncrement(number) ? CVyPropertyBlockEditorEntityPE::Real(number) : CVyVariant();
  case kMaximum:
    // No maximum gives an empty text rather than an empty value. Clearing the text in the palette
    // is the matching way to remove the maximum.
    return CVyVariant(CVyString(info->GetMaximum(number) ? formatted(number, angle) : QString()));
  case kValueList: {
    OdArray<double> values;
    info->GetList(values);
    QStringList parts;
    // Numbers that cannot be formatted are dropped from the text, and when none remain the row
    // shows "...".
    for (double v : values) {
      const QString one = formatted(v, angle);
      if (!one.isEmpty())
        parts << one;
    }
    return CVyVariant(CVyString(parts.isEmpty() ? QStringLiteral("...") : parts.join(QStringLiteral(", "))));
  }
  default:
    return CVyVariant();
  }
}

// Returns true when the value was taken and the entity updated. keepLabelOffsets becomes true for
// the value row alone, telling the caller to let its offset saver do its work.
bool Label::SetValue(CVyCustBlockParameter* parameter, const CVyVariant& value, CVyDbCustBlockParameterEntity* entity,
                     CVyCustBlockElementUtilsPE* elementUtils, bool& keepLabelOffsets) const
{
  keepLabelOffsets = false;
  CVyCustBlockParameterUtilsPE* utils = CVyCustBlockParameterUtilsPE::cast(elementUtils).get();
  // An empty value is accepted for the value list alone, because that row gets its input from the
  // dialog and not from value.
  if (!parameter || (value.IsEmpty() && m_kind != kValueList) || !entity || !utils)
    return false;
  // The utilities take a smart pointer. Building one from the raw pointer adds a reference, which
  // is given up on return, so the caller's hold on the entity is unaffected.
  const CVyDbCustBlockEntityPtr self(entity);
  CVyCustBlockParameterPtr p(parameter);
  ValueInfo* info = m_valueInfo < parameter->GetValueInfoCount() ? parameter->GetValueInfoForModify(m_valueInfo) : nullptr;
  if (!info)
    return false;
  // A distance, bound or step past the bound of coordinates would collapse the element.
  if (value.GetType() == CVyVariant::kDouble && !vyCustBlockIsSound(value.GetDouble()))
    return false;
  // Carries the changed element over to the entity. Nearly every case ends with it, and its result
  // becomes the result of the write.
  const auto update = [&] { return utils->UpdateEntityFromElement(parameter, entity); };
  double minimum = 0;
  double maximum = 0;
  double step = 0;
  // The Apply calls below take minimum, maximum and step together, so the present ones are read
  // first and the edited one is replaced. With 0, 10 and 2 stored, entering 5 as the increment
  // passes 0, 10 and 5. A null maximum means there is none, hence the separate flag.
  info->GetMimimum(minimum);
  const bool hasMaximum = info->GetMaximum(maximum);
  info->GetIncrement(step);
  switch (m_kind) {
  case kName:
    if (value.GetType() != CVyVariant::kString)
      return false;
    // A name that fails the check is left as it was.
    utils->SetLabelName(self, m_valueInfo, value.GetString());
    return update();
  case kDescription:
    if (value.GetType() != CVyVariant::kString)
      return false;
    utils->SetLabelDescription(self, m_valueInfo, value.GetString());
    return update();
  case kValue: {
    // A value can be replaced but not created here: a parameter without a current value refuses.
    if (value.GetType() != CVyVariant::kDouble || parameter->GetValue(m_valueInfo).isNull())
      return false;
    OdResBufPtr rb = OdResBuf::newRb(5001);
    rb->setDouble(value.GetDouble());
    keepLabelOffsets = true;
    // The entity is updated only if the parameter accepted the value.
    return parameter->SetDefinitionValue(int(m_valueInfo), rb) && update();
  }
  case kValueSetType: {
    const CVyVariantCollectionElement* element = value.GetCollectionElement();
    if (!element)
      return false;
    // Changing between None and Increment carries the present bounds over, while List is given an
    // empty list.
    if (element->GetTag() == 0)
      utils->ApplyValueInfoNone(self, m_valueInfo, minimum, hasMaximum ? &maximum : nullptr);
    else if (element->GetTag() == 1)
      utils->ApplyValueInfoIncrement(self, m_valueInfo, minimum, hasMaximum ? &maximum : nullptr, step);
    else
      utils->ApplyValueInfoList(self, m_valueInfo, OdArray<double>());
    return update();
  }
  case kMinimum:
  case kMaximum: {
    // keepMaximum starts from the present state, so editing the minimum neither adds a maximum nor
    // removes one.
    bool keepMaximum = hasMaximum;
    if (m_kind == kMinimum) {
      if (value.GetType() != CVyVariant::kDouble)
        return false;
      minimum = value.GetDouble();
    } else if (value.GetType() == CVyVariant::kDouble) {
      // A number is taken as it is; its soundness was tested above, before the switch.
      maximum = value.GetDouble();
      keepMaximum = true;
    } else if (value.GetType() == CVyVariant::kString) {
      // Typed text has three outcomes. "12.5" sets the maximum to 12.5, blank text removes it, and
      // "abc" or a number that is not sound leaves it alone. The soundness test is repeated here
      // because the earlier one looks at kDouble values only.
      const QString typed = QString(value.GetString()).trimmed();
      bool ok = false;
      const double parsed = typed.toDouble(&ok);
      if (typed.isEmpty())
        keepMaximum = false;
      else if (ok && vyCustBlockIsSound(parsed)) {
        maximum = parsed;
        keepMaximum = true;
      }
      // Text that does not read as a number leaves the maximum as it was.
    } else {
      return false;
    }
    // Entering a bound must not turn a plain range into an increment, so the limit type picks the
    // call. A list does not come up here, as Create gives it no bound rows.
    if (info->GetLimitType() == ValueInfo::kLimitNone)
      utils->ApplyValueInfoNone(self, m_valueInfo, minimum, keepMaximum ? &maximum : nullptr);
    else
      utils->ApplyValueInfoIncrement(self, m_valueInfo, minimum, keepMaximum ? &maximum : nullptr, step);
    // The bounds changed the element: the entity is brought up to date and marked like any change.
    return update();
  }
  case kIncrement:
    if (value.GetType() != CVyVariant::kDouble)
      return false;
    utils->ApplyValueInfoIncrement(self, m_valueInfo, minimum, hasMaximum ? &maximum : nullptr, value.GetDouble());
    return update();
  case kValueList: {
    // The dialog changes the parameter's list in place, so a copy has to be taken before it runs
    // for cancelling to be possible.
    OdArray<double> before;
    info->GetList(before);
    // The runner shows the dialog and returns 0 for cancel; any other result counts as accepted,
    // with the new list already in the parameter.
    CVyValueSetListDialogRunner run = VyGetValueSetListDialogRunner();
    if (!run)
      return false;
    if (run(ACTIVE_DOCUMENT(), parameter, m_valueInfo) == 0) {
      // Cancelled: the list the dialog changed in place comes back as it was.
      utils->ApplyValueInfoList(self, m_valueInfo, before);
      return false;
    }
    return update();
  }
  default:
    return false;
  }
}

// ---------------------------------------------------------------------------------------------

CVyString CVyPropertyParameterEntityPE::GetClassName(OdRxObject* object) { return DerivedClassName(object, "Element"); }

void CVyPropertyParameterEntityPE::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                                    OdRxClass* objectClass, OdRxClass* extensionClass, bool flag)
{
  // The incoming pointer is dropped and the base fills the container first. OwnTurn then looks at
  // that container, and if it fails or the class does not apply, the listing ends with the base's
  // rows.
  container = nullptr;
  CVyPropertyBlockEditorEntityPE::GetPropertyNames(object, container, objectClass, extensionClass, flag);
  bool applies = false;
  if (!OwnTurn(container, desc(), objectClass, extensionClass, CVyDbCustBlockParameterEntity::desc(), applies) ||
      !applies)
    return;
  AddStaticList(container, s_Names, nullptr, applies, flag);
  ListParameterRows(object, container);
}

void CVyPropertyParameterEntityPE::GetPropertyNamesDynamic(OdRxObject* object, CVyPropertiesContainerImpl*& container)
{
  // Unlike GetPropertyNames, this neither replaces the container nor adds the static list.
  ListParameterRows(object, container);
}

void CVyPropertyParameterEntityPE::ListParameterRows(OdRxObject* object, CVyPropertiesContainerImpl* container)
{
  if (!container)
    return;
  // Listing only reads the graph.
  CVyDbCustBlockGraphPtr graph = GetGraph(object, OdDb::kForRead);
  // Null when the object is no parameter entity or its node is not a parameter; the listing then
  // adds nothing.
  CVyCustBlockParameterPtr parameter = GetParameter(graph.get(), object);
  CVyCustBlockParameterUtilsPEPtr utils = parameterUtils(object);
  if (parameter.isNull() || utils.isNull())
    return;
  // Label rows go in first, in the order Create made them. The three rows after them depend on
  // what the utilities say of this kind of parameter: whether it has effective values, whether
  // chaining makes sense, and whether it can have grips.
  for (Label* row : Label::Create(parameter.get()))
    container->AddDynamic(row);
  if (utils->GetEffectiveValueInfoCount() != 0)
    container->AddDynamic(makeMisc("Show Properties", ":/images/svg_icons/dark/custom_block/properties/show-properties.svg",
                                   ":/images/svg_icons/light/custom_block/properties/show-properties.svg",
                                   &GetDynamicPropertyShow, &SetDynamicPropertyShow));
  if (utils->IsChainUseful())
    container->AddDynamic(makeMisc("Chain Activities", ":/images/svg_icons/dark/custom_block/properties/chain-actions.svg",
                                   ":/images/svg_icons/light/custom_block/properties/chain-actions.svg",
                                   &GetDynamicPropertyChain, &SetDynamicPropertyChain));
  if (utils->GetMaxGripCount() != 0)
    container->AddDynamic(makeMisc("Number of Grips", ":/images/svg_icons/dark/custom_block/properties/grips-number.svg",
                                   ":/images/svg_icons/light/custom_block/properties/grips-number.svg",
                                   &GetDynamicPropertyGrips, &SetDynamicPropertyGrips));
}

// The lookup shared by all getters and setters. The result is null for a missing graph, another
// kind of entity, or a node of another kind, so one isNull test covers them.
CVyCustBlockParameterPtr CVyPropertyParameterEntityPE::GetParameter(CVyDbCustBlockGraph* graph, OdRxObject* object)
{
  CVyDbCustBlockParameterEntity* entity = parameterEntity(object);
  if (!graph || !entity)
    return CVyCustBlockParameterPtr();
  return CVyCustBlockParameter::cast(graph->GetNode(entity->GetAssociatedElement()).get());
}

namespace
{
// A Yes/No row of the element: what it reads, and the chosen answer handed to the element.
CVyVariant readYesNoRow(OdRxObject* object, bool (CVyCustBlockParameter::*read)() const)
{
  CVyDbCustBlockGraphPtr graph = CVyPropertyParameterEntityPE::GetGraph(object, OdDb::kForRead);
  CVyCustBlockParameterPtr parameter = CVyPropertyParameterEntityPE::GetParameter(graph.get(), object);
  return parameter.isNull() ? CVyVariant() : CVyVariant(yesNo((parameter.get()->*read)()));
}

int writeYesNoRow(OdRxObject* object, const CVyVariant& value, void (CVyCustBlockParameter::*write)(bool))
{
  // The answer is decoded before the graph is opened for write, so an unsuitable value leaves the
  // graph alone.
  bool answer = false;
  if (!readYesNo(value, answer))
    return kVyPropertySetRefused;
  CVyDbCustBlockGraphPtr graph = graphForWrite(object);
  CVyCustBlockParameterPtr parameter = CVyPropertyParameterEntityPE::GetParameter(graph.get(), object);
  if (parameter.isNull())
    return kVyPropertySetRefused;
  (parameter.get()->*write)(answer);
  // parameterEntity cannot be null here, because GetParameter gave a parameter and does so for
  // parameter entities only. The mark is needed since the change was made to the element and not
  // to the entity.
  parameterEntity(object)->assertWriteEnabled(true, true);
  return kVyPropertySetTaken;
}
} // namespace

CVyVariant CVyPropertyParameterEntityPE::GetDynamicPropertyShow(OdRxObject* object, const CVyPropertyDescription*,
                                                                const CVyVariant&)
{
  return readYesNoRow(object, &CVyCustBlockParameter::IsPropertyVisible);
}

int CVyPropertyParameterEntityPE::SetDynamicPropertyShow(OdRxObject* object, const CVyPropertyDescription*,
                                                         const CVyVariant& value, const CVyVariant&)
{
  return writeYesNoRow(object, value, &CVyCustBlockParameter::SetPropertyVisible);
}

CVyVariant CVyPropertyParameterEntityPE::GetDynamicPropertyChain(OdRxObject* object, const CVyPropertyDescription*,
                                                                 const CVyVariant&)
{
  return readYesNoRow(object, &CVyCustBlockParameter::IsChain);
}

int CVyPropertyParameterEntityPE::SetDynamicPropertyChain(OdRxObject* object, const CVyPropertyDescription*,
                                                          const CVyVariant& value, const CVyVariant&)
{
  return writeYesNoRow(object, value, &CVyCustBlockParameter::SetChain);
}

CVyVariant CVyPropertyParameterEntityPE::GetDynamicPropertyGrips(OdRxObject* object, const CVyPropertyDescription*,
                                                                 const CVyVariant&)
{
  CVyDbCustBlockGraphPtr graph = GetGraph(object, OdDb::kForRead);
  CVyCustBlockParameterPtr parameter = GetParameter(graph.get(), object);
  if (parameter.isNull())
    return CVyVariant();
  CVyVariantCollection list;
  // The counts rise, so the loop can stop at the first one above the parameter's maximum. With at
  // most 2 points the list offers 0, 1 and 2.
  for (int i = 0; i < 4; ++i) {
    if (kGripCounts[i] > parameter->GetMaxPointCount())
      break;
    list.Add(CVyVariantCollectionElement(CVyVariant(CVyString(kGripChoices[i])), i));
  }
  // A point counts as having a grip when its grip id is not 0.
  int grips = 0;
  for (unsigned i = 0; i < parameter->GetPointCount(); ++i)
    grips += parameter->GetGrip(i) != 0 ? 1 : 0;
  // Counts of 0, 1 and 2 equal their index in the table, while 4 sits at index 3.
  list.SetCurrentIndex(grips == 4 ? 3 : grips);
  return CVyVariant(list);
}

int CVyPropertyParameterEntityPE::SetDynamicPropertyGrips(OdRxObject* object, const CVyPropertyDescription*,
                                                          const CVyVariant& value, const CVyVariant&)
{
  const CVyVariantCollectionElement* chosen = value.GetCollectionElement();
  CVyDbCustBlockParameterEntity* entity = parameterEntity(object);
  if (!chosen || !entity)
    return kVyPropertySetRefused;
  CVyCustBlockElementUtilsPEPtr utils = CVyCustBlockElementUtilsPE::Of(object);
  if (utils.isNull())
    return kVyPropertySetRefused;
  // The tag is an index into kGripCounts and not a count, so its range has to be checked before it
  // is used: tag 2 asks for two grips, tag 3 for four.
  const int tag = chosen->GetTag();
  if (tag < 0 || tag > 3)
    return kVyPropertySetRefused;
  OdDbObjectIdArray ids;
  // The utilities receive the total wanted, not the difference from the present number, together
  // with the entity's owner.
  if (!utils->CreateChildEntities(CVyDbCustBlockEntityPtr(entity), entity->ownerId(), kGripCounts[tag], ids))
    return kVyPropertySetRefused;
  return kVyPropertySetTaken;
}

CVyVariant CVyPropertyParameterEntityPE::GetDynamicPropertyCustomBlock(OdRxObject* object,
                                                                       const CVyPropertyDescription* description,
                                                                       const CVyVariant&)
{
  // Null for a description that is not a label row; the read then gives an empty value.
  const auto* row = dynamic_cast<const Label*>(description);
  CVyDbCustBlockGraphPtr graph = GetGraph(object, OdDb::kForRead);
  CVyCustBlockParameterPtr parameter = GetParameter(graph.get(), object);
  if (!row || parameter.isNull())
    return CVyVariant();
  return row->GetValue(parameter.get());
}

int CVyPropertyParameterEntityPE::SetDynamicPropertyCustomBlock(OdRxObject* object,
                                                                const CVyPropertyDescription* description,
                                                                const CVyVariant& value, const CVyVariant&)
{
  const auto* row = dynamic_cast<const Label*>(description);
  CVyDbCustBlockParameterEntity* entity = parameterEntity(object);
  if (!row || !entity)
    return kVyPropertySetRefused;
  // The graph pointer stays in scope until the end, which keeps the graph open for write while the
  // row changes the parameter and the entity is updated.
  CVyDbCustBlockGraphPtr graph = graphForWrite(object);
  CVyCustBlockParameterPtr parameter = GetParameter(graph.get(), object);
  CVyCustBlockElementUtilsPEPtr utils = CVyCustBlockElementUtilsPE::Of(object);
  if (parameter.isNull() || utils.isNull())
    return kVyPropertySetRefused;
  // A change of the value keeps the labels at their offsets; the other changes place them anew.
  CVyCustBlockParameterLabelOffsetSaver saver{CVyDbCustBlockEntityPtr(entity)};
  bool keepLabelOffsets = false;
  // On refusal the saver is told to ignore what it recorded, so it does not act on the labels
  // after a write that was not taken.
  if (!row->SetValue(parameter.get(), value, entity, utils.get(), keepLabelOffsets)) {
    saver.Ignore();
    return kVyPropertySetRefused;
  }
  if (!keepLabelOffsets)
    saver.Ignore();
  // Reached after a successful write only, so a refused value does not mark the entity as
  // modified.
  entity->assertWriteEnabled(true, true);
  return kVyPropertySetTaken;
}

bool CVyPropertyParameterEntityPE::IsDynamicPropertyCustomBlockReadOnly(OdRxObject*,
                                                                        const CVyPropertyDescription* description)
{
  // A description of another class counts as writable. For a label row the flag was fixed when
  // makeLabel built it, so the object is not needed.
  const auto* row = dynamic_cast<const Label*>(description);
  return row && row->IsReadOnlyRow();
}
