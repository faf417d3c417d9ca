#pragma once

class CVyDbExtensionImpl;
class CVyGeExtensionImpl;
class CVyDbRootExtensionImpl;
class CVyRootExtensionImpl;

// Hands the drawing libraries the program's four extension objects while the SDK runs: made and
// registered as the hub starts the SDK, unregistered and deleted as its very last shutdown step.
class CVyDDExtensionImpl
{
public:
  static void OnDWGDirectInitialized();
  // Harmless when repeated: only clears the setters then.
  static void OnDWGDirectUninitialized();

  static CVyDbExtensionImpl* DbExtension() { return s_pDbExtension; }
  static CVyRootExtensionImpl* RootExtension() { return s_pRootExtension; }

private:
  static CVyDbExtensionImpl* s_pDbExtension;
  static CVyGeExtensionImpl* s_pGeExtension;
  static CVyDbRootExtensionImpl* s_pDbRootExtension;
  static CVyRootExtensionImpl* s_pRootExtension;
};
