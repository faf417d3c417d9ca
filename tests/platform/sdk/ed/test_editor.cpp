// The editor: reactor order, removal while firing, event routing, the quit veto.
#include <memory>
#include <string>

#include "EdEditorImpl.h"
#include "EdExceptions.h"
#include "RxSysRegistry.h"
#include "edfixture.h"

namespace edtest
{
namespace
{
class EditorRecorder : public OdEditorReactor
{
public:
  EditorRecorder(std::vector<std::string>& log, const char* name) : m_log(log), m_name(name) {}

  void sysVarChanged(OdDbDatabase*, const OdString& var) override
  {
    m_log.push_back(m_name + " " + narrow(var));
    if (onSysVar)
      onSysVar();
  }
  void beginQuit() override
  {
    m_log.push_back(m_name + " beginQuit");
    if (onQuit)
      onQuit();
  }
  void beginSave(OdDbDatabase*, const OdString&) override { m_log.push_back(m_name + " beginSave"); }

  std::function<void()> onSysVar;
  std::function<void()> onQuit;

private:
  std::vector<std::string>& m_log;
  std::string m_name;
};

// Hears drawing events only.
class DrawingRecorder : public OdRxEventReactor
{
public:
  void beginSave(OdDbDatabase*, const OdString& name) override { saves.push_back(narrow(name)); }
  std::vector<std::string> saves;
};

// Declared after a test's reactors, so that the editor lets them go before they end.
struct DetachAll
{
  OdRxEventImpl* editor;
  ~DetachAll() { editor->setReactors({}); }
};

class Editor : public SdkStarted
{
protected:
  void SetUp() override
  {
    SdkStarted::SetUp();
    editor = OdSmartPtr<OdEditorImpl>::cast(odedEditor().get());
    ASSERT_FALSE(editor.isNull());
  }
  void TearDown() override
  {
    editor.release();
    SdkStarted::TearDown();
  }

  std::vector<std::string> log;
  OdEditorImplPtr editor;
};

TEST_F(Editor, ReactorThatRemovesItselfIsPurgedAfterTheOutermostFiring)
{
  OdStaticRxObject<EditorRecorder> a(log, "a"), b(log, "b"), c(log, "c");
  DetachAll detach{editor.get()};
  editor->addReactor(&a);
  editor->addReactor(&b);
  editor->addReactor(&c);
  editor->addReactor(&b); // a repeat is ignored

  int emptyDuringNested = -1;
  bool removed = false;
  b.onSysVar = [&] {
    if (removed)
      return;
    removed = true;
    editor->removeReactor(&b);
    // A nested firing sees the empty entry, skips it and does not compact.
    editor->fire_sysVarChanged(nullptr, OdString("INNER"));
    emptyDuringNested =
      static_cast<int>(editor->reactors(true).size()) - static_cast<int>(editor->reactors().size());
    EXPECT_EQ(editor->firingDepth(), 1);
  };
  editor->fire_sysVarChanged(nullptr, OdString("OSMODE"));

  EXPECT_EQ(log, (std::vector<std::string>{"a OSMODE", "b OSMODE", "a INNER", "c INNER", "c OSMODE"}));
  EXPECT_EQ(emptyDuringNested, 1);
  EXPECT_EQ(editor->firingDepth(), 0);
  EXPECT_EQ(editor->reactors(true).size(), 2u); // compacted
  EXPECT_EQ(editor->reactors()[0].get(), static_cast<OdRxEventReactor*>(&a));
  EXPECT_EQ(editor->reactors()[1].get(), static_cast<OdRxEventReactor*>(&c));
}

TEST_F(Editor, ReactorAddedWhileFiringHearsOnlyLaterEvents)
{
  OdStaticRxObject<EditorRecorder> a(log, "a"), late(log, "late");
  DetachAll detach{editor.get()};
  editor->addReactor(&a);
  a.onSysVar = [&] { editor->addReactor(&late); };
  editor->fire_sysVarChanged(nullptr, OdString("GRIDMODE"));
  a.onSysVar = nullptr;
  editor->fire_sysVarChanged(nullptr, OdString("SNAPMODE"));
  EXPECT_EQ(log, (std::vector<std::string>{"a GRIDMODE", "a SNAPMODE", "late SNAPMODE"}));
}

// Once the list's answers are all known, a firing walks the reactors of the kind alone: a reactor
// removed, or one added, by another from inside a firing (a nested one too) is still passed over.
TEST_F(Editor, ListChangesInsideAFiringHoldOnceTheAnswersAreKnown)
{
  OdStaticRxObject<EditorRecorder> a(log, "a"), b(log, "b"), c(log, "c"), late(log, "late");
  OdStaticRxObject<DrawingRecorder> drawing;
  DetachAll detach{editor.get()};
  editor->addReactor(&a);
  editor->addReactor(&drawing); // not of the editor's kind
  editor->addReactor(&b);
  editor->addReactor(&c);
  editor->fire_sysVarChanged(nullptr, OdString("GRIDMODE"));
  editor->fire_sysVarChanged(nullptr, OdString("SNAPMODE"));
  log.clear();

  bool changed = false;
  a.onSysVar = [&] {
    if (changed)
      return;
    changed = true;
    editor->removeReactor(&c);
    editor->addReactor(&late);
    editor->fire_sysVarChanged(nullptr, OdString("INNER"));
  };
  editor->fire_sysVarChanged(nullptr, OdString("OSMODE"));
  editor->fire_sysVarChanged(nullptr, OdString("ORTHOMODE"));
  EXPECT_EQ(log, (std::vector<std::string>{"a OSMODE", "a INNER", "b INNER", "late INNER", "b OSMODE",
                                           "a ORTHOMODE", "b ORTHOMODE", "late ORTHOMODE"}));
}

// A firing of a list whose answers are known copies the entries of the kind, up to a number, and
// walks the copy while the list stays as it was; a longer list is walked entry by entry. Either way,
// every reactor present when the firing began is told in order, a reactor removed by an earlier
// one is passed over and one added is told only from the next firing on.
TEST_F(Editor, KnownListsOfEveryLengthTellTheSameReactorsWhateverAReactorChanges)
{
  struct Case
  {
    int reactors;
    int remover; // the reactor that removes the next one and adds another (-1: none)
  };
  const Case cases[] = {{1, -1}, {1, 0}, {15, 7}, {16, -1}, {16, 0}, {16, 14}, {17, -1}, {17, 15}, {40, 20}};
  for (const Case& test : cases) {
    SCOPED_TRACE("reactors " + std::to_string(test.reactors) + ", remover " + std::to_string(test.remover));
    log.clear();
    std::vector<std::unique_ptr<OdStaticRxObject<EditorRecorder>>> reactors;
    std::vector<std::string> names;
    for (int i = 0; i < test.reactors; ++i) {
      names.push_back("r" + std::to_string(i));
      reactors.push_back(std::make_unique<OdStaticRxObject<EditorRecorder>>(log, names.back().c_str()));
    }
    OdStaticRxObject<EditorRecorder> late(log, "late");
    OdStaticRxObject<DrawingRecorder> drawing;
    DetachAll detach{editor.get()};
    for (int i = 0; i < test.reactors; ++i) {
      editor->addReactor(reactors[i].get());
      if (i % 3 == 1)
        editor->addReactor(&drawing); // not of the editor's kind, between them
    }
    // Every answer is known after a firing.
    editor->fire_sysVarChanged(nullptr, OdString("GRIDMODE"));
    log.clear();

    std::vector<std::string> told = names;
    bool changed = false;
    if (test.remover >= 0) {
      EditorRecorder* removed = test.remover + 1 < test.reactors ? reactors[test.remover + 1].get() : nullptr;
      reactors[test.remover]->onSysVar = [&, removed] {
        if (changed)
          return;
        changed = true;
        if (removed)
          editor->removeReactor(removed);
        editor->addReactor(&late);
      };
      if (removed)
        told.erase(told.begin() + test.remover + 1);
    }
    std::vector<std::string> expected;
    for (const std::string& name : told)
      expected.push_back(name + " OSMODE");
    for (const std::string& name : told)
      expected.push_back(name + " SNAPMODE");
    if (test.remover >= 0)
      expected.push_back("late SNAPMODE");
    editor->fire_sysVarChanged(nullptr, OdString("OSMODE"));
    editor->fire_sysVarChanged(nullptr, OdString("SNAPMODE"));
    EXPECT_EQ(log, expected);
  }
}

TEST_F(Editor, BeginQuitVetoThrowsCancel)
{
  OdStaticRxObject<EditorRecorder> a(log, "a"), veto(log, "veto"), after(log, "after");
  DetachAll detach{editor.get()};
  editor->addReactor(&a);
  editor->addReactor(&veto);
  editor->addReactor(&after);
  veto.onQuit = [&] {
    editor->removeReactor(&a);
    throw OdEdCancel();
  };
  EXPECT_THROW(editor->fire_beginQuit(), OdEdCancel);
  EXPECT_EQ(log, (std::vector<std::string>{"a beginQuit", "veto beginQuit"}));
  // The exception ended the firing: depth back to 0 and the removed entry purged.
  EXPECT_EQ(editor->firingDepth(), 0);
  EXPECT_EQ(editor->reactors(true).size(), 2u);

  veto.onQuit = nullptr;
  log.clear();
  editor->fire_beginQuit();
  EXPECT_EQ(log, (std::vector<std::string>{"veto beginQuit", "after beginQuit"}));
}

TEST_F(Editor, DrawingEventsReachEveryReactorEditorEventsOnlyEditorReactors)
{
  OdStaticRxObject<EditorRecorder> ed(log, "ed");
  OdStaticRxObject<DrawingRecorder> drawing;
  DetachAll detach{editor.get()};
  editor->addReactor(&drawing);
  editor->addReactor(&ed);
  editor->fire_beginSave(nullptr, OdString("plan.dwg"));
  editor->fire_sysVarChanged(nullptr, OdString("ORTHOMODE"));
  EXPECT_EQ(drawing.saves, (std::vector<std::string>{"plan.dwg"}));
  EXPECT_EQ(log, (std::vector<std::string>{"ed beginSave", "ed ORTHOMODE"}));

  editor->removeReactor(&drawing);
  editor->fire_beginSave(nullptr, OdString("other.dwg"));
  EXPECT_EQ(drawing.saves.size(), 1u);
}

// The editor remembers which reactors are not editor reactors: a reactor that takes another's
// place in the list, or one that becomes an editor reactor through a protocol extension, still
// hears the editor's events.
TEST_F(Editor, EditorEventsReachReactorsThatTakeAnotherPlaceOrGainTheProtocol)
{
  OdStaticRxObject<EditorRecorder> ed(log, "ed"), extension(log, "extension");
  OdStaticRxObject<DrawingRecorder> drawing;
  DetachAll detach{editor.get()};
  editor->addReactor(&drawing);
  editor->fire_sysVarChanged(nullptr, OdString("ORTHOMODE"));
  editor->fire_sysVarChanged(nullptr, OdString("ORTHOMODE"));
  EXPECT_TRUE(log.empty());

  editor->removeReactor(&drawing);
  editor->addReactor(&ed); // in the entry the drawing reactor had
  editor->fire_sysVarChanged(nullptr, OdString("GRIDMODE"));
  editor->setReactors({OdRxEventReactorPtr(&drawing)});
  editor->fire_sysVarChanged(nullptr, OdString("SNAPMODE"));
  editor->setReactors({OdRxEventReactorPtr(&ed)});
  editor->fire_sysVarChanged(nullptr, OdString("OSMODE"));
  EXPECT_EQ(log, (std::vector<std::string>{"ed GRIDMODE", "ed OSMODE"}));

  log.clear();
  editor->setReactors({OdRxEventReactorPtr(&drawing)});
  editor->fire_sysVarChanged(nullptr, OdString("LIMCHECK"));
  OdRxEventReactor::desc()->addX(OdEditorReactor::desc(), &extension);
  editor->fire_sysVarChanged(nullptr, OdString("FILLMODE"));
  OdRxEventReactor::desc()->delX(OdEditorReactor::desc());
  editor->fire_sysVarChanged(nullptr, OdString("QTEXTMODE"));
  EXPECT_EQ(log, (std::vector<std::string>{"extension FILLMODE"}));
}

namespace
{
// Answers the editor kind through a face of its own that counts its references with it.
class FacedReactor : public OdRxEventReactor
{
public:
  FacedReactor(std::vector<std::string>& log, const char* name) : m_face(*this, log, name) {}
  OdRxObject* queryX(const OdRxClass* protocolClass) const override
  {
    ++asked;
    if (protocolClass == OdEditorReactor::desc()) {
      m_face.addRef();
      return &m_face;
    }
    return OdRxEventReactor::queryX(protocolClass);
  }
  mutable int asked = 0;

private:
  class Face : public EditorRecorder, public OdEdReactorFace
  {
  public:
    Face(FacedReactor& owner, std::vector<std::string>& log, const char* name)
      : EditorRecorder(log, name), m_owner(owner)
    {}
    void addRef() override { m_owner.addRef(); }
    void release() override { m_owner.release(); }
    long numRefs() const override { return m_owner.numRefs(); }
    const OdRxObject* faceOwner() const override { return &m_owner; }

  private:
    FacedReactor& m_owner;
  };
  mutable Face m_face;
};

// Answers the editor kind with a new object every time it is asked.
class AdaptedReactor : public OdRxEventReactor
{
public:
  AdaptedReactor(std::vector<std::string>& log, const char* name) : m_log(log), m_name(name) {}
  OdRxObject* queryX(const OdRxClass* protocolClass) const override
  {
    ++asked;
    if (protocolClass == OdEditorReactor::desc())
      return OdRxObjectImpl<EditorRecorder>::createObject(m_log, m_name.c_str()).detach();
    return OdRxEventReactor::queryX(protocolClass);
  }
  mutable int asked = 0;

private:
  std::vector<std::string>& m_log;
  std::string m_name;
};
} // namespace

// A face's answer is kept while the list and the classes' extensions stay as they are; an answer
// that is another object is asked for every event; a reactor in a removed one's place is asked.
TEST_F(Editor, EditorEventsReachReactorsAnsweringThroughFacesOrOtherObjects)
{
  OdStaticRxObject<FacedReactor> faced(log, "faced"), other(log, "other");
  OdStaticRxObject<AdaptedReactor> adapted(log, "adapted");
  DetachAll detach{editor.get()};
  editor->addReactor(&faced);
  editor->addReactor(&adapted);
  editor->fire_sysVarChanged(nullptr, OdString("ORTHOMODE"));
  editor->fire_sysVarChanged(nullptr, OdString("GRIDMODE"));
  EXPECT_EQ(log, (std::vector<std::string>{"faced ORTHOMODE", "adapted ORTHOMODE", "faced GRIDMODE",
                                           "adapted GRIDMODE"}));
  EXPECT_EQ(faced.asked, 1);
  EXPECT_EQ(adapted.asked, 2);

  // Any class's protocol extensions changing lets the face be asked again.
  OdRxEventReactor::desc()->addX(OdEdCommandStackReactor::desc(), &other);
  OdRxEventReactor::desc()->delX(OdEdCommandStackReactor::desc());
  editor->fire_sysVarChanged(nullptr, OdString("SNAPMODE"));
  EXPECT_EQ(faced.asked, 2);

  log.clear();
  editor->removeReactor(&faced);
  editor->removeReactor(&adapted);
  editor->addReactor(&other); // in the entry the faced reactor had
  editor->fire_sysVarChanged(nullptr, OdString("OSMODE"));
  EXPECT_EQ(log, (std::vector<std::string>{"other OSMODE"}));
  EXPECT_EQ(faced.asked, 2);
}

TEST_F(Editor, OdedEditorAnswersWhatTheRegistryHolds)
{
  OdEditorImplPtr mine = OdRxObjectImpl<OdEditorImpl>::createObject();
  OdRxDictionaryPtr registry = odrxSysRegistry();
  OdRxObjectPtr sdkEditor = registry->putAt(ODED_EDITOR_OBJECT, mine.get());
  EXPECT_EQ(sdkEditor.get(), static_cast<OdRxObject*>(editor.get()));
  EXPECT_EQ(odedEditor().get(), static_cast<OdEditor*>(mine.get()));
  registry->putAt(ODED_EDITOR_OBJECT, sdkEditor.get());
  EXPECT_EQ(odedEditor().get(), static_cast<OdEditor*>(editor.get()));
}

TEST(EdExceptions, CancelAndKeywordAreErrors)
{
  try {
    throw OdEdKeyword(1, OdString("Non"));
  } catch (const OdError& e) {
    const OdEdKeyword* keyword = dynamic_cast<const OdEdKeyword*>(&e);
    ASSERT_NE(keyword, nullptr);
    EXPECT_EQ(keyword->keywordIndex(), 1);
    EXPECT_EQ(keyword->keyword(), OdString("Non"));
  }
  EXPECT_THROW(throw OdEdCancel(), OdError);
}
} // namespace
} // namespace edtest
