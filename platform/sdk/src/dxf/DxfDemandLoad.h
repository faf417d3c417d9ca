#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "OdString.h"

class OdDbDatabase;

namespace oddxf
{
// The modules a drawing being read asks for, gathered from its CLASSES section (each entry's
// DXF name and application name) and from the names of its entities and objects, and loaded
// before the first of them is made: a known module by name through the dynamic linker, every
// application name through the application's add-in loader.
class DemandLoads
{
public:
  // A 0 group's name in the ENTITIES, BLOCKS or OBJECTS section.
  void typeName(std::string_view name);
  // A group of a CLASS entry: 1 its DXF name, 3 its application's name ("Name|description").
  void classGroup(int code, std::string_view value);

  // Loads what was asked for, on the main thread. A known module that cannot be loaded is
  // named once, with the reason, through the drawing's host services: its objects stay raw
  // and are kept. Nothing here throws.
  void load(OdDbDatabase* db) const;

  const std::vector<const wchar_t*>& modules() const { return m_modules; }
  const std::vector<std::string>& applications() const { return m_applications; }

private:
  void wantModuleOf(std::string_view dxfName);

  std::vector<const wchar_t*> m_modules;
  std::vector<std::string> m_applications;
};
} // namespace oddxf
