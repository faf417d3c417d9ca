/*
 * Gives the file search tests a hub whose support folder is a temporary directory of the test.
 * SetUp puts that directory into the profile and links profile, manager and host by address, so
 * the hub, built on the host, reaches the files through them. The hub is declared last and
 * therefore destroyed first, while all it refers to is still there.
 */
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include "StaticRxObject.h"
#include "cvyprofile.h"
#include "cvysystemservicesimpl.h"
#include "services/cvysystemfilesimpl.h"
#include "support/services/hubtestsupport.h"

namespace noru::test::services
{
// A profile whose system files the test fills.
class SearchProfile : public CVyProfile
{
public:
  CVyString GetName() const override { return CVyString(L"search"); }
  CVySettings* GetSettings() override { return nullptr; }
  CVySystemFiles* GetSystemFiles() override { return &files; }
  CVySystemFilesImpl files;
};

class SearchProfileManager : public ProfileManager
{
public:
  CVyProfile* ProfileGetCurrent() override { return profile; }
  CVyProfile* ProfileGetFixed() override { return profile; }
  CVyProfile* profile = nullptr;
};

// The hub with host services of its own and a command line that keeps what was written.
class SearchHub : public CVySystemServicesImpl
{
public:
  explicit SearchHub(CVySystemServicesHost* host) : CVySystemServicesImpl(host) {}
  // Clearing the flag makes the hub answer null, as one without host services does.
  OdDbHostAppServices* GetHostAppServices() override { return withHostServices ? &hostServices : nullptr; }
  void Write(const CVyString& text, CVyDocument*) override { written << text.toQString(); }

  OdStaticRxObject<HostServices> hostServices;
  bool withHostServices = true;
  QStringList written;
};

class FindFileTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // A failed assertion here keeps the test body from running without a folder.
    ASSERT_TRUE(support.isValid());
    profile.files.SetSupportPath({CVyString(support.path())});
    manager.profile = &profile;
    host.profileManager = &manager;
  }

  QString makeFile(const QString& name, const QByteArray& bytes = "x");

  QTemporaryDir support;
  SearchProfile profile;
  SearchProfileManager manager;
  RecordingHost host;
  SearchHub hub{&host};
};
} // namespace noru::test::services
