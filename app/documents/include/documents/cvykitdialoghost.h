#pragma once

#include <memory>

// Serves the shared UI kit's dialogs for as long as it lives: a running kit dialog sets DIASTAT
// of the active drawing, and the dialogs take their theme from the system services' ribbon
// theme. Installed once by the program; the host in place before comes back at its end.
class CVyKitDialogHostInstall
{
public:
  CVyKitDialogHostInstall();
  ~CVyKitDialogHostInstall();
  CVyKitDialogHostInstall(const CVyKitDialogHostInstall&) = delete;
  CVyKitDialogHostInstall& operator=(const CVyKitDialogHostInstall&) = delete;

private:
  struct Installed;
  std::unique_ptr<Installed> m_pInstalled;
};
