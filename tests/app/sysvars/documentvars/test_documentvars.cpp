#include <memory>

#include "RxObjectImpl.h"
#include "cvyaccessors.h"
#include "actionrecorder/cvyactionrecorderimpl.h"
#include "cvycustblockutils.h"
#include "cvydisplaydevicebase.h"
#include "cvylanguagemanager.h"
#include "cvyutils.h"
#include "cvyviewimpl.h"
#include "documentvarstestsupport.h"

using namespace noru::test;
using namespace noru::test::hostservices;
using namespace noru::test::documents;
using namespace noru::test::sysvars;

namespace
{
// The customizable-block service while it lives; the block editor is never open.
class LoadedCustBlocks : public CVyCustBlockUtils
{
public:
  bool AlertChangingVariableIsNotAllowedInsideEditor(CVyDocument*, const CVyString&) override
  {
    return false;
  }
};

// Hears the manager's activation notifications.
class ActivationLog : public CVyDocumentManagerReactor
{
public:
  std::vector<std::pair<std::string, CVyDocument*>> heard;
  void DocumentToBeActivated(CVyDocument* d) override { heard.emplace_back("to-be-activated", d); }
  void DocumentToBeDeactivated(CVyDocument* d) override { heard.emplace_back("to-be-deactivated", d); }
  void DocumentActivated(CVyDocument* d) override { heard.emplace_back("activated", d); }
  void DocumentBecameCurrent(CVyDocument* d) override { heard.emplace_back("current", d); }
};
} // namespace

// Numbers are the lowest free ones; activation tells the reactors in order and ignores the
// active document and documents that are not open; the iterator walks the open documents.
TEST_F(DocumentVarsTest, DocumentManagerNumbersActivatesAndIterates)
{
  CVyDatabaseImplPtr a = newDrawing(), b = newDrawing();
  CVyDocumentImpl& first = open(a.get());
  CVyDocumentImpl& second = open(b.get(), false);
  EXPECT_EQ(first.GetVyNumber(), 0);
  EXPECT_EQ(second.GetVyNumber(), 1);
  EXPECT_EQ(documents.manager.GetFreeVyNumber(), 2);
  EXPECT_EQ(documents.manager.GetVyDocument(b.get()), &second);
  EXPECT_EQ(documents.manager.GetDocumentByIndex(2), nullptr);
  EXPECT_EQ(ACTIVE_DOCUMENT(), &first);
  EXPECT_EQ(ACTIVE_DOCUMENTIMPL(), &first);

  OdStaticRxObject<ActivationLog> log;
  documents.manager.AddReactor(&log);
  documents.manager.AddReactor(&log);
  documents.manager.SetActiveDocument(&first);
  OdSmartPtr<CVyDocumentImpl> stranger = OdRxObjectImpl<CVyDocumentImpl>::createObject();
  documents.manager.SetActiveDocument(stranger.get());
  EXPECT_TRUE(log.heard.empty());
  documents.manager.SetActiveDocument(&second);
  using Heard = std::vector<std::pair<std::string, CVyDocument*>>;
  EXPECT_EQ(log.heard, (Heard{{"to-be-deactivated", &first},
                              {"to-be-activated", &second},
                              {"activated", &second},
                              {"current", &second}}));
  documents.manager.RemoveReactor(&log);

  std::vector<CVyDocument*> walked;
  for (CVyDocumentIteratorPtr it = documents.manager.NewIterator(); !it->Done(); it->Step())
    walked.push_back(it->Document());
  EXPECT_EQ(walked, (std::vector<CVyDocument*>{&first, &second}));
}

// ACTDB is -1 with nothing open, and a write then is refused; a background document's number
// activates it, announced with that document's drawing; an unknown number is refused.
TEST_F(DocumentVarsTest, ActdbSwitchesTheActiveDocument)
{
  EXPECT_EQ(host->getACTDB(), -1);
  EXPECT_EQ(refusedName([&] { host->setACTDB(0); }), "ACTDB");

  CVyDatabaseImplPtr a = newDrawing(), b = newDrawing();
  CVyDocumentImpl& first = open(a.get());
  CVyDocumentImpl& second = open(b.get(), false);
  a->startUndoRecord();
  b->startUndoRecord();
  EXPECT_EQ(host->getACTDB(), 0);

  host->setACTDB(1);
  EXPECT_EQ(documents.manager.GetActiveDocument(), &second);
  EXPECT_EQ(host->getACTDB(), 1);
  EXPECT_EQ(recorder().events, (std::vector<CVyString>{L"will:ACTDB", L"changed:ACTDB"}));
  EXPECT_EQ(recorder().databases, (std::vector<OdDbDatabase*>{b.get(), b.get()}));
  EXPECT_FALSE(a->hasUndo());
  EXPECT_FALSE(b->hasUndo());

  // Its own number again: announced again, still active.
  recorder().events.clear();
  host->setACTDB(1);
  EXPECT_EQ(recorder().events.size(), 2u);

  recorder().events.clear();
  EXPECT_EQ(refusedName([&] { host->setACTDB(7); }), "ACTDB");
  EXPECT_EQ(documents.manager.GetActiveDocument(), &second);
  EXPECT_TRUE(recorder().events.empty());
  (void)first;
}

// The names live in the active drawing's edit histories; BEDITNAME reads the "BEDIT" history
// only while the customizable-block service is loaded.
TEST_F(DocumentVarsTest, EditNamesFollowTheDrawingsHistories)
{
  EXPECT_EQ(host->getREFEDITNAME(), OdString());
  EXPECT_EQ(refusedName([&] { host->setREFEDITNAME(L"X"); }), "REFEDITNAME");
  EXPECT_EQ(refusedName([&] { host->setBEDITNAME(L"X"); }), "BEDITNAME");

  CVyDatabaseImplPtr db = newDrawing();
  open(db.get());
  db->startUndoRecord();
  host->setREFEDITNAME(L"PIPING");
  EXPECT_EQ(host->getREFEDITNAME(), OdString(L"PIPING"));
  EXPECT_EQ(recorder().events, (std::vector<CVyString>{L"will:REFEDITNAME", L"changed:REFEDITNAME"}));
  EXPECT_EQ(recorder().databases, (std::vector<OdDbDatabase*>{db.get(), db.get()}));

  host->setBEDITNAME(L"DOOR"); // no block service: the "REFEDIT" history
  EXPECT_EQ(host->getBEDITNAME(), OdString(L"DOOR"));
  {
    LoadedCustBlocks blocks;
    EXPECT_EQ(host->getBEDITNAME(), OdString());
    host->setBEDITNAME(L"WINDOW");
    EXPECT_EQ(host->getBEDITNAME(), OdString(L"WINDOW"));
  }
  EXPECT_EQ(host->getBEDITNAME(), OdString(L"DOOR"));
  // No undo record.
  EXPECT_FALSE(db->hasUndo());
}

// An unavailable language is refused with the message; an available one is an ordinary change.
TEST_F(DocumentVarsTest, LanguageRefusesUnavailableLanguages)
{
  CVyLanguageManager* languages = CVyUtils::GetLanguageManager();
  int unavailable = -1;
  CVyLanguageInfo info;
  for (int id = 1; id < languages->GetLangCount() && unavailable < 0; ++id) {
    if (languages->GetInfoByLangId(id, info) && !info.available)
      unavailable = id;
  }
  ASSERT_GE(unavailable, 0) << "every language is installed here";

  // No document: refused without a line.
  EXPECT_EQ(refusedName([&] { host->setLANGUAGE(unavailable); }), "LANGUAGE");
  EXPECT_TRUE(documents.lines.empty());

  CVyDatabaseImplPtr db = newDrawing();
  open(db.get());
  const int before = host->getLANGUAGE();
  EXPECT_EQ(refusedName([&] { host->setLANGUAGE(unavailable); }), "LANGUAGE");
  EXPECT_EQ(host->getLANGUAGE(), before);
  ASSERT_EQ(documents.lines.size(), 1u);
  EXPECT_EQ(documents.lines[0],
            CVyString(QString("Specified language: %1 is not supported.").arg(info.name)));
  EXPECT_TRUE(recorder().events.empty());

  host->setLANGUAGE(2); // English is always there
  EXPECT_EQ(host->getLANGUAGE(), 2);
  EXPECT_EQ(recorder().events, (std::vector<CVyString>{L"will:LANGUAGE", L"changed:LANGUAGE"}));
  EXPECT_EQ(documents.lines.size(), 1u);
}

// Recording wins over playing; no document or an idle recorder reads 0.
TEST_F(DocumentVarsTest, ActionRecorderState)
{
  EXPECT_EQ(host->getACTRECORDERSTATE(), 0);
  CVyDatabaseImplPtr db = newDrawing();
  CVyActionRecorderImpl* recorderOfDocument = open(db.get()).GetActionRecorder();
  struct Case
  {
    bool recording, playing;
    short expected;
  };
  for (const Case& c :
       {Case{false, false, 0}, Case{true, false, 1}, Case{false, true, 2}, Case{true, true, 1}}) {
    c.recording ? recorderOfDocument->StartRecording() : recorderOfDocument->StopRecording();
    c.playing ? recorderOfDocument->StartPlaying() : recorderOfDocument->StopPlaying();
    EXPECT_EQ(host->getACTRECORDERSTATE(), c.expected) << c.recording << c.playing;
  }
}

// VPMAXIMIZEDSTATE follows the active drawing's device; SCREENSIZE is the size of the view that
// shows the active viewport, (0, 0) without a document or without such a view.
TEST_F(DocumentVarsTest, ViewportStateAndScreenSize)
{
  EXPECT_EQ(host->getVPMAXIMIZEDSTATE(), 0);
  EXPECT_EQ(host->getSCREENSIZE(), OdGePoint2d(0.0, 0.0));

  CVyDatabaseImplPtr db = newDrawing();
  CVyDocumentImpl& document = open(db.get());
  EXPECT_EQ(host->getVPMAXIMIZEDSTATE(), 0);
  EXPECT_EQ(host->getSCREENSIZE(), OdGePoint2d(0.0, 0.0));

  auto device = std::make_unique<CVyDisplayDeviceBase>();
  auto* other = new CVyViewImpl;
  other->SetDeviceSize(100.0, 50.0); // shows no viewport
  auto* active = new CVyViewImpl;
  active->SetViewportObjectId(db->GetActiveViewportId());
  active->SetDeviceSize(1280.0, 720.0);
  device->AddView(other);
  device->AddView(active);
  CVyDisplayDeviceBase* shown = device.get();
  document.SetVyDisplayDevice(std::move(device));
  ASSERT_FALSE(db->GetActiveViewportId().isNull());

  EXPECT_EQ(db->GetGsView(db->GetActiveViewportId()), active);
  EXPECT_EQ(host->getSCREENSIZE(), OdGePoint2d(1280.0, 720.0));
  EXPECT_EQ(host->getVPMAXIMIZEDSTATE(), 0);
  shown->SetMaximizedView(active);
  EXPECT_EQ(host->getVPMAXIMIZEDSTATE(), 1);
  shown->SetMaximizedView(nullptr);
  EXPECT_EQ(host->getVPMAXIMIZEDSTATE(), 0);

  // A background drawing's device does not count.
  shown->SetMaximizedView(active);
  CVyDatabaseImplPtr background = newDrawing();
  open(background.get());
  EXPECT_EQ(host->getVPMAXIMIZEDSTATE(), 0);
  EXPECT_EQ(host->getSCREENSIZE(), OdGePoint2d(0.0, 0.0));
}
