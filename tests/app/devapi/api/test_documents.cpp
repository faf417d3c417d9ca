// Documents through the developer API: save-as by suffix to a new file, the refusals of
// read-only drawings and of missing folders, the list of open documents, and the requests
// that only report failure.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "RxSysRegistry.h"
#include "apitestsupport.h"
#include "cvyeditor.h"
#include "cvyfiledata.h"

using namespace noru::test::devapi;

namespace
{
// Saves, closes and lists documents through the API while the program's own editor stands in the
// system registry. SetUp registers the two editor classes before it creates the editor; TearDown
// puts the former registry entry back, lets the editor go and then unregisters the classes in
// reverse order. The drawing is given the name first.dxf in a temporary folder, but SetUp does not
// write that file, so a test can tell from its existence whether a save took place.
class DocumentsTest : public ApiTest
{
protected:
  void SetUp() override
  {
    ApiTest::SetUp();
    CVyEditorReactor::rxInit();
    CVyEditor::rxInit();
    // Null when nothing was registered under this key; TearDown goes by that to remove the entry
    // or to put the former one back.
    m_sdkEditor = odrxSysRegistry()->getAt(ODED_EDITOR_OBJECT);
    editor = CVyEditor::createObject();
    odrxSysRegistry()->putAt(ODED_EDITOR_OBJECT, editor.get());
    // A fatal failure here skips the test body, but TearDown still runs, so the editor is already
    // in place by then.
    ASSERT_TRUE(folder.isValid());
    CVyFileDataPtr data = CVyFileData::Create(CVyString(folder.filePath(QStringLiteral("first.dxf"))));
    data->SetFileType(CVyFileData::kDXF);
    drawing->SetFileData(*data);
  }
  void TearDown() override
  {
    editor->Clear();
    if (m_sdkEditor.isNull())
      odrxSysRegistry()->remove(ODED_EDITOR_OBJECT);
    else
      odrxSysRegistry()->putAt(ODED_EDITOR_OBJECT, m_sdkEditor.get());
    // The last hold on the editor goes before its class is unregistered, so no instance outlives
    // the class.
    editor.release();
    CVyEditor::rxUninit();
    CVyEditorReactor::rxUninit();
    ApiTest::TearDown();
  }
  QTemporaryDir folder;
  OdSmartPtr<CVyEditor> editor;

private:
  OdRxObjectPtr m_sdkEditor;
};

TEST_F(DocumentsTest, SaveAsWritesANewFileOfTheSuffixsType)
{
  // The suffix is in capitals to show that the file type is chosen without regard to letter case.
  const QString target = folder.filePath(QStringLiteral("copy.DXF"));
  // Marks the drawing as changed, so that the zero read after the save shows the save cleared the
  // mark.
  drawing->setDBMOD(1);
  ASSERT_EQ(QPX_OK, api.qpx_kvdsaveasW(target.toStdWString().c_str()));
  EXPECT_TRUE(QFileInfo(target).isFile()) << "a new path whose folder exists is accepted";
  QFile file(target);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("SECTION")) << "written as a DXF file";
  EXPECT_EQ(0, drawing->getDBMOD());

  struct
  {
    const char* what;
    QString path;
  } refused[] = {
    {"a folder that does not exist", folder.filePath(QStringLiteral("none/x.dxf"))},
    {"a folder itself", folder.path()},
    {"no name", QString()},
  };
  for (const auto& r : refused)
    EXPECT_EQ(QPX_ERROR, api.qpx_kvdsaveasW(r.path.toStdWString().c_str())) << r.what;
  // A refused save must not create the missing folder on its way.
  EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("none"))));
}

TEST_F(DocumentsTest, ReadOnlyDrawingsAreNeverSaved)
{
  drawing->GetFileData()->SetReadOnly(true);
  const QString target = folder.filePath(QStringLiteral("other.dxf"));
  EXPECT_EQ(QPX_ERROR, api.qpx_kvdsaveasW(target.toStdWString().c_str()));
  EXPECT_EQ(QPX_ERROR, api.qpx_kvdsave());
  EXPECT_EQ(QPX_ERROR, api.qpx_kvdclose(1)) << "closing after a refused save closes nothing";
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("first.dxf"))));
}

TEST_F(DocumentsTest, ASaveWritesTheDrawingsOwnFile)
{
  ASSERT_EQ(QPX_OK, api.qpx_kvdsave());
  EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("first.dxf"))).isFile());
  // A drawing never saved goes through save-as under its own name.
  const QString fresh = folder.filePath(QStringLiteral("fresh.dxf"));
  // Create alone sets no type, so GetFileType answers -1 below; SetUp had set kDXF for first.dxf.
  CVyFileDataPtr data = CVyFileData::Create(CVyString(fresh));
  drawing->SetFileData(*data);
  ASSERT_EQ(-1, drawing->GetFileData()->GetFileType());
  ASSERT_EQ(QPX_OK, api.qpx_kvdsave());
  EXPECT_TRUE(QFileInfo(fresh).isFile());
}

TEST_F(DocumentsTest, OpenDocumentsAreListedByNumberAndName)
{
  const std::wstring name = folder.filePath(QStringLiteral("first.dxf")).toStdWString();
  qpx_resbufW* list = nullptr;
  ASSERT_EQ(QPX_OK, api.qpx_getactivedocumentW(&list));
  // Each document takes two nodes, its number and then its name, so one open document gives a list
  // of two, numbered from 0.
  ASSERT_EQ(2, lengthOf(list));
  EXPECT_EQ(QPX_T_SHORT, list->type);
  EXPECT_EQ(0, list->value.shortValue);
  EXPECT_EQ(QPX_T_STRING, list->next->type);
  EXPECT_EQ(name, list->next->value.string);
  api.qpx_relrbW(list);
  list = nullptr;
  ASSERT_EQ(QPX_OK, api.qpx_kvdnamesW(&list));
  ASSERT_EQ(2, lengthOf(list));
  EXPECT_EQ(name, list->next->value.string);
  api.qpx_relrbW(list);
  qpx_resbufA* narrow = nullptr;
  ASSERT_EQ(QPX_OK, api.qpx_kvdnamesA(&narrow));
  ASSERT_EQ(2, lengthOf(narrow));
  // The narrow name is in the encoding the system uses for file names, so the expected text is
  // made with encodeName.
  EXPECT_EQ(QFile::encodeName(QString::fromStdWString(name)).toStdString(), narrow->next->value.string);
  api.qpx_relrbA(narrow);
  qpx_resbufA* active = nullptr;
  ASSERT_EQ(QPX_OK, api.qpx_getactivedocumentA(&active));
  EXPECT_EQ(2, lengthOf(active));
  api.qpx_relrbA(active);

  // A drawing without a document's drawing ends the list with an error.
  document.database = nullptr;
  // A pointer that is not null goes in, so the null afterwards shows that the failing call itself
  // resets the output.
  list = reinterpret_cast<qpx_resbufW*>(1);
  EXPECT_EQ(QPX_ERROR, api.qpx_kvdnamesW(&list));
  EXPECT_EQ(nullptr, list);
  narrow = reinterpret_cast<qpx_resbufA*>(1);
  EXPECT_EQ(QPX_OK, api.qpx_kvdnamesA(&narrow)) << "the narrow form answers an empty list";
  EXPECT_EQ(nullptr, narrow);
  EXPECT_EQ(QPX_ERROR, api.qpx_getactivedocumentW(&list));
  // Gives the document its drawing back before the base TearDown runs.
  document.database = drawing.get();
}

TEST_F(DocumentsTest, UnfoundTemplatesAndUnsupportedRequestsReportFailure)
{
  // Earlier output is dropped, because the text is compared whole below.
  apiHub.written.clear();
  EXPECT_EQ(QPX_ERROR, api.qpx_kvdnewW(L"", L"no-such-template.dwt"));
  EXPECT_EQ(L"\nTemplate \"no-such-template.dwt\" cannot be loaded.", apiHub.written);
  EXPECT_EQ(QPX_ERROR, api.qpx_kvdopenW(L"/no/such/drawing.dxf", 0));
  EXPECT_EQ(QPX_ERROR, api.qpx_kvdclosevport());
  EXPECT_EQ(QPX_ERROR, api.qpx_kvdclose(0)) << "no main window to ask";
}
} // namespace
