#pragma once

#include <QWidget>

#include "cvystring.h"
#include "corekernel_export.h"

class CVyDocument;
class OdDbDatabase;
class OdGePoint3d;
class OdString;

// The main window's status bar as the kernel, the drawing library's progress meter and outside
// modules see it. Implemented by the main window's status bar.
class COREKERNEL_EXPORT CVyStatusBar
{
public:
  enum SubElementId
  {
    kCoordinates = 1,
  };

  virtual ~CVyStatusBar();

  virtual void StartProgressor(const CVyString& text) = 0;
  virtual void StopProgressor() = 0;
  // A percentage from 0 to 100.
  virtual void MeterProgress(double percent) = 0;
  // true: the message label, false: the coordinate label.
  virtual CVyString GetText(bool message) const = 0;
  virtual void SetText(const CVyString& text, bool message) = 0;
  // Shows a point; relative asks for a display measured from base (when not null).
  virtual void RefreshCoords(const OdGePoint3d& point, bool relative, const OdGePoint3d* base) = 0;
  virtual QWidget* GetVyWidget() = 0;
  virtual WId GetWindowHandle() const = 0;
  // The coordinate label for kCoordinates, null for any other element.
  virtual QWidget* GetSubControl(SubElementId id) const = 0;

  // The drafting toggles follow their variables: object snap, ortho, polar tracking, object
  // tracking and dynamic input. A status bar without such buttons ignores them.
  virtual void OnOSNAPChanged(bool on) {}
  virtual void OnORTHOChanged(bool on) {}
  virtual void OnPOLARChanged(bool on) {}
  virtual void OnENTTRACKChanged(bool on) {}
  virtual void OnDYNChanged(bool on) {}
  // Every variable change, for the panes that show a variable.
  virtual void sysVarChanged(OdDbDatabase* db, const OdString& name) {}
  // Refreshes the buttons from the document when it is the active one.
  virtual void UpdateButtons(CVyDocument* document) {}
};
