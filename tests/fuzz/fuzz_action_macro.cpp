// The action macro file reader on any bytes: a file reads into a macro or is refused (a file nested
// past the bound among them), and what it read plays and writes again without a crash, a hang or a
// sanitizer finding.
#include <QByteArray>
#include <QDomDocument>

#include <cstdint>

#include "StaticRxObject.h"
#include "actionrecorder/cvyactionmacroimpl.h"

namespace
{
void walk(const CVyActionRecordArray& records, int depth)
{
  for (const CVyActionRecordPtr& record : records) {
    if (record->IsExecutable())
      record->GetExecutableData();
    // A property's value bytes are read when it plays.
    if (auto* property = dynamic_cast<const CVyPropertyChanged*>(record.get())) {
      property->GetValue(nullptr).Save();
      property->GetTag(nullptr);
    }
    if (auto* command = dynamic_cast<const CVyUserCommand*>(record.get()); command && depth < 64)
      walk(command->GetNestedActions(), depth + 1);
  }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
  // Through the program's reader, with its nesting bound.
  OdStaticRxObject<CVyActionMacroImpl> macro;
  if (!macro.LoadBytes(bytes))
    return 0;
  walk(macro.GetActions(), 0);
  QDomDocument again;
  QDomElement root = again.createElement(QStringLiteral("macro"));
  again.appendChild(root);
  macro.SaveXML(root);
  again.toByteArray(4);
  return 0;
}
