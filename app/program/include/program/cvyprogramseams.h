#pragma once

#include <vector>

#include <QStringList>

class CVyProgramSystemServicesHost;

// Every seam the running program must fill: a lower area's interface, the program's
// implementation and where main installs it. A new seam gets its row in the same change
// (app/program/cvyprogramseams.cpp, and the table in docs/architecture.md).
enum class CVyProgramSeamPhase
{
  // Checked once the main window is up, before the event loop.
  Running,
  // Checked after the SDK shutdown.
  ShutDown
};

struct CVyProgramSeam
{
  const char* name;
  const char* implementation;
  const char* installedBy;
  CVyProgramSeamPhase phase;
  // Whether the seam now holds the program's implementation (not the default).
  bool (*filled)();
};

const std::vector<CVyProgramSeam>& VyProgramSeams();

// Writes one log line per seam of the phase, for the program's hub host: "Seam NAME: IMPLEMENTATION" when it is filled,
// "Seam NAME: no host installed" when not; answers the names of the unfilled ones.
QStringList VyReportProgramSeams(CVyProgramSeamPhase phase, CVyProgramSystemServicesHost& host);
