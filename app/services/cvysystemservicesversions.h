#pragma once

#include "cvystring.h"

// The services hub's answers about the program itself: the build's version, the version of the
// installed default files, the open dialog's first extension, the solid modeller in use, and two
// version texts that outside modules may set. The hub derives from it; the static members work
// without a hub (start-up asks before the hub exists).
class CVySystemServicesVersions
{
public:
  // The build's version text: year.minor.patch.build, a blank and the branch label in
  // parentheses ("2021.2.1.3523 (rHEAD)").
  static CVyString GetBuildVersion();

  // The four numbers of a build version text, the year cut to its last two digits; four zeros
  // when the text has not four dot-separated numbers. Null pointers are skipped. Always true.
  static bool GetVersionImpl(int* major, int* minor, int* patch, int* build,
                             const CVyString& buildVersion = GetBuildVersion());
  // The numbers as "major.minor.patch.build" ("21.2.1.3523").
  static CVyString GetVersionImpl(const CVyString& buildVersion = GetBuildVersion());

  // "Product/version" of "../Default Files/version.xml" beside the program; empty when the file
  // or the key is missing.
  static CVyString GetAppDataVersion();

  // The open dialog's first extension, with its dot, for a value of OPENFILTERINDEX.
  static CVyString GetOpenDefaultExtension(int openFilterIndex);

  // 0 no modeller, 1 the SDK's own modeller, 2 the Spatial modeller, 3 another one.
  static int GetModelerManufacture();

  void SetOEMVersion(const CVyString& version) { m_strOEMVersion = version; }
  CVyString GetOEMVersion() const { return m_strOEMVersion; }
  void SetFrxVersion(const CVyString& version) { m_strFrxVersion = version; }
  CVyString GetFrxVersion() const { return m_strFrxVersion; }

protected:
  CVyString m_strOEMVersion;
  CVyString m_strFrxVersion;
};
