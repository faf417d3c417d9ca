#pragma once

#include <cstddef>
#include <memory>

#include <QString>

#include "ResBuf.h"
#include "cvyscriptengine.h"
#include "cvystring.h"

class CVyDocument;
class CVyExpressionParser;
class CVyScriptLines;

// Reads a script file into a chain of typed-text items (1000), one per line with its line feed,
// ended by an end marker (RTNONE); comment lines (";" first) are left out and a file without
// entries gives an empty chain. A byte-order mark selects UTF-8, UTF-16 or UTF-32, else the
// system's encoding applies. False when the file cannot be opened, or (with the reason in problem)
// when a line is longer than kLongestScriptLine characters.
constexpr std::size_t kLongestScriptLine = 1 << 20;
bool LoadScript(const CVyString& path, OdResBufPtr& chain, QString* problem = nullptr);
// The same file read and checked as above, its lines left to be cut as they are run; null where
// LoadScript answers false.
std::unique_ptr<CVyScriptLines> ReadScript(const CVyString& path, QString* problem = nullptr);

// Runs script files by putting their lines in front of the command processor's execution queue.
class CVyScriptEngineImpl : public CVyScriptEngine
{
public:
  // Makes the command processor's parser over a chain when no execution queue exists yet.
  using QueueParserFactory = CVyExpressionParser* (*)(CVyDocument* document, const OdResBufPtr& chain);

  CVyScriptEngineImpl();
  ~CVyScriptEngineImpl() override;

  bool LoadScript(const CVyString& path) override;
  void PauseScript() override;
  void ResumeScript() override;
  void Restart() override;
  bool IsActive() const override;
  void SetActive(bool active) override;
  void Stop() override;
  CVyString GetLoadProblem() const override { return CVyString(m_loadProblem); }
  CVyString TakeRunProblem() override;
  void NoteRunProblem(const CVyString& problem) override;

  // The command processor installs its parser's factory; without one a script cannot start a
  // queue of its own and is refused.
  static void SetQueueParserFactory(QueueParserFactory factory);
  static bool HasQueueParserFactory();

private:
  CVyString m_scriptPath;
  bool m_bActive = false;
  QString m_loadProblem;
  QString m_runProblem;
};
