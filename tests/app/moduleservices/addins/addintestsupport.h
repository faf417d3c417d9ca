#pragma once

// Doubles for the add-in tests: a hub with open documents and a current profile whose support
// path the test sets, a LISP kernel that records the files it was asked to load, and documents
// with the program's command-context interface.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "RxObjectImpl.h"
#include "commands/cvycommandprocessorhost.h"
#include "cvyaccessors.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "moduleservices/cvyappfileresolution.h"
#include "moduleservices/cvyappinfoimpl.h"
#include "services/cvysystemfilesimpl.h"
#include "support/documents/drawingtestsupport.h"
#include "support/fakesystemservices.h"

namespace noru::test::moduleservices
{
using Document = OdStaticRxObject<documents::FakeDocument>;

class Iterator : public CVyDocumentIterator
{
public:
  explicit Iterator(std::vector<CVyDocument*> documents) : m_documents(std::move(documents)) {}
  bool Done() const override { return m_index >= m_documents.size(); }
  void Step() override { ++m_index; }
  CVyDocument* Document() override { return Done() ? nullptr : m_documents[m_index]; }
  bool Seek(CVyDocument*) override { return false; }
  void Start() override { m_index = 0; }

private:
  std::vector<CVyDocument*> m_documents;
  size_t m_index = 0;
};

class Documents : public documents::FakeDocumentManager
{
public:
  CVyDocumentIteratorPtr NewIterator() override
  {
    return OdRxObjectImpl<Iterator>::createObject(documents);
  }
};

class Profile : public CVyProfile
{
public:
  CVyString GetName() const override { return L"Test"; }
  CVySettings* GetSettings() override { return nullptr; }
  CVySystemFiles* GetSystemFiles() override { return &files; }
  CVySystemFilesImpl files;
};

class Profiles : public CVyProfileManager
{
public:
  CVyProfile* ProfileGetCurrent() override { return &profile; }
  CVyProfile* ProfileGetFixed() override { return &profile; }
  void addReactor(CVyProfileManagerReactor*) override {}
  void removeReactor(CVyProfileManagerReactor*) override {}
  CVyString GetUserVersion() override { return L"1"; }
  Profile profile;
};

class Hub : public FakeSystemServices
{
public:
  Documents manager;
  Profiles profiles;
  CVyDocumentManager* GetVyDocumentManager() override { return &manager; }
  CVyProfileManager* GetVyProfileManager() override { return &profiles; }
  // The hub's search as far as the add-ins use it: the support folders, in order.
  CVyString FindFile(const CVyString& name, bool, OdDbDatabase*, int) override
  {
    findCalls.push_back(name);
    for (const CVyString& support : VyAddInSupportFolders()) {
      const QFileInfo info(QDir(support.toQString()).filePath(name.toQString()));
      if (info.isFile())
        return CVyString(info.absoluteFilePath());
    }
    return CVyString();
  }
};

// The documents' LISP kernels: every expression run, in order, with the document it ran in.
class LispHost : public CVyCommandProcessorHost
{
public:
  std::vector<std::pair<std::string, CVyDocument*>> runs;
  std::vector<CVyDocument*> withoutLisp;
  // The answer's type code per run (by run number), 5100 when not given.
  std::map<size_t, int> codes;

  bool HasLISPKernel(CVyDocument* document) override
  {
    return std::find(withoutLisp.begin(), withoutLisp.end(), document) == withoutLisp.end();
  }
  bool ExecuteLISP(CVyDocument* document, const CVyString& expression, OdResBufPtr& result, bool) override
  {
    const auto it = codes.find(runs.size());
    result = OdResBuf::newRb(it == codes.end() ? 5100 : it->second);
    runs.emplace_back(expression.ansi_str(), document);
    return true;
  }
};

// What ACTIVE_DOCUMENT() answers in the tests.
inline CVyDocument*& activeDocument()
{
  static CVyDocument* document = nullptr;
  return document;
}
inline CVyDocument* provideActiveDocument() { return activeDocument(); }

// The hub installed, the LISP host installed, the queue and counter of the records as a fresh
// process has them.
class AddInTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_dir.isValid());
    SetVySystemServices(&hub);
    activeDocument() = nullptr;
    SetActiveDocumentProvider(&provideActiveDocument);
    CVyAppInfoImpl::DropQueuedLispLoads(nullptr);
  }
  void TearDown() override
  {
    for (Document* document : {&first, &second})
      CVyAppInfoImpl::DropQueuedLispLoads(document);
    SetActiveDocumentProvider(nullptr);
    SetVySystemServices(nullptr);
  }

  // A file under the test's folder, with its folders made.
  QString makeFile(const QString& relative, const QByteArray& content = QByteArray())
  {
    const QString path = m_dir.filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
  }
  QString folder(const QString& relative = QString()) const
  {
    return relative.isEmpty() ? m_dir.path() : m_dir.filePath(relative);
  }
  void setSupportPath(const QStringList& folders)
  {
    CVySystemFilesImpl::PathList paths;
    for (const QString& f : folders)
      paths.emplace_back(f);
    hub.profiles.profile.files.SetSupportPath(paths);
  }

  QTemporaryDir m_dir;
  Hub hub;
  LispHost lisp;
  CVyCommandProcessorHostScope lispScope{&lisp};
  Document first;
  Document second;
};
} // namespace noru::test::moduleservices
