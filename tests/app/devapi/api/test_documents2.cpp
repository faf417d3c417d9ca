// Drawings exchanged in the active document through the developer API, the template a new
// document remembers, the preview picture of a drawing file, and the plot devices' papers.
#include <QFile>
#include <QTemporaryDir>

#include "DbPlotSettings.h"
#include "apitestsupport.h"
#include "cvyfiledata.h"
#include "cvyhostappservices.h"
#include "cvypreviewbitmap.h"

using namespace noru::test::devapi;

namespace
{
class DocumentExchangeTest : public ApiTest
{
protected:
  QTemporaryDir folder;
};

TEST_F(DocumentExchangeTest, ANewDrawingTakesTheActiveDocumentsPlace)
{
  // The mode is set on the drawing about to be replaced, so that its copy can be checked on the
  // new one.
  odDbSetPSTYLEMODE(*drawing, false);
  ASSERT_EQ(QPX_OK, api.qpx_kvdrnewW(L"/drawings/plan.dxf", L"no-such-template.dwt"))
    << "a template that is not found gives an empty drawing";
  ASSERT_FALSE(document.attached.isNull());
  CVyDatabase* made = document.GetVyDatabase();
  ASSERT_NE(made, drawing.get());
  EXPECT_EQ(CVyString(L"/drawings/plan.dxf"), made->GetFileData()->GetFileName());
  // The new drawing has a name but no file type yet, since it was never written.
  EXPECT_EQ(-1, made->GetFileData()->GetFileType());
  EXPECT_FALSE(made->getPSTYLEMODE()) << "the plot style mode comes from the drawing it replaces";
  EXPECT_EQ(drawing->getMEASUREMENT(), made->getMEASUREMENT());
  EXPECT_TRUE(apiHub.written.empty()) << "no message for the missing template";

  // Back to the fixture's drawing, so the second exchange does not start from the drawing made by
  // the first.
  document.database = drawing.get();
  ASSERT_EQ(QPX_OK, api.qpx_kvdrnewA(nullptr, ""));
  EXPECT_TRUE(
    document.GetVyDatabase()->GetFileData()->GetFileName().toQString().startsWith(QLatin1String("Drawing")))
    << "no name: the automatic one";

  document.database = drawing.get();
  hub.manager.active = nullptr;
  apiHub.inner->manager.active = nullptr;
  document.attached.release();
  // With no active document there is no place to put a drawing. Both calls fail, and attached,
  // emptied just above, stays null.
  EXPECT_EQ(QPX_ERROR, api.qpx_kvdrnewW(L"", L""));
  EXPECT_EQ(QPX_ERROR, api.qpx_kvdropenW(L"/no/such.dxf", 0));
  EXPECT_TRUE(document.attached.isNull());
  hub.manager.active = &document;
}

TEST_F(DocumentExchangeTest, OpeningInPlaceNeedsAFileThatIsFound)
{
  EXPECT_EQ(QPX_ERROR, api.qpx_kvdropenW(L"/no/such/drawing.dxf", 1));
  EXPECT_EQ(QPX_ERROR, api.qpx_kvdropenA(nullptr, 0));
  EXPECT_EQ(QPX_ERROR, api.qpx_setkvdinfoW(L"x", nullptr)) << "not supported";
  EXPECT_EQ(QPX_ERROR, api.qpx_setkvdinfoA("x", nullptr));
  EXPECT_TRUE(document.attached.isNull());
  // The document still holds the very same drawing object, so a refused open leaves no half-made
  // exchange behind.
  EXPECT_EQ(document.GetVyDatabase(), drawing.get());
}

TEST_F(DocumentExchangeTest, ANewDocumentRemembersTheTemplateFound)
{
  const QString templ = folder.filePath(QStringLiteral("mine.dxf"));
  QFile file(templ);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The smallest text with an end: group code 0 with the value EOF, and no section before it.
  file.write("0\nEOF\n");
  file.close();
  // The template is asked for by its bare name and found through these maps, so the value
  // remembered below is the full path and not the name given.
  apiHub.files[L"mine.dxf"] = CVyString(templ);
  hub.files[L"mine.dxf"] = CVyString(templ);
  host->setVCTEMPLATE(OdString(L"before.dwt"));
  // The result is not looked at here; the test is about the remembered template alone.
  api.qpx_kvdnewW(L"", L"");
  EXPECT_EQ(OdString(L"before.dwt"), host->getVCTEMPLATE()) << "no template asked: unchanged";
  api.qpx_kvdnewW(L"", L"mine.dxf");
  EXPECT_EQ(OdString(templ.toStdWString().c_str()), host->getVCTEMPLATE());
}

// A DXF text with a preview section of the given groups.
QByteArray withPreview(const QByteArray& groups)
{
  // The groups must bring their own ENDSEC, because only the start of the section and the end of
  // the file are added around them.
  return "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nSECTION\n2\nTHUMBNAILIMAGE\n" + groups + "0\nEOF\n";
}

TEST(PreviewBitmapTest, APreviewIsTakenOnlyWhole)
{
  QByteArray bytes;
  // The two 310 groups give 42 4D and 0A FF, joined in order into four bytes, the size that group
  // 90 announces. Hexadecimal digits of both letter cases are read.
  ASSERT_TRUE(CVyPreviewBitmap::Parse(withPreview("90\n4\n310\n424D\n310\n0aFf\n0\nENDSEC\n"), bytes));
  EXPECT_EQ(QByteArray::fromHex("424D0AFF"), bytes);
  ASSERT_TRUE(CVyPreviewBitmap::Parse(withPreview("310\n00\n0\nENDSEC\n"), bytes))
    << "the size may be left out";
  // Each text breaks one rule. For example, 424 is one byte and a stray digit, and 424D is two
  // bytes where group 90 says three.
  struct
  {
    const char* what;
    QByteArray text;
  } damaged[] = {
    {"no preview", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n"},
    {"an odd digit", withPreview("90\n2\n310\n424\n0\nENDSEC\n")},
    {"not hexadecimal", withPreview("90\n2\n310\n42ZZ\n0\nENDSEC\n")},
    {"a size that disagrees", withPreview("90\n3\n310\n424D\n0\nENDSEC\n")},
    {"a size beyond the limit", withPreview("90\n999999999\n310\n424D\n0\nENDSEC\n")},
    {"a cut file", "0\nSECTION\n2\nTHUMBNAILIMAGE\n90\n2\n310\n424D\n"},
    {"an empty preview", withPreview("90\n0\n0\nENDSEC\n")},
    {"nothing", QByteArray()},
  };
  for (const auto& d : damaged) {
    EXPECT_FALSE(CVyPreviewBitmap::Parse(d.text, bytes)) << d.what;
    // Bytes still holds the last good picture when the loop begins, so this also shows that a
    // refusal empties the output and leaves no old data in it.
    EXPECT_TRUE(bytes.isEmpty()) << d.what;
  }
}

TEST_F(DocumentExchangeTest, APreviewIsFoundInTheFile)
{
  const QString with = folder.filePath(QStringLiteral("with.dxf")),
                without = folder.filePath(QStringLiteral("plain.dxf"));
  for (const auto& f :
       {std::make_pair(with, withPreview("90\n2\n310\n424D\n0\nENDSEC\n")),
        std::make_pair(without, QByteArray("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n"))}) {
    // The file is closed by its destructor at the end of each turn, so the text is on disk before
    // the API reads it.
    QFile file(f.first);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(f.second);
  }
  // The variable starts out holding its own address, a value that is easy to recognise, so finding
  // it again proves that nothing was written.
  void* bitmap = &bitmap;
  EXPECT_EQ(QPX_OK, api.qpx_getpreviewbitmapW(with.toStdWString().c_str(), &bitmap, nullptr));
  EXPECT_EQ(&bitmap, bitmap) << "the outputs are not written";
  EXPECT_EQ(QPX_OK, api.qpx_getpreviewbitmapA(QFile::encodeName(with).constData(), nullptr, nullptr));
  EXPECT_EQ(QPX_ERROR, api.qpx_getpreviewbitmapW(without.toStdWString().c_str(), nullptr, nullptr));
  EXPECT_EQ(QPX_ERROR, api.qpx_getpreviewbitmapW(L"/no/such.dxf", nullptr, nullptr));
  EXPECT_EQ(QPX_ERROR, api.qpx_getpreviewbitmapW(nullptr, nullptr, nullptr));
}

// A node that is not a string gives "?", so the count stays right and a wrong kind shows up as a
// text that matches nothing.
std::vector<std::wstring> textsOf(const qpx_resbufW* list)
{
  std::vector<std::wstring> texts;
  for (; list; list = list->next)
    texts.push_back(list->type == QPX_T_STRING ? list->value.string : L"?");
  return texts;
}

TEST_F(DocumentExchangeTest, PrintersAndTheirPapersAreListedAfterTheGivenNode)
{
  qpx_resbufW* list = nullptr;
  ASSERT_EQ(QPX_OK, api.qpx_getprinterlistW(&list));
  OdArray<OdString> devices;
  // The expected number is asked of the host, so the test holds whatever devices are set up on the
  // machine.
  host->plotSettingsValidator()->plotDeviceList(devices);
  const std::vector<std::wstring> printers = textsOf(list);
  ASSERT_EQ(static_cast<size_t>(devices.size()), printers.size());
  EXPECT_NE(printers.end(), std::find(printers.begin(), printers.end(), L"DWG To PDF.pc3"));
  // A second call links its nodes after the node it is given.
  qpx_resbufW* last = list;
  while (last->next)
    last = last->next;
  ASSERT_EQ(QPX_OK, api.qpx_getprinterpapersizesW(L"DWG To PDF.pc3", &last));
  // The lambda takes one step fewer than there are printers, which ends on the last printer's
  // node. The caller's pointer must still be there: the papers are hung behind it and the pointer
  // itself does not move.
  EXPECT_EQ(last, [&] {
    qpx_resbufW* l = list;
    for (size_t i = 1; i < printers.size(); ++i)
      l = l->next;
    return l;
  }());
  const std::vector<std::wstring> all = textsOf(list);
  ASSERT_GT(all.size(), printers.size());
  // The printers come first on the joined list, so the papers begin at index printers.size().
  const std::vector<std::wstring> papers(all.begin() + static_cast<long>(printers.size()), all.end());
  EXPECT_NE(papers.end(), std::find(papers.begin(), papers.end(), L"ISO A4 (210.00 x 297.00 MM)"));
  EXPECT_TRUE(std::is_sorted(papers.begin(), papers.end(),
                             [](const std::wstring& a, const std::wstring& b) {
                               return QString::fromStdWString(a).compare(QString::fromStdWString(b),
                                                                         Qt::CaseInsensitive) < 0;
                             }))
    << "in order without regard to case, each once";
  // Frees printers and papers together, as they hang on one chain by now; last must not be
  // released as well.
  api.qpx_relrbW(list);

  qpx_resbufA* narrow = nullptr;
  ASSERT_EQ(QPX_OK, api.qpx_getprinterlistA(&narrow));
  EXPECT_EQ(static_cast<int>(printers.size()), lengthOf(narrow));
  api.qpx_relrbA(narrow);
  list = nullptr;
  EXPECT_EQ(QPX_ERROR, api.qpx_getprinterpapersizesW(L"No Such Plotter.pc3", &list));
  EXPECT_EQ(nullptr, list);
  EXPECT_EQ(QPX_ERROR, api.qpx_getprinterlistW(nullptr));
}

TEST_F(DocumentExchangeTest, GeneratedOutputAndTabletsAreNotSupported)
{
  EXPECT_EQ(QPX_ERROR, api.qpx_genout(nullptr, 0, nullptr, nullptr));
  EXPECT_EQ(2, errorNumber()) << "no entity named";
  // A name that matches no entity gives the same error number as no name.
  const qpx_name bad = {0, 12345};
  EXPECT_EQ(QPX_ERROR, api.qpx_genout(bad, 0, nullptr, nullptr));
  EXPECT_EQ(2, errorNumber());
  qpx_resbufW* list = reinterpret_cast<qpx_resbufW*>(1);
  EXPECT_EQ(QPX_ERROR, api.qpx_genout_enamesW(&list));
  EXPECT_EQ(nullptr, list);
  // Tablet calibration is not supported either; the call still clears the error number.
  EXPECT_EQ(QPX_ERROR, api.qpx_genout(nullptr, 0, nullptr, nullptr));
  EXPECT_EQ(QPX_ERROR, api.qpx_tabletinfoW(nullptr));
  // The genout call above leaves 2, so a 0 here can only come from the tablet call.
  EXPECT_EQ(0, errorNumber());
  EXPECT_EQ(QPX_ERROR, api.qpx_tabletinfoA(nullptr));
}
} // namespace
