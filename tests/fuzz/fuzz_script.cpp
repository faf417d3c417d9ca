// The script file reader on any bytes (with or without a byte-order mark): it gives a chain of
// lines or refuses, never crashes or trips a sanitizer. Its lines are then taken as tokens, one at
// a time and as a chain, as the command processor takes them: an open LISP expression joins the
// lines after it within its bounds.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

#include "ResBuf.h"
#include "cvyexpressionparser.h"
#include "cvyscriptlines.h"
#include "services/cvyscriptengineimpl.h"

namespace
{
class TokenParser : public CVyExpressionParser
{
public:
  TokenParser() : CVyExpressionParser(nullptr, OdResBufPtr()) {}
  void ProcessToken(const OdResBufPtr&, OdResBufPtr&) override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("fuzz.scr"));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  OdResBufPtr chain;
  LoadScript(CVyString(path), chain);
  for (const bool asChain : {false, true}) {
    std::unique_ptr<CVyScriptLines> lines = ReadScript(CVyString(path));
    if (!lines)
      break;
    TokenParser parser;
    parser.SetScriptLines(std::move(lines));
    if (asChain)
      parser.GetBuffer();
    for (OdResBufPtr token; parser.GetToken(token);) {
    }
  }
  return 0;
}
