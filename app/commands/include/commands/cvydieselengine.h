#pragma once

#include <functional>
#include <string>
#include <vector>

#include "OdTimeStamp.h"
#include "cvyexpressionparser.h"
#include "cvystring.h"

class CVyDatabase;
class CVyDocument;

// The DIESEL evaluator: "$(name,arg,...)" calls inside plain text, nested, each argument itself
// DIESEL. Problems never throw: they become an error text inside the result and stop the
// evaluation. Output of one evaluation is limited to 236 characters. Main thread only.
class OdDbDieselEngineEx
{
public:
  // The current moment, universal time; replaceable so that dates can be tested.
  using Clock = std::function<OdTimeStamp()>;
  static void SetClock(Clock clock);

  explicit OdDbDieselEngineEx(CVyDatabase* database = nullptr) : m_database(database) {}

  // 0 on success, non-zero when the evaluation ended early (-1: the input ended inside quotes).
  int diesel(const std::wstring& in, std::wstring& out);
  // The parenthesised call at in[pos] (just after "$("): the number of fields, or -1 when
  // malformed; end is the position after its ")".
  int macromode(const std::wstring& in, std::size_t pos, std::vector<std::wstring>& fields,
                std::size_t& end) const;
  // Runs a parsed call: 1 success, else the output holds an error text.
  int macrovalue(const std::vector<std::wstring>& fields, std::wstring& out);
  static std::wstring mledreal(double value);

  // The drawing given, else a default drawing that the host services make on first use and the
  // engine holds for its life (null without host services).
  CVyDatabase* GetVyDatabase();
  void SetVyDatabase(CVyDatabase* database) { m_database = database; }

private:
  using Args = std::vector<std::wstring>;
  int call(const std::wstring& name, const Args& args, std::wstring& out);
  bool text(const std::wstring& arg, std::wstring& value);
  bool real(const std::wstring& arg, double& value);
  bool integer(const std::wstring& arg, int& value);
  int arithmetic(wchar_t op, const Args& args, std::wstring& out);
  int compare(const std::wstring& op, const Args& args, std::wstring& out);
  int bitwise(wchar_t op, const Args& args, std::wstring& out);
  int edtime(const Args& args, std::wstring& out);
  int getvar(const Args& args, std::wstring& out);

  CVyDatabase* m_database;
  OdRxObjectPtr m_defaultDrawing;
};

// The DIESEL front end of a document: evaluates against the document's drawing and traces input
// and output on its command line when MENUECHO has bit 8 (unless quiet).
class CVyDIESELParser : public CVyExpressionParser
{
public:
  CVyDIESELParser(CVyDocument* document, bool quiet);
  ~CVyDIESELParser() override;
  virtual CVyString ParseString(const CVyString& text, const OdResBufPtr& unused = OdResBufPtr());
  void ProcessToken(const OdResBufPtr& token, OdResBufPtr& result) override;

private:
  bool m_quiet;
};
