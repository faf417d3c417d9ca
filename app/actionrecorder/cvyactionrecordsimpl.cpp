/*
 * Turns recorded user actions (commands, prompt answers, selections) into chains of result buffers
 * that can be played again, and into XML and back. A command sends its own name first and then the
 * data of its nested records in order, so one call on the outer command gathers the whole
 * sequence. Saving and loading recurse the same way: a command hands its nested list back to the
 * functions that called it. Buffers held by a record are copied before they are linked, because
 * linking changes them.
 */
#include "actionrecorder/cvyactionrecordsimpl.h"

#include <set>
#include <stdexcept>

#include <QDomDocument>

#include "DbDatabase.h"
#include "DbObject.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "cvyselectionsetimplprivate.h"

// Defines the runtime class description without a pseudo-constructor, so this class cannot be
// instantiated through its class object.
ODRX_NO_CONS_DEFINE_MEMBERS(CVyObjectAttachment, OdDbObjectReactor)

namespace
{
OdResBufPtr stringBuffer(const CVyString& text)
{
  OdResBufPtr buffer = OdResBuf::newRb(OdResBuf::kRtString);
  buffer->setString(text.toOdString());
  return buffer;
}

OdResBufPtr pointBuffer(const OdGePoint3d& point)
{
  OdResBufPtr buffer = OdResBuf::newRb(OdResBuf::kRt3dPoint);
  buffer->setPoint3d(point);
  return buffer;
}

// Appends a chain to the chain's end; answers the chain (the added one when it was empty).
OdResBufPtr append(const OdResBufPtr& chain, const OdResBufPtr& more)
{
  // Null on either side is allowed, which lets callers start from a null chain and append without
  // testing first.
  if (more.isNull())
    return chain;
  if (chain.isNull())
    return more;
  // This changes the chain in place, so a buffer owned by a record must go through CopyBuffer
  // before it is used as the head. Otherwise the tail of one playback would stay attached to the
  // stored name or result and be sent again by the next. The added part may be a chain itself and
  // is linked with everything behind it.
  chain->last()->setNext(more.get());
  return chain;
}

// A result read from a file may be of any kind: only a text gives its text.
CVyString textOf(const OdResBuf* buffer)
{
  if (!buffer)
    return CVyString();
  try {
    return CVyString(buffer->getString());
  } catch (const OdError&) {
    return CVyString();
  }
}

// A missing attribute and one that is not a number both give 0: "12" gives 12, "abc" gives 0. A
// caller for which absence means something else has to test hasAttribute first.
int intAttribute(const QDomElement& element, const char* name)
{
  bool ok = false;
  const int value = element.attribute(QLatin1String(name)).toInt(&ok);
  return ok ? value : 0;
}

// Null stands both for a missing result and for one that cannot be decoded. Loading does not fail
// on it; the prompt answer's IsDamaged reports it later.
OdResBufPtr resultAttribute(const QDomElement& element)
{
  if (!element.hasAttribute(QStringLiteral("result")))
    return OdResBufPtr();
  return CVyActionSaver::DecodeValue(element.attribute(QStringLiteral("result")));
}
} // namespace

// ---- Savers ------------------------------------------------------------------------------------

CVyActionSaver* VyActionSaverOf(const CVyActionRecord* record)
{
  // The record is tried against each concrete kind that can be saved. Any other kind of record
  // gives null here and is therefore left out of the XML.
  if (auto* command = VyActionRecordAs<CVyUserCommandImpl>(record))
    return command;
  if (auto* input = VyActionRecordAs<CVyUserInteractionImpl>(record))
    return input;
  if (auto* selection = VyActionRecordAs<CVyUserSelectionImpl>(record))
    return selection;
  if (auto* property = VyActionRecordAs<CVyPropertyChangedImpl>(record))
    return property;
  return nullptr;
}

// Works together with CVyUserCommandImpl::SaveXML, which calls it again for the nested records, so
// the nesting of the elements mirrors the nesting of the commands.
void VySaveActionRecords(const CVyActionRecordArray& records, QDomElement& element)
{
  // New elements have to be made by the document that owns the parent element.
  QDomDocument document = element.ownerDocument();
  for (const CVyActionRecordPtr& record : records) {
    CVyActionSaver* saver = VyActionSaverOf(record.get());
    if (!saver)
      continue;
    QDomElement action = document.createElement(QStringLiteral("action"));
    if (saver->SaveXML(action))
      element.appendChild(action);
  }
}

// Adds to the records without clearing them. The order of the elements becomes the order of the
// records, which playback depends on.
void VyLoadActionRecords(const QDomElement& element, CVyActionRecordArray& records)
{
  for (QDomElement action = element.firstChildElement(QStringLiteral("action")); !action.isNull();
       action = action.nextSiblingElement(QStringLiteral("action"))) {
    const QString type = action.attribute(QStringLiteral("type"));
    OdSmartPtr<CVyActionRecord> record;
    // Points at the same object as the record but through its saver base. Both are taken from the
    // concrete type inside each branch, and the record's reference keeps the object alive once the
    // local pointer there is gone.
    CVyActionSaver* saver = nullptr;
    if (type == QLatin1String("command")) {
      auto made = OdRxObjectImpl<CVyUserCommandImpl>::createObject();
      saver = made.get();
      record = made.get();
    } else if (type == QLatin1String("input")) {
      auto made = OdRxObjectImpl<CVyUserInteractionImpl>::createObject();
      saver = made.get();
      record = made.get();
    } else if (type == QLatin1String("selection")) {
      auto made = OdRxObjectImpl<CVyUserSelectionImpl>::createObject();
      saver = made.get();
      record = made.get();
    } else if (type == QLatin1String("property")) {
      auto made = OdRxObjectImpl<CVyPropertyChangedImpl>::createObject();
      saver = made.get();
      record = made.get();
    } else {
      // An element of an unknown type is skipped, so the actions after it are still loaded.
      continue;
    }
    saver->LoadXML(action);
    records.push_back(record);
  }
}

// ---- Commands ----------------------------------------------------------------------------------

CVyUserCommandImpl::CVyUserCommandImpl() = default;

// The names are wrapped in text buffers even when they are empty, so a buffer that is not null
// does not prove that there is a name. HasName looks at the text for that reason.
CVyUserCommandImpl::CVyUserCommandImpl(const CVyString& globalName, const CVyString& localName, bool actionMacro)
  : m_globalName(stringBuffer(globalName)), m_localName(stringBuffer(localName)), m_actionMacro(actionMacro)
{}

// Builds the name followed by the data of each executable nested record. For example, a name with
// two point answers, the second of them damaged, gives name, first point, cancel; records after
// the damaged one are not reached.
OdResBufPtr CVyUserCommandImpl::GetExecutableData() const
{
  // A macro played while recording is not sent again by name: only what it did is.
  OdResBufPtr chain;
  // A copy is needed because the answers are linked behind this buffer.
  if (!m_actionMacro && !m_globalName.isNull())
    chain = CopyBuffer(m_globalName.get());
  for (const CVyActionRecordPtr& nested : m_nested) {
    if (!nested->IsExecutable())
      continue;
    // The answers after a damaged one would go to the wrong prompts: the command is cancelled
    // where the damaged answer was due.
    const auto* answer = VyActionRecordAs<CVyUserInteractionImpl>(nested.get());
    const auto* command = VyActionRecordAs<CVyUserCommandImpl>(nested.get());
    // With nothing sent yet there is no running command to cancel, so the empty chain is returned
    // as it is.
    if ((answer && answer->IsDamaged()) || (command && command->IsDamaged()))
      return chain.isNull() ? chain : append(chain, OdResBuf::newRb(OdResBuf::kRtCancel));
    chain = append(chain, nested->GetExecutableData());
  }
  return chain;
}

bool CVyUserCommandImpl::HasName() const { return !m_actionMacro && !textOf(m_globalName.get()).isEmpty(); }

// A command is damaged when it has no name to send, or when an answer or a command nested at any
// depth is damaged. An action macro needs no name because it is not sent by name.
bool CVyUserCommandImpl::IsDamaged() const
{
  if (!m_actionMacro && !HasName())
    return true;
  for (const CVyActionRecordPtr& nested : m_nested) {
    const auto* answer = VyActionRecordAs<CVyUserInteractionImpl>(nested.get());
    const auto* command = VyActionRecordAs<CVyUserCommandImpl>(nested.get());
    if ((answer && answer->IsDamaged()) || (command && command->IsDamaged()))
      return true;
  }
  return false;
}

bool CVyUserCommandImpl::SaveXML(QDomElement& element) const
{
  element.setAttribute(QStringLiteral("type"), QStringLiteral("command"));
  // Only the global name goes into the file; loading uses it for both names.
  element.setAttribute(QStringLiteral("name"), textOf(m_globalName.get()).toQString());
  if (m_actionMacro)
    element.setAttribute(QStringLiteral("action_macro"), 1);
  if (m_restoreSelection)
    element.setAttribute(QStringLiteral("restore_selection"), 1);
  VySaveActionRecords(m_nested, element);
  return true;
}

bool CVyUserCommandImpl::LoadXML(const QDomElement& element)
{
  const CVyString name(element.attribute(QStringLiteral("name")));
  m_globalName = stringBuffer(name);
  m_localName = stringBuffer(name);
  m_actionMacro = element.hasAttribute(QStringLiteral("action_macro"));
  // Without the attribute the member keeps the value it was constructed with; intAttribute alone
  // would turn absence into false.
  if (element.hasAttribute(QStringLiteral("restore_selection")))
    m_restoreSelection = intAttribute(element, "restore_selection") != 0;
  // Appends to the nested list, so the record is expected to be a fresh one, as
  // VyLoadActionRecords makes it.
  VyLoadActionRecords(element, m_nested);
  return true;
}

OdRxObjectPtr CVyUserCommandImpl::clone() const
{
  auto copy = OdRxObjectImpl<CVyUserCommandImpl>::createObject(textOf(m_globalName.get()),
                                                                 textOf(m_localName.get()), m_actionMacro);
  static_cast<CVyUserCommandImpl*>(copy.get())->m_restoreSelection = m_restoreSelection;
  return OdRxObjectPtr(copy.get());
}

// ---- Prompt answers ----------------------------------------------------------------------------

CVyUserInteractionImpl::CVyUserInteractionImpl() = default;

CVyUserInteractionImpl::CVyUserInteractionImpl(int mode) : m_mode(mode) {}

// The status decides what is sent. Normal and keyword answers send a copy of the stored result,
// which is null when there is none. With any other status the status itself is the answer, sent as
// a bare buffer of that type.
OdResBufPtr CVyUserInteractionImpl::GetExecutableData() const
{
  switch (m_status) {
  case OdResBuf::kRtNorm:
    // A typed angle is played as typed, not as the radians it became.
    if (m_mode == kAngle && !m_rawInput.isEmpty())
      return stringBuffer(m_rawInput);
    return CopyBuffer(m_result.get());
  case OdResBuf::kRtKeyword:
    return CopyBuffer(m_result.get());
  default:
    return OdResBuf::newRb(m_status);
  }
}

// Mirrors the cases of GetExecutableData: an answer is damaged only where that method would need
// the stored result and there is none. A bare status needs no result, and a typed angle is played
// from its raw text. Change the two methods together.
bool CVyUserInteractionImpl::IsDamaged() const
{
  if (m_status != OdResBuf::kRtNorm && m_status != OdResBuf::kRtKeyword)
    return false;
  if (m_status == OdResBuf::kRtNorm && m_mode == kAngle && !m_rawInput.isEmpty())
    return false;
  return m_result.isNull();
}

void CVyUserInteractionImpl::GetKeyWordArrays(std::vector<CVyString>& local, std::vector<CVyString>& global) const
{
  local = m_localKeywords;
  global = m_globalKeywords;
}

void CVyUserInteractionImpl::SetKeywordArrays(const std::vector<CVyString>& local,
                                              const std::vector<CVyString>& global)
{
  m_localKeywords = local;
  m_globalKeywords = global;
}

void CVyUserInteractionImpl::SetResult(const OdResBufPtr& result, int status)
{
  m_result = result;
  // A keyword can be given at a prompt of another kind, so the mode follows the answer and not the
  // prompt.
  if (status == OdResBuf::kRtKeyword)
    m_mode = kKeyword;
}

bool CVyUserInteractionImpl::SaveXML(QDomElement& element) const
{
  element.setAttribute(QStringLiteral("type"), QStringLiteral("input"));
  element.setAttribute(QStringLiteral("mode"), m_mode);
  element.setAttribute(QStringLiteral("return_status"), m_status);
  if (!m_rawInput.isEmpty())
    element.setAttribute(QStringLiteral("raw_input"), m_rawInput.toQString());
  // The attribute is left out for a null result, so that it reads back as null.
  if (!m_result.isNull())
    element.setAttribute(QStringLiteral("result"), EncodeValue(m_result.get()));
  return true;
}

bool CVyUserInteractionImpl::LoadXML(const QDomElement& element)
{
  m_mode = intAttribute(element, "mode");
  m_status = intAttribute(element, "return_status");
  if (element.hasAttribute(QStringLiteral("raw_input")))
    m_rawInput = CVyString(element.attribute(QStringLiteral("raw_input")));
  m_result = resultAttribute(element);
  return true;
}

OdRxObjectPtr CVyUserInteractionImpl::clone() const
{
  auto copy = OdRxObjectImpl<CVyUserInteractionImpl>::createObject(m_mode);
  auto* made = static_cast<CVyUserInteractionImpl*>(copy.get());
  made->m_status = m_status;
  made->m_rawInput = m_rawInput;
  // The copy gets a buffer of its own, so linking or changing one record's result does not touch
  // the other's.
  made->m_result = CopyBuffer(m_result.get());
  return OdRxObjectPtr(copy.get());
}

// ---- Selections --------------------------------------------------------------------------------

namespace
{
// Indexed directly by the selection method number, so the order here must match the enumeration,
// and a new method needs its entry at the same position.
const wchar_t* const kSelectionKeywords[] = {L"",        L"_BOX",  L"_WINDOW", L"_CWINDOW", L"_WPOLYGON",
                                             L"_CPOLYGON", L"_FENCE", L"_ALL",   L"_LAST",    L"_GROUP",
                                             L"_PREVIOUS", L"_ADD",   L"_REMOVE"};
}

CVyUserSelectionImpl::CVyUserSelectionImpl() = default;

CVyUserSelectionImpl::CVyUserSelectionImpl(int type) : m_type(type) {}

// Throws eInvalidIndex for an index out of range. The accessors below call it first and then index
// their vectors without a further check.
void CVyUserSelectionImpl::checkIndex(int index) const
{
  if (index < 0 || index >= GetSelectionCount())
    throw OdError(eInvalidIndex);
}

int CVyUserSelectionImpl::GetSelectionMethod(int index) const
{
  checkIndex(index);
  return m_methods[index];
}

CVyString CVyUserSelectionImpl::GetSelectionKeyword(int index) const
{
  checkIndex(index);
  return EnumToKeyword(m_methods[index]);
}

const std::vector<OdGePoint3d>& CVyUserSelectionImpl::GetSelectionPoints(int index) const
{
  checkIndex(index);
  return m_points[index];
}

// The two vectors run in parallel: entry i of one belongs to entry i of the other. Methods without
// points still add an empty entry to keep them in step. The object id is not used.
void CVyUserSelectionImpl::AddData(int method, const std::vector<OdGePoint3d>& points, const OdDbObjectId&)
{
  m_methods.push_back(method);
  m_points.push_back(points);
}

// Numbers outside the range from BOX to REMOVE give an empty text and never reach the table.
CVyString CVyUserSelectionImpl::EnumToKeyword(int method)
{
  if (method < kBox || method > kRemove)
    return CVyString();
  return CVyString(kSelectionKeywords[method]);
}

// Case does not matter but the leading underscore does: "_window" is found, "WINDOW" is not.
bool CVyUserSelectionImpl::IsSelectionKeyword(const CVyString& text)
{
  // Built once, kept for the program's life.
  static const std::set<QString> keywords = [] {
    std::set<QString> all;
    for (int m = kBox; m <= kRemove; ++m)
      all.insert(QString::fromWCharArray(kSelectionKeywords[m]));
    return all;
  }();
  return keywords.count(text.toQString().toUpper()) != 0;
}

// Each step becomes what would be typed for it. A window with two points gives "_WINDOW", point,
// point, empty text; a box gives "_BOX", point, point; a method after the fence gives its keyword
// alone.
OdResBufPtr CVyUserSelectionImpl::GetExecutableData() const
{
  // Without picking steps of its own the selection was answered at its prompts, and the answer
  // records send those answers: the selection sends nothing more (not its ending keyword or
  // cancel a second time).
  if (m_status == OdResBuf::kRtError || m_methods.empty())
    return OdResBufPtr();
  // A cancelled selection drops the steps already made and sends only the cancel.
  if (m_status == OdResBuf::kRtCancel)
    return OdResBuf::newRb(OdResBuf::kRtCancel);
  OdResBufPtr chain;
  for (size_t i = 0; i < m_methods.size(); ++i) {
    const int method = m_methods[i];
    const std::vector<OdGePoint3d>& points = m_points[i];
    // A pick has no keyword: its first point is the whole answer, and a pick without points sends
    // nothing.
    if (method == kPick) {
      if (!points.empty())
        chain = append(chain, pointBuffer(points.front()));
      continue;
    }
    chain = append(chain, stringBuffer(EnumToKeyword(method)));
    if (method >= kBox && method <= kFence) {
      for (const OdGePoint3d& p : points)
        chain = append(chain, pointBuffer(p));
      // Every method but BOX takes points until an empty answer.
      if (method != kBox)
        chain = append(chain, stringBuffer(CVyString()));
    }
  }
  // The keyword that ended the selection goes last, after all the steps it followed.
  if (m_status == OdResBuf::kRtKeyword && !m_result.isNull())
    chain = append(chain, stringBuffer(textOf(m_result.get())));
  return chain;
}

// Notes the handle and class of each selected object, both in the order of the set's ids. Without
// a watched set of the expected kind, earlier values stay as they are.
void CVyUserSelectionImpl::SelectionEnded()
{
  auto* set = dynamic_cast<CVySelectionSetImplPrivate*>(m_watched);
  if (!set)
    return;
  const std::vector<OdDbObjectId>& ids = set->GetIds();
  m_handles.assign(ids.size(), OdDbHandle());
  m_classes.assign(ids.size(), nullptr);
  for (size_t i = 0; i < ids.size(); ++i) {
    m_handles[i] = ids[i].getHandle();
    OdDbObjectPtr object = ids[i].openObject();
    // An object that cannot be opened keeps its handle but gets a null class, so readers of the
    // classes must expect null.
    m_classes[i] = object.isNull() ? nullptr : object->isA();
  }
}

bool CVyUserSelectionImpl::SaveXML(QDomElement& element) const
{
  element.setAttribute(QStringLiteral("type"), QStringLiteral("selection"));
  element.setAttribute(QStringLiteral("mode"), m_type);
  element.setAttribute(QStringLiteral("return_status"), m_status);
  if (!m_result.isNull())
    element.setAttribute(QStringLiteral("result"), EncodeValue(m_result.get()));
  QDomDocument document = element.ownerDocument();
  for (size_t i = 0; i < m_methods.size(); ++i) {
    QDomElement entry = document.createElement(QStringLiteral("interaction"));
    entry.setAttribute(QStringLiteral("mode"), m_methods[i]);
    // Every point is a child element of its step, encoded like a result value, so DecodeValue
    // reads it back.
    for (const OdGePoint3d& p : m_points[i]) {
      QDomElement point = document.createElement(QStringLiteral("point"));
      point.setAttribute(QStringLiteral("data"), EncodeValue(pointBuffer(p).get()));
      entry.appendChild(point);
    }
    element.appendChild(entry);
  }
  return true;
}

bool CVyUserSelectionImpl::LoadXML(const QDomElement& element)
{
  m_type = intAttribute(element, "mode");
  m_status = intAttribute(element, "return_status");
  m_result = resultAttribute(element);
  for (QDomElement entry = element.firstChildElement(QStringLiteral("interaction")); !entry.isNull();
       entry = entry.nextSiblingElement(QStringLiteral("interaction"))) {
    std::vector<OdGePoint3d> points;
    for (QDomElement point = entry.firstChildElement(QStringLiteral("point")); !point.isNull();
         point = point.nextSiblingElement(QStringLiteral("point"))) {
      if (!point.hasAttribute(QStringLiteral("data")))
        continue;
      OdResBufPtr value = DecodeValue(point.attribute(QStringLiteral("data")));
      // Data that does not decode, or decodes to something other than a point, is dropped; the
      // step itself stays.
      if (!value.isNull() && value->restype() == OdResBuf::kRt3dPoint)
        points.push_back(value->getPoint3d());
    }
    // Both vectors get an entry for each step, even when no point could be read, which keeps the
    // indices matched.
    m_methods.push_back(intAttribute(entry, "mode"));
    m_points.push_back(points);
  }
  return true;
}

OdRxObjectPtr CVyUserSelectionImpl::clone() const
{
  auto copy = OdRxObjectImpl<CVyUserSelectionImpl>::createObject(m_type);
  auto* made = static_cast<CVyUserSelectionImpl*>(copy.get());
  made->m_methods = m_methods;
  made->m_points = m_points;
  made->m_handles = m_handles;
  made->m_classes = m_classes;
  made->m_status = m_status;
  made->m_result = CopyBuffer(m_result.get());
  return OdRxObjectPtr(copy.get());
}

// ---- Custom actions ----------------------------------------------------------------------------

const CVyCustomActionData& CVyCustomActionImpl::GetData(int index) const
{
  // Throws a standard exception here, unlike the selection accessors, which throw OdError; callers
  // have to catch accordingly.
  if (index < 0 || index >= GetRecordCount())
    throw std::out_of_range("custom action data index");
  return m_data[index];
}

OdRxObjectPtr CVyCustomActionImpl::clone() const
{
  auto copy = OdRxObjectImpl<CVyCustomActionImpl>::createObject(m_type, m_data);
  return OdRxObjectPtr(copy.get());
}
