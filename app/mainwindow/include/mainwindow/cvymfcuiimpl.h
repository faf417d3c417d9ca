#pragma once

// The host of add-in user interfaces built on MFC, which this platform cannot load: it hosts
// nothing and answers every request in the negative.
class CVyMFCUIImpl
{
public:
  virtual ~CVyMFCUIImpl();
  virtual bool Load();
  virtual void Unload();
  virtual bool IsInitialized() const;
  virtual void Initialize();
  virtual void Uninitialize();
  virtual bool SetResourceHandle(void* handle);
  virtual bool PreTranslateMessage(void** message);
  virtual bool OnIdle(int count);
  virtual bool IsIdleMessage(void** message);
  // The loaded plug-in interface; always none.
  virtual void* GetVyMFCUI() const;

private:
  void* m_library = nullptr;
};
