// The usage recorders: what reaches the service's sink for a loaded add-in, a failed command
// and the first document's workspace, and when nothing does.
#include "addintestsupport.h"
#include "moduleservices/cvyapplicationsimpl.h"
#include "moduleservices/cvyciprecorders.h"

namespace noru::test::moduleservices
{
namespace
{
using Fields = std::vector<std::tuple<QString, QString, int, QString>>;

Fields fieldsOf(const QList<CVyCIP::Field>& event)
{
  Fields fields;
  for (const CVyCIP::Field& f : event)
    fields.emplace_back(f.event, f.field, f.number, f.value);
  return fields;
}

class CipScope
{
public:
  explicit CipScope(CVyCIP* service) { SetVyCIP(service); }
  ~CipScope() { SetVyCIP(nullptr); }
};

class RecorderTest : public AddInTest
{
protected:
  void SetUp() override
  {
    AddInTest::SetUp();
    cip.Start();
  }
  CVyCIP cip;
};

TEST_F(RecorderTest, ALoadedAddInIsRecordedWithItsNameAndKind)
{
  CipScope scope(&cip);
  {
    CVyApplicationsImpl registry;
    ASSERT_NE(registry.LoadApplication(&first, CVyString(makeFile("tools.lsp"))), nullptr);
    ASSERT_EQ(cip.Events().size(), 1);
    EXPECT_EQ(fieldsOf(cip.Events()[0]), (Fields{{"Plugin", "Name", 1, "TOOLS.LSP"}, {"Plugin", "Type", 2, "LISP"}}));

    CVyAppInfoImpl unknown(L"/x/thing");
    registry.GetPluginRecorder()->OnPluginLoaded(&unknown);
    ASSERT_EQ(cip.Events().size(), 2);
    EXPECT_EQ(fieldsOf(cip.Events()[1]), (Fields{{"Plugin", "Name", 1, "THING"}, {"Plugin", "Type", 2, ""}}));
  }
  // The registry took its recorder back from the service when it went.
  cip.Stop();
}

TEST_F(RecorderTest, WithoutServiceNothingIsRecordedAndNoRecorderIsHandedOut)
{
  CVyApplicationsImpl registry;
  EXPECT_EQ(registry.GetPluginRecorder(), nullptr);
  EXPECT_NE(registry.LoadApplication(&first, CVyString(makeFile("tools.lsp"))), nullptr);
  EXPECT_EQ(GetCIPExceptionRecorder(), nullptr);
}

TEST_F(RecorderTest, AFailedCommandIsRecordedOnlyWhileTheServiceCollects)
{
  CipScope scope(&cip);
  CVyCIPExceptionRecorder* recorder = GetCIPExceptionRecorder();
  ASSERT_NE(recorder, nullptr);
  EXPECT_EQ(GetCIPExceptionRecorder(), recorder);
  recorder->RecordException(&first, L"_LINE", L"Invalid input");
  ASSERT_EQ(cip.Events().size(), 1);
  EXPECT_EQ(fieldsOf(cip.Events()[0]),
            (Fields{{"Exception", "Name", 1, "_LINE"}, {"Exception", "Description", 2, "Invalid input"}}));

  cip.Stop(); // the sink is gone
  recorder->RecordException(&first, L"_ARC", L"x");
  EXPECT_EQ(cip.Events().size(), 1);
  cip.RemoveRecorder(recorder);
}

TEST_F(RecorderTest, TheInterfaceRecorderSendsNothingWithoutAWorkspace)
{
  CipScope scope(&cip);
  CVyCIPUIRecorder recorder;
  recorder.DocumentCreated(&first); // not recording
  recorder.StartRecording();
  recorder.DocumentCreated(&first);
  recorder.StopRecording();
  EXPECT_TRUE(cip.Events().isEmpty());
}
} // namespace
} // namespace noru::test::moduleservices
