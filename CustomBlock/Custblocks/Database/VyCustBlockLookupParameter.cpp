/*
 * Keeps a table whose columns are values of other parameters and whose rows are named states, and
 * reports as its own value the row that fits those parameters now. The current state is not
 * stored: GetValue compares the present values with the cells on each call. A pick through
 * SetValue or SetUpdatedState only sets a pending state; the lookup action reads it with
 * GetUpdatedState during evaluation, and EndEvaluate or Reset drops it. Columns, states and cells
 * are parallel containers, so an edit to one has to be made in the others too.
 */
#include "VyCustBlockLookupParameter.h"

#include "VyCustBlockParameterImpl.h"
#include "VyDbCustBlockGraph.h"

#include "OdError.h"

#include <QCoreApplication>

#include <algorithm>

ODRX_DEFINE_MEMBERS(CVyCustBlockLookupParameter, CVyCustBlockParameter)

class CVyCustBlockLookupParameterImpl : public CVyCustBlockParameterImpl
{
public:
  // One column: the element it reads and which of that element's values it takes. One element may
  // fill several columns through different value indexes.
  struct Column
  {
    CVyCustBlockElementIdOutConnection parameter;
    OdUInt32 valueIndex = 0;
  };

  CVyCustBlockLookupParameterImpl()
    : CVyCustBlockParameterImpl(1),
      m_unmatchedName(QCoreApplication::translate("cust_block", "Unmatched").toStdWString())
  {
    // Owned here and deleted in the destructor; GetValueInfoArray only lends it.
    m_info = CreateValueInfo(CVyCustBlockParameterValueInfo::kValueState, nullptr);
  }
  ~CVyCustBlockLookupParameterImpl() override { delete m_info; }
  void GetValueInfoArray(OdArray<CVyCustBlockParameterValueInfo*>& infos) const override
  {
    infos.append(m_info);
  }
  void OnConnectionRemoved(int id) override;

  CVyCustBlockLookupParameter* Self() const
  {
    return static_cast<CVyCustBlockLookupParameter*>(GetNode(m_elementId).get());
  }
  // Throws on a bad index, unlike SetParameterValue, which tests its indexes itself and returns
  // false.
  void CheckState(unsigned index) const
  {
    if (index >= m_states.size())
      throw OdError(eInvalidIndex);
  }
  void CheckColumn(unsigned index) const
  {
    if (index >= m_columns.size())
      throw OdError(eInvalidIndex);
  }
  // The column's present value: null when its element is missing or is no parameter.
  OdResBufPtr ColumnValue(std::size_t column) const
  {
    CVyCustBlockParameterPtr parameter =
      CVyCustBlockParameter::cast(GetNode(m_columns[column].parameter.Get()).get());
    return parameter.isNull() ? OdResBufPtr() : parameter->GetValue(m_columns[column].valueIndex);
  }
  void RemoveColumn(CVyCustBlockElement* owner, std::size_t column)
  {
    // The connection is released through its owner before the column is erased. Column and cells
    // then go at the same index, since m_cells[c] holds the cells of m_columns[c].
    m_columns[column].parameter.Reset(owner);
    m_columns.erase(m_columns.begin() + static_cast<std::ptrdiff_t>(column));
    m_cells.erase(m_cells.begin() + static_cast<std::ptrdiff_t>(column));
  }

  CVyCustBlockParameterValueInfo* m_info = nullptr;
  std::vector<Column> m_columns;
  std::vector<OdString> m_states;
  OdString m_unmatchedName;
  // Indexed by column, then state. The outer size equals the number of columns and each inner size
  // the number of states; a null entry is a cell not yet filled.
  std::vector<std::vector<OdResBufPtr>> m_cells;
  // Marks a pick that waits for the evaluation. It is not filed, and reading the object from a
  // drawing clears it.
  bool m_pending = false;
  OdUInt32 m_pendingState = 0;
  bool m_readOnly = false;
  // Set while the forward lookup runs: tables that read each other in a ring stop there.
  mutable bool m_looking = false;
};

namespace
{
// Whether a value reads as its type says; one that does not could not be filed.
bool readsAsItsType(const OdResBuf* rb)
{
  // The getters throw when the content does not fit the type, so the values read are dropped and
  // only the throw matters. The cases mirror those in dwgInFields and dwgOutFields; a type added
  // to one belongs in all three.
  try {
    switch (rb->restype()) {
    case 280:
      rb->getInt8();
      break;
    case 290:
      rb->getBool();
      break;
    case 5001:
    case 5004:
      rb->getDouble();
      break;
    case 5003:
      rb->getInt16();
      break;
    case 5005:
      rb->getString();
      break;
    case 5009:
      rb->getVector3d();
      break;
    case 5010:
      rb->getInt32();
      break;
    default:
      break;
    }
  } catch (const OdError&) {
    return false;
  }
  return true;
}

OdResBufPtr cloneOf(const OdResBufPtr& rb)
{
  return rb.isNull() ? OdResBufPtr() : OdResBufPtr(OdResBuf::cast(rb->clone().get()));
}

// Whether this version of the graph files the read-only flag: 0.1 does not, 0.2 and 1.0 do.
// Without a graph the current version decides. Reading and writing both ask here, so they agree on
// the layout.
bool filesReadOnly(const CVyDbCustBlockGraph* graph)
{
  const int major = graph ? graph->GetMajorVersion() : CVyDbCustBlockGraph::kCurrentMajor;
  const int minor = graph ? graph->GetMinorVersion() : CVyDbCustBlockGraph::kCurrentMinor;
  return major > 0 || (major == 0 && minor >= 2);
}

// The target is the index after the move, because the item is taken out before it is put back: A B
// C D moved from 0 to 2 gives B C A D. Both indexes must be in range; the callers clamp them.
template <class T>
void moveItem(std::vector<T>& items, unsigned from, unsigned to)
{
  T item = items[from];
  items.erase(items.begin() + from);
  items.insert(items.begin() + to, item);
}
} // namespace

// Runs the table's own check before the base class handles the removal, while the lost action can
// still be found in the list of connected actions. An empty list counts as a lost action as well.
// If the table survives, only the columns reading the removed element are dropped.
void CVyCustBlockLookupParameterImpl::OnConnectionRemoved(int id)
{
  CVyCustBlockLookupParameter* self = Self();
  if (self) {
    const CVyIntArray actions = self->GetConnectedActions();
    // Without its lookup action the table means nothing.
    if (actions.isEmpty() || actions.contains(id)) {
      // Columns go one by one so that each releases its connection; clearing the vector would skip
      // that.
      while (!m_columns.empty())
        RemoveColumn(self, m_columns.size() - 1);
      m_states.clear();
      m_cells.clear();
    }
  }
  CVyCustBlockParameterImpl::OnConnectionRemoved(id);
  // Walks backwards because RemoveColumn shifts the later columns down.
  for (std::size_t c = m_columns.size(); c-- > 0;)
    if (m_columns[c].parameter.Get() == id)
      RemoveColumn(self, c);
}

CVyCustBlockLookupParameter::CVyCustBlockLookupParameter()
  : CVyCustBlockParameter(new CVyCustBlockLookupParameterImpl)
{}
CVyCustBlockLookupParameter::CVyCustBlockLookupParameter(CVyCustBlockParameterImpl* impl)
  : CVyCustBlockParameter(impl)
{}

CVyCustBlockLookupParameterImpl* CVyCustBlockLookupParameter::LookupImpl() const
{
  // Holds as long as a class using the protected constructor passes an impl derived from
  // CVyCustBlockLookupParameterImpl.
  return static_cast<CVyCustBlockLookupParameterImpl*>(ParameterImpl());
}

OdString CVyCustBlockLookupParameter::GetBaseName() const
{
  return OdString(QCoreApplication::translate("custblock_element", "Table").toStdWString());
}

// ---------------------------------------------------------------------------------------------
// Columns

unsigned CVyCustBlockLookupParameter::GetParameterCount() const
{
  AssertReadEnabled();
  return static_cast<unsigned>(LookupImpl()->m_columns.size());
}

std::pair<int, int> CVyCustBlockLookupParameter::GetParameterId(unsigned column) const
{
  AssertReadEnabled();
  LookupImpl()->CheckColumn(column);
  const auto& c = LookupImpl()->m_columns[column];
  // First the element id, then the value index; the lookup action uses the pair to find the target
  // and the value to set.
  return {c.parameter.Get(), static_cast<int>(c.valueIndex)};
}

bool CVyCustBlockLookupParameter::HasParameterId(int id, int valueIndex) const
{
  AssertReadEnabled();
  // A value index of -1 matches any value of the element.
  for (const auto& c : LookupImpl()->m_columns)
    if (c.parameter.Get() == id && (valueIndex == -1 || static_cast<int>(c.valueIndex) == valueIndex))
      return true;
  return false;
}

bool CVyCustBlockLookupParameter::AddParameterId(int id, int valueIndex)
{
  // A table cannot read its own value.
  if (id == GetElementId() || HasParameterId(id, valueIndex))
    return false;
  CVyCustBlockLookupParameterImpl& d = *LookupImpl();
  // Two tables may not read each other.
  CVyCustBlockLookupParameterPtr other = CVyCustBlockLookupParameter::cast(d.GetNode(id).get());
  // Finds only a direct pair. A longer ring, where A reads B, B reads C and C reads A, is cut
  // short by m_looking in GetValue.
  if (!other.isNull() && other->HasParameterId(GetElementId(), -1))
    return false;
  AssertWriteEnabled();
  CVyCustBlockLookupParameterImpl::Column column;
  column.valueIndex = static_cast<OdUInt32>(valueIndex);
  d.m_columns.push_back(column);
  // The connection is made on the stored column, not on the local one that is about to go out of
  // scope.
  d.m_columns.back().parameter.Set(this, id);
  // The new column gets one null cell per existing state, three for three states, and IsValid
  // fails until they are filled.
  d.m_cells.emplace_back(d.m_states.size());
  return true;
}

void CVyCustBlockLookupParameter::RemoveParameterId(int id, int valueIndex)
{
  if (!HasParameterId(id, valueIndex))
    return;
  AssertWriteEnabled();
  CVyCustBlockLookupParameterImpl& d = *LookupImpl();
  // Goes backwards so that an erase does not move columns still to be checked. With -1 every
  // column of the element goes.
  for (std::size_t c = d.m_columns.size(); c-- > 0;)
    if (d.m_columns[c].parameter.Get() == id &&
        (valueIndex == -1 || static_cast<int>(d.m_columns[c].valueIndex) == valueIndex))
      d.RemoveColumn(this, c);
}

void CVyCustBlockLookupParameter::RemoveParameter(unsigned column)
{
  if (column >= GetParameterCount())
    return;
  AssertWriteEnabled();
  LookupImpl()->RemoveColumn(this, column);
}

void CVyCustBlockLookupParameter::MoveParameterId(unsigned from, unsigned to)
{
  CVyCustBlockLookupParameterImpl& d = *LookupImpl();
  const unsigned count = GetParameterCount();
  if (from == to || count < 2)
    return;
  // Indexes past the end mean the last column: with three columns, a move from 0 to 9 ends at 2.
  from = std::min(from, count - 1);
  to = std::min(to, count - 1);
  // Clamping can make the two equal: 5 and 9 both become 2 when there are three columns.
  if (from == to)
    return;
  AssertWriteEnabled();
  moveItem(d.m_columns, from, to);
  // The cells move with their column, or each column would compare against another one's values.
  moveItem(d.m_cells, from, to);
}

// ---------------------------------------------------------------------------------------------
// States

unsigned CVyCustBlockLookupParameter::GetStateCount() const
{
  AssertReadEnabled();
  return static_cast<unsigned>(LookupImpl()->m_states.size());
}

OdString CVyCustBlockLookupParameter::GetStateName(unsigned index) const
{
  AssertReadEnabled();
  LookupImpl()->CheckState(index);
  return LookupImpl()->m_states[index];
}

void CVyCustBlockLookupParameter::SetStateName(unsigned index, const OdString& name)
{
  // GetStateName also checks the index and throws, so the assignment below is in range.
  if (GetStateName(index) == name)
    return;
  AssertWriteEnabled();
  LookupImpl()->m_states[index] = name;
}

OdString CVyCustBlockLookupParameter::GetUnmatchedStateName() const
{
  AssertReadEnabled();
  return LookupImpl()->m_unmatchedName;
}

void CVyCustBlockLookupParameter::SetUnmatchedStateName(const OdString& name)
{
  if (GetUnmatchedStateName() == name)
    return;
  AssertWriteEnabled();
  LookupImpl()->m_unmatchedName = name;
}

void CVyCustBlockLookupParameter::AddState()
{
  AssertWriteEnabled();
  // Made before anything changes: GenerateStateName throws without a graph, and the table then
  // stays as it was.
  const OdString name = GenerateStateName();
  CVyCustBlockLookupParameterImpl& d = *LookupImpl();
  d.m_states.push_back(name);
  // Each column gains a null cell for the new state, which keeps the table rectangular.
  for (auto& cells : d.m_cells)
    cells.emplace_back();
}

void CVyCustBlockLookupParameter::RemoveState(unsigned index)
{
  AssertReadEnabled();
  CVyCustBlockLookupParameterImpl& d = *LookupImpl();
  d.CheckState(index);
  AssertWriteEnabled();
  d.m_states.erase(d.m_states.begin() + index);
  // The state's cell leaves every column, so the later cells still line up with their names.
  for (auto& cells : d.m_cells)
    cells.erase(cells.begin() + index);
}

void CVyCustBlockLookupParameter::MoveState(unsigned from, unsigned to)
{
  CVyCustBlockLookupParameterImpl& d = *LookupImpl();
  const unsigned count = GetStateCount();
  if (from == to || count < 2)
    return;
  from = std::min(from, count - 1);
  to = std::min(to, count - 1);
  if (from == to)
    return;
  AssertWriteEnabled();
  moveItem(d.m_states, from, to);
  for (auto& cells : d.m_cells)
    moveItem(cells, from, to);
}

OdString CVyCustBlockLookupParameter::GetBaseStateName()
{
  // Translated once, on the first call, and kept for the rest of the run.
  static const OdString base(QCoreApplication::translate("value_type", "ValueState").toStdWString());
  return base;
}

OdString CVyCustBlockLookupParameter::GenerateStateName() const
{
  CVyDbCustBlockGraph* graph = LookupImpl()->m_graph;
  // The graph is needed for the counter text that tells the names apart.
  if (!graph)
    throw OdError(eNullObjectPointer);
  const auto& states = LookupImpl()->m_states;
  const OdString base = GetBaseStateName();
  // Among one more candidate than there are states one is free.
  OdString candidate;
  for (int n = 0; n <= static_cast<int>(states.size()); ++n) {
    candidate = base + vyCounterText(graph, n);
    if (std::find(states.begin(), states.end(), candidate) == states.end())
      break;
  }
  return candidate;
}

// ---------------------------------------------------------------------------------------------
// Cells

OdResBufPtr CVyCustBlockLookupParameter::GetParameterValue(unsigned column, unsigned state) const
{
  AssertReadEnabled();
  const CVyCustBlockLookupParameterImpl& d = *LookupImpl();
  d.CheckColumn(column);
  d.CheckState(state);
  // A copy, so a caller cannot change the table through the returned buffer.
  return cloneOf(d.m_cells[column][state]);
}

bool CVyCustBlockLookupParameter::SetParameterValue(unsigned column, unsigned state, const OdResBufPtr& value)
{
  AssertReadEnabled();
  CVyCustBlockLookupParameterImpl& d = *LookupImpl();
  if (column >= d.m_columns.size() || state >= d.m_states.size())
    return false;
  OdResBufPtr& cell = d.m_cells[column][state];
  // An equal value is a success that needs no write access.
  if (IsEqualValue(cell.get(), value.get()))
    return true;
  AssertWriteEnabled();
  // Null empties the cell, which makes the table invalid until it is filled again.
  if (value.isNull()) {
    cell = OdResBufPtr();
    return true;
  }
  CVyCustBlockParameterPtr parameter =
    CVyCustBlockParameter::cast(d.GetNode(d.m_columns[column].parameter.Get()).get());
  if (parameter.isNull() || !readsAsItsType(value.get()))
    return false;
  OdResBufPtr present = parameter->GetValue(d.m_columns[column].valueIndex);
  // The cell must have the type the parameter reports now, so a column that gives a 5001 real
  // refuses a 5010 integer. With no present value there is no type to compare, and the cell is
  // refused too.
  if (present.isNull() || present->restype() != value->restype())
    return false;
  // A copy of its own: the caller's buffer may change or link on afterwards.
  cell = cloneOf(value);
  cell->setNext(nullptr);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Value and states of a reference

OdResBufPtr CVyCustBlockLookupParameter::GetValue(unsigned index) const
{
  if (index != 0)
    return CVyCustBlockParameter::GetValue(index);
  AssertReadEnabled();
  const CVyCustBlockLookupParameterImpl& d = *LookupImpl();
  // Reached when this table's lookup leads back to itself through another table; the inner call
  // answers null, and so ends the ring.
  if (d.m_looking)
    return OdResBufPtr();
  std::vector<OdResBufPtr> present;
  d.m_looking = true;
  // The flag must be cleared on a throw as well; left set, it would make every later lookup answer
  // null.
  try {
    for (std::size_t c = 0; c < d.m_columns.size(); ++c)
      present.push_back(d.ColumnValue(c));
  } catch (...) {
    d.m_looking = false;
    throw;
  }
  d.m_looking = false;
  // The first row whose cells all equal the present values wins. With present values 20 and 5 and
  // rows (10,5), (20,5), (20,5) the result is 1. A table with states but no columns gives 0, as
  // nothing contradicts the first row.
  OdInt32 match = -1;
  for (std::size_t r = 0; r < d.m_states.size() && match < 0; ++r) {
    bool all = true;
    for (std::size_t c = 0; c < d.m_columns.size() && all; ++c)
      all = IsEqualValue(d.m_cells[c][r].get(), present[c].get());
    if (all)
      match = static_cast<OdInt32>(r);
  }
  // No match is reported as the integer -1, not as null, which stands for a lookup cut short.
  OdResBufPtr rb = OdResBuf::newRb(5010);
  rb->setInt32(match);
  return rb;
}

int CVyCustBlockLookupParameter::GetCurrentState() const
{
  OdResBufPtr value = GetValue(0);
  return value.isNull() ? -1 : value->getInt32();
}

int CVyCustBlockLookupParameter::GetUpdatedState() const
{
  const CVyCustBlockLookupParameterImpl& d = *LookupImpl();
  // A pending pick comes before the computed match, so the action sees the user's choice while the
  // parameters still hold their old values.
  return d.m_pending ? static_cast<int>(d.m_pendingState) : GetCurrentState();
}

void CVyCustBlockLookupParameter::SetUpdatedState(unsigned state)
{
  // Only read access is asserted: the pick is passing state and is not filed.
  AssertReadEnabled();
  CVyCustBlockLookupParameterImpl& d = *LookupImpl();
  d.CheckState(state);
  d.m_pending = true;
  d.m_pendingState = state;
}

bool CVyCustBlockLookupParameter::SetValue(unsigned index, const OdResBufPtr& value)
{
  if (CVyCustBlockParameter::SetValue(index, value))
    return true;
  if (index != 0 || value.isNull())
    return false;
  const int type = value->restype();
  int state = -1;
  try {
    // A state can be given by its number (5010 or 90) or by its name (5005 or 1). A name that is
    // not in the list leaves -1 and is refused below.
    if (type == 5010 || type == 90) {
      state = value->getInt32();
    } else if (type == 5005 || type == 1) {
      const auto& states = LookupImpl()->m_states;
      auto it = std::find(states.begin(), states.end(), value->getString());
      if (it != states.end())
        state = static_cast<int>(it - states.begin());
    } else {
      return false;
    }
  } catch (const OdError&) {
    return false;
  }
  if (state < 0 || static_cast<unsigned>(state) >= GetStateCount())
    return false;
  // Only records the pick; GetValue keeps reporting the matched row until the parameters
  // themselves change.
  SetUpdatedState(static_cast<unsigned>(state));
  return true;
}

bool CVyCustBlockLookupParameter::IsReadOnly() const
{
  AssertReadEnabled();
  return LookupImpl()->m_readOnly;
}

void CVyCustBlockLookupParameter::SetReadOnly(bool readOnly)
{
  if (readOnly == IsReadOnly())
    return;
  AssertWriteEnabled();
  LookupImpl()->m_readOnly = readOnly;
}

// The point index plays no part. An empty table shows no grip, as there is nothing to pick.
bool CVyCustBlockLookupParameter::IsGripVisible(unsigned, bool checkOwnVisibility) const
{
  if (checkOwnVisibility && !IsVisible())
    return false;
  if (GetParameterCount() == 0 || GetStateCount() == 0)
    return false;
  return IsValid();
}

bool CVyCustBlockLookupParameter::IsValid() const
{
  if (!CVyCustBlockParameter::IsValid())
    return false;
  const CVyCustBlockLookupParameterImpl& d = *LookupImpl();
  // The unmatched name joins the check because it has to differ from every state name. The
  // comparison ignores case, so Small and SMALL clash.
  std::vector<OdString> names = d.m_states;
  names.push_back(d.m_unmatchedName);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i].isEmpty())
      return false;
    for (std::size_t j = i + 1; j < names.size(); ++j)
      if (names[i].iCompare(names[j]) == 0)
        return false;
  }
  // A single empty cell makes the whole table invalid, and through IsGripVisible hides its grip.
  for (const auto& cells : d.m_cells)
    for (const OdResBufPtr& cell : cells)
      if (cell.isNull())
        return false;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Evaluation

bool CVyCustBlockLookupParameter::NeedEvaluate() const { return LookupImpl()->m_pending; }

bool CVyCustBlockLookupParameter::Evaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockParameter::Evaluate(context))
    return false;
  // Once the block has been redefined, the point positions are reset.
  if (context && context->IsAfterBlockRedefine())
    ParameterImpl()->ResetPointPositions();
  return true;
}

bool CVyCustBlockLookupParameter::EndEvaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockParameter::EndEvaluate(context))
    return false;
  // The pick lasts for one evaluation; kept longer, it would make NeedEvaluate stay true and the
  // row be applied again.
  LookupImpl()->m_pending = false;
  LookupImpl()->m_pendingState = 0;
  return true;
}

bool CVyCustBlockLookupParameter::Reset(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockParameter::Reset(context))
    return false;
  LookupImpl()->m_pending = false;
  LookupImpl()->m_pendingState = 0;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Filing

OdResult CVyCustBlockLookupParameter::dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph)
{
  // Everything after the base fields is read into locals and stored only at the end, so a bad
  // count leaves the present table whole. The order of the reads must match dwgOutFields.
  const OdResult res = CVyCustBlockParameter::dwgInFields(filer, graph);
  if (res != eOk)
    return res;
  CVyCustBlockLookupParameterImpl& d = *LookupImpl();
  OdInt32 columnCount = 0;
  // The 8 fits the two 32-bit integers read for each column.
  if (!vyReadCount(filer, 8, columnCount))
    return eDwgObjectImproperlyRead;
  std::vector<CVyCustBlockLookupParameterImpl::Column> columns(static_cast<std::size_t>(columnCount));
  for (auto& column : columns) {
    // The element's connection lists came with the base fields.
    column.parameter.Set(nullptr, filer->rdInt32());
    column.valueIndex = static_cast<OdUInt32>(filer->rdInt32());
  }
  OdInt32 stateCount = 0;
  if (!vyReadCount(filer, 1, stateCount))
    return eDwgObjectImproperlyRead;
  std::vector<OdString> states;
  for (OdInt32 s = 0; s < stateCount; ++s)
    states.push_back(filer->rdString());
  const OdString unmatched = filer->rdString();
  // Every cell holds at least its type.
  if (static_cast<OdUInt64>(columnCount) * static_cast<OdUInt64>(stateCount) * 4 > vyBytesLeft(filer))
    return eDwgObjectImproperlyRead;
  // Allocated only after the size check above, which multiplies in 64 bits so that large counts
  // cannot wrap: 100000 columns by 100000 states would need 40 billion bytes.
  std::vector<std::vector<OdResBufPtr>> cells(columns.size(), std::vector<OdResBufPtr>(states.size()));
  for (auto& column : cells) {
    for (OdResBufPtr& cell : column) {
      const OdInt32 type = filer->rdInt32();
      OdResBufPtr rb = OdResBuf::newRb(type);
      switch (type) {
      case 280:
        rb->setInt8(filer->rdInt8());
        break;
      case 290:
        rb->setBool(filer->rdBool());
        break;
      case 5001:
      case 5004:
        rb->setDouble(filer->rdDouble());
        break;
      case 5003:
        rb->setInt16(filer->rdInt16());
        break;
      case 5005:
        rb->setString(filer->rdString());
        break;
      case 5009:
        rb->setVector3d(filer->rdVector3d());
        break;
      case 5010:
        rb->setInt32(filer->rdInt32());
        break;
      default:
        // A null cell is written as type 0 with no data and comes back as null here; so does any
        // type not listed.
        rb = OdResBufPtr();
        break;
      }
      cell = rb;
    }
  }
  // Where the version has no flag, nothing is read and the table can be edited.
  d.m_readOnly = filesReadOnly(graph) ? filer->rdBool() : false;
  d.m_columns = columns;
  d.m_states = states;
  d.m_unmatchedName = unmatched;
  d.m_cells = cells;
  d.m_pending = false;
  d.m_pendingState = 0;
  return eOk;
}

void CVyCustBlockLookupParameter::dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockParameter::dwgOutFields(filer, graph);
  const CVyCustBlockLookupParameterImpl& d = *LookupImpl();
  filer->wrInt32(static_cast<OdInt32>(d.m_columns.size()));
  for (const auto& column : d.m_columns) {
    filer->wrInt32(column.parameter.Get());
    filer->wrInt32(static_cast<OdInt32>(column.valueIndex));
  }
  filer->wrInt32(static_cast<OdInt32>(d.m_states.size()));
  for (const OdString& name : d.m_states)
    filer->wrString(name);
  filer->wrString(d.m_unmatchedName);
  // Cells go column by column, each column through all its states, as dwgInFields expects them.
  for (const auto& column : d.m_cells) {
    for (const OdResBufPtr& cell : column) {
      // Type 0 marks an empty cell, and no value follows it.
      const OdInt32 type = cell.isNull() ? 0 : cell->restype();
      filer->wrInt32(type);
      switch (type) {
      case 280:
        filer->wrInt8(cell->getInt8());
        break;
      case 290:
        filer->wrBool(cell->getBool());
        break;
      case 5001:
      case 5004:
        filer->wrDouble(cell->getDouble());
        break;
      case 5003:
        filer->wrInt16(cell->getInt16());
        break;
      case 5005:
        filer->wrString(cell->getString());
        break;
      case 5009:
        filer->wrVector3d(cell->getVector3d());
        break;
      case 5010:
        filer->wrInt32(cell->getInt32());
        break;
      default:
        break;
      }
    }
  }
  // Must use the same test as the reader; a flag written but not read would shift whatever is
  // filed next.
  if (filesReadOnly(graph))
    filer->wrBool(d.m_readOnly);
}

OdResult CVyCustBlockLookupParameter::dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph)
{
  return CVyCustBlockParameter::dxfInFields(filer, graph);
}

void CVyCustBlockLookupParameter::dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockParameter::dxfOutFields(filer, graph);
}
