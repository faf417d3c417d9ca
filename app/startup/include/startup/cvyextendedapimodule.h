#pragma once

// The holder of the extended API module that SDK start hands to the hub. This program ships no
// such module: loading changes nothing and the module's API is null.
class CVyExtendedApiModule
{
public:
  CVyExtendedApiModule() = default;
  virtual ~CVyExtendedApiModule() = default;

  bool Load(const char*) { return true; }
  void Initialize() {}
  void Uninitialize() {}
  void Unload()
  {
    if (m_handle)
      m_loaded = false;
  }
  bool IsInitialized() const { return (m_flags & 1u) != 0; }
  void SetIsInitialized(bool initialized) { m_flags = initialized ? (m_flags | 1u) : (m_flags & ~1u); }
  bool IsLoaded() const { return m_loaded; }
  void* GetVyExtendedApi() const { return nullptr; }

private:
  void* m_handle = nullptr;
  unsigned m_flags = 0;
  bool m_loaded = false;
};
