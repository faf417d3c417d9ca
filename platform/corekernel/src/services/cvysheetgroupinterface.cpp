#include "cvysheetgroupinterface.h"

#include <atomic>

#include <QString>

#include "DbField.h"
#include "OdVariant.h"
#include "RxObjectImpl.h"
#include "cvydocument.h"

namespace
{
std::atomic<CVySheetGroupInterface*> g_instance{nullptr};
CVySheetGroupInterface::StartupSwitches g_switches;

// The text between the quotes of name("...") at the start of the rest; empty when it is not there.
bool takeCall(std::wstring& rest, const wchar_t* name, std::wstring& argument)
{
  const std::wstring head = std::wstring(name) + L"(\"";
  if (rest.compare(0, head.size(), head) != 0)
    return false;
  const std::size_t end = rest.find(L"\")", head.size());
  if (end == std::wstring::npos)
    return false;
  argument = rest.substr(head.size(), end - head.size());
  rest.erase(0, end + 2);
  if (!rest.empty() && rest[0] == L'.')
    rest.erase(0, 1);
  return true;
}
} // namespace

// The sheet set field codes ("%<\AcSm Sheet.Number>%",
// "%<\AcSm Database("f").SheetSet("h").Component("c").Title \href ...>%") answered by the
// published sheet set service. Without a service, or when it finds nothing, the field keeps its
// text.
class CVySheetSetFieldEvaluator : public OdFdFieldEvaluator
{
public:
  OdString evaluatorId() const override { return OdString(L"AcSm"); }
  void evaluate(const OdString& arguments, const OdDbField* pField, OdDbDatabase* pDb,
                OdFdFieldResult& result) const override
  {
    CVySheetGroupInterface* service = GetVySheetSetInterface();
    if (!service || !pField) {
      result.setEvaluationStatus(OdDbField::kEvaluatorNotFound);
      return;
    }
    std::wstring rest(arguments.c_str());
    rest.erase(0, rest.find_first_not_of(L" \t"));
    rest = rest.substr(0, rest.find_first_of(L" \t")); // a link after the path is not read
    std::wstring file, sheetSet, component;
    OdString objectType;
    if (takeCall(rest, L"Database", file) && takeCall(rest, L"SheetSet", sheetSet)) {
      objectType =
        takeCall(rest, L"Component", component) ? OdString(L"Component") : OdString(L"TmpCSheetSet");
      // The field is open for its evaluation; the code's path becomes its data.
      auto* field = const_cast<OdDbField*>(pField);
      if (field->getData(OdString(L"SheetSetFile")).isEmpty())
        field->setData(OdString(L"SheetSetFile"), OdString(file));
      field->setData(OdString(L"SheetSetId"), OdString(sheetSet));
      if (!component.empty())
        field->setData(OdString(L"SheetSetCompId"), OdString(component));
    } else {
      const std::size_t dot = rest.find(L'.');
      if (dot == std::wstring::npos) {
        result.setEvaluationStatus(OdDbField::kSyntaxError);
        return;
      }
      objectType = OdString(rest.substr(0, dot));
      rest.erase(0, dot + 1);
    }
    OdVariant value;
    const int answer =
      service->evaluate(const_cast<OdDbField*>(pField), 0, pDb, &result, objectType, OdString(rest), value);
    if (answer != 0)
      return;
    switch (value.varType()) {
    case OdVariant::kDouble:
      result.setFieldValue(OdString(QString::number(value.getDouble()).toStdWString()));
      break;
    case OdVariant::kBool:
    case OdVariant::kInt8:
    case OdVariant::kInt16:
    case OdVariant::kInt32:
    case OdVariant::kInt64:
      result.setFieldValue(OdString(QString::number(value.getInt32()).toStdWString()));
      break;
    default:
      result.setFieldValue(value.getString());
    }
    result.setEvaluationStatus(OdDbField::kSuccess);
  }
};

namespace
{
OdStaticRxObject<CVySheetSetFieldEvaluator>& evaluator()
{
  static OdStaticRxObject<CVySheetSetFieldEvaluator> s_evaluator;
  return s_evaluator;
}
} // namespace

CVySheetGroupInterfaceReactor::~CVySheetGroupInterfaceReactor() = default;

void CVySheetGroupInterface::SetSheetGroupStartupSwitches(const StartupSwitches& switches)
{
  g_switches = switches;
}

CVySheetGroupInterface::StartupSwitches CVySheetGroupInterface::GetSheetGroupStartupSwitches()
{
  return g_switches;
}

CVySheetGroupInterface* GetVySheetSetInterface() { return g_instance.load(); }

CVySheetGroupInterface::CVySheetGroupInterface()
{
  g_instance.store(this);
  // Sheet set fields are evaluated while a service is published.
  OdFdFieldEngine::instance().registerEvaluator(&evaluator());
}

CVySheetGroupInterface::~CVySheetGroupInterface()
{
  // Only the published instance withdraws itself.
  CVySheetGroupInterface* self = this;
  if (g_instance.compare_exchange_strong(self, nullptr))
    OdFdFieldEngine::instance().unregisterEvaluator(OdString(L"AcSm"));
}

CVySheetGroupDocumentEvent::CVySheetGroupDocumentEvent(CVyDocument* document)
  : QEvent(QEvent::Type(kType)), m_document(document)
{}

CVySheetGroupDocumentEvent::~CVySheetGroupDocumentEvent() = default;

CVyDocument* CVySheetGroupDocumentEvent::document() const { return m_document.get(); }
