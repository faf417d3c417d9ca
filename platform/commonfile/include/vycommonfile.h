#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QString>

#include "cvystring.h"
#include "cvyaccessors.h"
#include "cvysystemservices.h"

// The file-provider kit: items of the user's file storage (a local path, a stored file, one of
// its saved versions), their versions and local copies. This stand-in offers local files only.
namespace VyCommonFile
{
class IItem;
using IItemPtr = std::shared_ptr<IItem>;

// Answers of an item's requests; each slot does nothing unless overridden.
class IItemReactor
{
public:
  virtual ~IItemReactor() = default;
  virtual void OnVersions(const IItemPtr&) {}
  virtual void OnAccessName(const IItemPtr&) {}
};

class IItem
{
public:
  // Kinds: 0 a plain local path, 3 a stored file, 5 a saved version of a stored file.
  enum Type : int
  {
    kLocalPath = 0,
    kStoredFile = 3,
    kVersion = 5
  };

  virtual ~IItem() = default;
  // Items with equal ids stand for the same stored file.
  virtual CVyString GetId() const = 0;
  virtual int GetType() const = 0;
  // What the user is shown: a path or a name.
  virtual CVyString GetFullName() const = 0;
  // The local file through which the item can be read; empty while there is no local copy.
  virtual CVyString GetAccessName() const = 0;
  virtual bool IsLocalFile() const = 0;
  // The item's label in a version list.
  virtual CVyString GetLabel() const = 0;
  virtual std::vector<IItemPtr> GetVersions() const = 0;
  // The answer comes later through the reactor's OnVersions.
  virtual void RequestVersions(IItemReactor* reactor, bool refresh) = 0;
  // Asks for a local copy; true when the copy is being fetched (the reactor is told when done).
  virtual bool RequestAccessName(IItemReactor* reactor, bool refresh) = 0;
  virtual bool IsSame(const IItem& other) const
  {
    return GetType() == other.GetType() && GetId().compare(other.GetId()) == 0;
  }
  bool operator==(const IItem& other) const { return IsSame(other); }

  static IItemPtr CreateItem(const CVyString& path, int type);
};

namespace Detail
{
class LocalItem : public IItem
{
public:
  explicit LocalItem(const CVyString& path) : m_path(path) {}
  // A path names the same file however it is spelled.
  CVyString GetId() const override
  {
    const QString path = m_path.toQString();
    return path.isEmpty() ? CVyString() : CVyString(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
  }
  int GetType() const override { return kLocalPath; }
  CVyString GetFullName() const override { return m_path; }
  CVyString GetAccessName() const override { return m_path; }
  bool IsLocalFile() const override { return true; }
  CVyString GetLabel() const override { return CVyString(QFileInfo(m_path.toQString()).fileName()); }
  std::vector<IItemPtr> GetVersions() const override { return {}; }
  // A local file has no stored versions: nothing is answered.
  void RequestVersions(IItemReactor*, bool) override {}
  bool RequestAccessName(IItemReactor*, bool) override { return false; }

private:
  CVyString m_path;
};
} // namespace Detail

inline IItemPtr IItem::CreateItem(const CVyString& path, int)
{
  return std::make_shared<Detail::LocalItem>(path);
}

// An item reactor whose Wait returns once the local copy asked for is there, or at the timeout.
class IWaitItemReactor : public IItemReactor
{
public:
  // started: what RequestAccessName answered; false returns at once. Gives up at the timeout or
  // as soon as aborted (may be empty) answers true. True when the copy is there.
  virtual bool Wait(bool started, int timeoutMs, const std::function<bool()>& aborted = {}) = 0;
  static std::unique_ptr<IWaitItemReactor> Create();
};

namespace Detail
{
class WaitReactor : public IWaitItemReactor
{
public:
  // Local items never fetch anything, so there is never anything to wait for.
  bool Wait(bool started, int, const std::function<bool()>&) override { return !started; }
};
} // namespace Detail

inline std::unique_ptr<IWaitItemReactor> IWaitItemReactor::Create()
{
  return std::make_unique<Detail::WaitReactor>();
}

// The storage that holds an item.
class IProvider
{
public:
  virtual ~IProvider() = default;
};

class IFactory
{
public:
  // Local paths belong to no provider.
  static IProvider* GetProvider(const IItemPtr&) { return nullptr; }
};

class IProviderReactor
{
public:
  explicit IProviderReactor(IProvider* provider) : m_provider(provider) {}
  virtual ~IProviderReactor() = default;
  virtual void OnStorageList() {}
  virtual void OnLocation() {}
  virtual void OnLocationList() {}
  virtual void OnUpload(const IItemPtr&) {}
  IProvider* Provider() const { return m_provider; }

private:
  IProvider* m_provider;
};

namespace UI
{
// The kit's file dialog. Run answers 5100 with an item chosen, -5002 when cancelled.
class IDialog
{
public:
  virtual ~IDialog() = default;
  virtual int Run(IItemPtr& chosen, const IItemPtr& start) = 0;
};

namespace Detail
{
// Picks a local drawing through the program's file dialog.
class LocalDialog : public IDialog
{
public:
  int Run(IItemPtr& chosen, const IItemPtr&) override
  {
    CVySystemServices* services = GetVySystemServices();
    if (!services)
      return -5002;
    CVyString path;
    CVyString folder;
    services->GetInitialDirPath(CVySystemServices::InitialDir(0), folder, nullptr);
    CVyUserIOFileNameTypes::_FileNameRetVal retVal{};
    const int status =
      services->FileDialog(&retVal, &path, 0, CVyUserIOFileNameTypes::kFileNameOpen,
                           CVyString(L"Select File"), CVyString(), CVyString(L"Drawings (*.dxf)&*.dxf&&"),
                           folder, nullptr, nullptr, CVyUserIOFileNameTypes::kFileNameNoFlags, nullptr);
    if (status != 5100 || path.isEmpty())
      return -5002;
    chosen = IItem::CreateItem(path, IItem::kLocalPath);
    return 5100;
  }
};
} // namespace Detail

class IDialogFactory
{
public:
  static std::unique_ptr<IDialog> Create() { return std::make_unique<Detail::LocalDialog>(); }
};
} // namespace UI
} // namespace VyCommonFile
