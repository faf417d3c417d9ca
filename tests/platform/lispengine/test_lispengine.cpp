// The LISP engine library: the dialect that everyday routines use evaluates as its users expect,
// bad input ends in a clear error that names what was wrong and leaves the session usable, deep
// recursion stops with an error, commands and variables reach the program, and the session
// answers the developer interface's calls.
#include <cstring>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "lisptestsupport.h"
#include "recordingsecurity.h"
#include "cvyaccessors.h"
#include "vybreakrequest.h"
#include "cvyapi.h"
#include "cvydeveloperaddins.h"

using namespace lisptest;

namespace
{
// A LISP text and what it should lead to: the printed value in the evaluation tests, the error
// message in the malformed input test.
struct Case
{
  const wchar_t* text;
  const wchar_t* expected;
};

class EvaluatorTest : public EngineTest
{};

TEST_F(EvaluatorTest, EvaluatesTheCoreOfTheDialect)
{
  // Integers are 32 bits wide and wrap: 2147483647 * 2 is 4294967294, which reads back as -2. Two
  // integers divide to an integer, so (/ 7 2) is 3, while one real operand makes the result real.
  // Positions in substr count from 1 and in nth from 0: (substr "abcdef" 2 3) gives "bcd" and (nth
  // 1 '(a b c)) gives B. Symbols print in upper case because reading folds them.
  const Case cases[] = {
    // Numbers.
    {L"(+ 1 2 3)", L"6"},
    {L"(- 10 4.5)", L"5.5"},
    {L"(/ 7 2)", L"3"},
    {L"(/ 7 2.0)", L"3.5"},
    {L"(* 2147483647 2)", L"-2"},
    {L"(rem 7 3)", L"1"},
    {L"(abs -4)", L"4"},
    {L"(fix 3.9)", L"3"},
    {L"(float 2)", L"2.0"},
    {L"(min 3 1.0 2)", L"1.0"},
    {L"(max 3 1 2)", L"3"},
    {L"(sqrt 16)", L"4.0"},
    {L"(sin 0)", L"0.0"},
    {L"(cos 0)", L"1.0"},
    {L"(atan 1 1)", L"0.785398"},
    {L"(1+ 5)", L"6"},
    {L"(expt 2 10)", L"1024"},
    {L"(expt 2 0.5)", L"1.41421"},
    {L"(expt 3 100000000)", L"-1232440319"},
    {L"(angtos pi 0 2)", L"\"180.00\""},
    {L"(angtos (- pi) 0 0)", L"\"180\""},
    {L"(angtos (/ pi 2) 3 4)", L"\"1.5708r\""},
    {L"(angtos pi 2 1)", L"\"200.0g\""},
    {L"(angtos (/ pi 4) 1 4)", L"\"45d0'0\\\"\""},
    {L"(< 1 2 3)", L"T"},
    {L"(>= 3 3 4)", L"nil"},
    {L"(= 2 2.0)", L"T"},
    {L"(/= 1 2)", L"T"},
    // Lists.
    {L"(car '(1 2 3))", L"1"},
    {L"(cdr '(1 2 3))", L"(2 3)"},
    {L"(cadr '(1 2 3))", L"2"},
    {L"(caddr '(1 2 3))", L"3"},
    {L"(cdar '((1 2) 3))", L"(2)"},
    {L"(cons 1 '(2))", L"(1 2)"},
    {L"(cons 'a 'b)", L"(A . B)"},
    {L"(list 1 \"a\" 'b)", L"(1 \"a\" B)"},
    {L"(append '(1) '(2 3) nil '(4))", L"(1 2 3 4)"},
    {L"(nth 1 '(a b c))", L"B"},
    {L"(nth 5 '(a b c))", L"nil"},
    {L"(assoc 8 '((0 . \"LINE\") (8 . \"0\")))", L"(8 . \"0\")"},
    {L"(member 2 '(1 2 3))", L"(2 3)"},
    {L"(reverse '(1 2 3))", L"(3 2 1)"},
    {L"(length '(1 2 3))", L"3"},
    {L"(mapcar '1+ '(1 2 3))", L"(2 3 4)"},
    {L"(mapcar (function (lambda (a b) (+ a b))) '(1 2) '(10 20))", L"(11 22)"},
    {L"(apply '+ '(1 2 3))", L"6"},
    {L"(subst 'x 'b '(a b (b c)))", L"(A X (X C))"},
    // Strings.
    {L"(strcat \"ab\" \"cd\")", L"\"abcd\""},
    {L"(substr \"abcdef\" 2 3)", L"\"bcd\""},
    {L"(substr \"abc\" 9)", L"\"\""},
    {L"(strlen \"abc\")", L"3"},
    {L"(strcase \"abc\")", L"\"ABC\""},
    {L"(strcase \"ABC\" t)", L"\"abc\""},
    {L"(itoa 42)", L"\"42\""},
    {L"(atoi \"17abc\")", L"17"},
    {L"(atof \"2.5\")", L"2.5"},
    {L"(rtos 3.14159 2 2)", L"\"3.14\""},
    // Control and binding.
    {L"(if nil 1 2)", L"2"},
    {L"(if t 1)", L"1"},
    {L"(cond ((= 1 2) 'a) ((= 1 1) 'b))", L"B"},
    {L"(progn (setq i 0 s 0) (while (< i 5) (setq s (+ s i) i (1+ i))) s)", L"10"},
    {L"(progn (setq n 0) (repeat 4 (setq n (+ n 2))) n)", L"8"},
    {L"(progn (setq s 0) (foreach x '(1 2 3) (setq s (+ s x))) s)", L"6"},
    {L"(progn (defun sq (x) (* x x)) (sq 7))", L"49"},
    {L"((lambda (x) (* 2 x)) 4)", L"8"},
    {L"(quote (a b))", L"(A B)"},
    {L"(and 1 nil)", L"nil"},
    {L"(or nil 2)", L"T"},
    // Predicates.
    {L"(null nil)", L"T"},
    {L"(atom '(1))", L"nil"},
    {L"(listp nil)", L"T"},
    {L"(numberp 1.5)", L"T"},
    {L"(minusp -1)", L"T"},
    {L"(zerop 0.0)", L"T"},
    {L"(equal '(1 (2)) '(1 (2)))", L"T"},
    {L"(eq 'a 'a)", L"T"},
    {L"(boundp 'never-set)", L"nil"},
    {L"(type 1.0)", L"REAL"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(printed(c.text), c.expected) << std::wstring(c.text);
}

TEST_F(EvaluatorTest, LocalsAfterTheSlashAreRestoredAfterTheCallAlsoWhenItFails)
{
  // The globals get values first, so that a local or a parameter that leaked out of a call would
  // overwrite something visible.
  printed(L"(setq x 1 tmp \"outer\")");
  // Names after the slash are locals of the call: tmp is 5 inside (f 5) and "outer" again
  // afterwards, and the parameter x is put back to 1 likewise.
  printed(L"(defun f (x / tmp) (setq tmp x) (* tmp 10))");
  EXPECT_EQ(printed(L"(f 5)"), L"50");
  EXPECT_EQ(printed(L"(list x tmp)"), L"(1 \"outer\")");
  // Here tmp is changed before (car x) fails on the number 5, so the old values can only come back
  // if the error path restores them too.
  printed(L"(defun g (x / tmp) (setq tmp 2) (car x))");
  // This text is built by printed() from the nonzero code of InvokeText.
  EXPECT_EQ(printed(L"(g 5)"), L"error -1");
  EXPECT_EQ(printed(L"(list x tmp)"), L"(1 \"outer\")");
}

TEST_F(EvaluatorTest, MalformedInputNamesTheFaultAndLeavesTheSessionUsable)
{
  // The expected texts are what follows "; error: " in the output. A type error names the wanted
  // type, the offending value and the function, so a user can find the fault in a long routine.
  const Case cases[] = {
    {L"(+ 1 2", L"malformed list on input"},
    {L"(+ 1 2))", L"extra right paren on input"},
    {L"(frobnicate 1)", L"no function definition: FROBNICATE"},
    {L"(+ 1 \"a\")", L"bad argument type: numberp: \"a\" in +"},
    {L"(strcat 1)", L"bad argument type: stringp: 1 in STRCAT"},
    {L"(car 5)", L"bad argument type: consp: 5 in CAR"},
    {L"(progn (defun two (a b) a) (two 1))", L"too few arguments: TWO"},
    {L"(strlen \"a\" 2)", L"bad argument type: stringp: 2 in STRLEN"},
    {L"(/ 1 0)", L"divide by zero"},
    {L"\"open", L"malformed string on input"},
  };
  for (const Case& c : cases) {
    // printed() would put the text inside its own parentheses, so the unbalanced cases go to
    // InvokeText as they are, and the output has to be cleared by hand.
    hub.output.clear();
    qpx_resbufW* result = nullptr;
    const int code = lisp->InvokeText(c.text, &result);
    VyLispFreeList(result);
    EXPECT_NE(code, 0) << std::wstring(c.text);
    EXPECT_NE(hub.output.find(std::wstring(L"; error: ") + c.expected), std::wstring::npos)
      << std::wstring(c.text) << " wrote " << hub.output;
    // Evaluating something plain after each fault shows that no half-read text or unfinished call
    // is left in the session.
    EXPECT_EQ(printed(L"(+ 1 1)"), L"2") << "after " << std::wstring(c.text);
  }
}

TEST_F(EvaluatorTest, AnswersOfInvokeTextTellReadingFromEvaluatingFromCancelling)
{
  qpx_resbufW* result = nullptr;
  // The value comes back as a list that belongs to the caller, who frees it with VyLispFreeList.
  EXPECT_EQ(lisp->InvokeText(L"(+ 1 2)", &result), 0);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->type, QPX_T_LONG);
  EXPECT_EQ(result->value.longValue, 3);
  VyLispFreeList(result);
  // The code tells where it ended: an open parenthesis fails in reading, an unknown function in
  // evaluation, and (exit) counts as a cancel. The result pointer may be null when only the code
  // is wanted.
  EXPECT_EQ(lisp->InvokeText(L"(+ 1", nullptr), CVyLISP::kInvokeUnreadable);
  EXPECT_EQ(lisp->InvokeText(L"(undefined-thing)", nullptr), CVyLISP::kInvokeError);
  EXPECT_EQ(lisp->InvokeText(L"(exit)", nullptr), CVyLISP::kInvokeCancelled);
  EXPECT_EQ(lisp->InvokeText(nullptr, nullptr), QPX_ERROR);
}

TEST_F(EvaluatorTest, AnErrorHandlerReceivesTheMessageInsteadOfTheCommandLine)
{
  printed(L"(defun *error* (msg) (setq caught msg) (princ \"handled\"))");
  hub.output.clear();
  EXPECT_EQ(lisp->InvokeText(L"(car 1)", nullptr), CVyLISP::kInvokeError);
  // The whole output is compared, so this also shows that the usual "; error: " line is not
  // written when a handler exists.
  EXPECT_EQ(hub.output, L"handled");
  EXPECT_EQ(printed(L"caught"), L"\"bad argument type: consp: 1 in CAR\"");
  // A failing handler is reported plainly instead of recursing.
  printed(L"(defun *error* (msg) (car msg))");
  hub.output.clear();
  EXPECT_EQ(lisp->InvokeText(L"(car 1)", nullptr), CVyLISP::kInvokeError);
  // The handler calls car on the message string, so the reported error is the handler's own, with
  // the first message quoted inside it as the bad argument.
  EXPECT_NE(hub.output.find(L"; error: bad argument type: consp: \"bad argument"), std::wstring::npos);
}

TEST_F(EvaluatorTest, DeepRecursionAndDeepNestingStopWithAnError)
{
  // The function has no end condition, so only the engine's depth limit can stop it; without that
  // limit the process would run out of native stack.
  printed(L"(defun down (n) (+ 1 (down n)))");
  hub.output.clear();
  EXPECT_EQ(lisp->InvokeText(L"(down 1)", nullptr), CVyLISP::kInvokeError);
  EXPECT_NE(hub.output.find(L"stack limit reached"), std::wstring::npos);
  // The parentheses balance, so the text is refused for its depth alone, and already while it is
  // read, which is why the code is unreadable and not error.
  const std::wstring nested = std::wstring(100000, L'(') + std::wstring(100000, L')');
  EXPECT_EQ(lisp->InvokeText(nested.c_str(), nullptr), CVyLISP::kInvokeUnreadable);
  // A long list is built and released without exhausting the stack.
  EXPECT_EQ(printed(L"(progn (setq l nil i 0) (while (< i 200000) (setq l (cons i l) i (1+ i))) (length l))"),
            L"200000");
  EXPECT_EQ(printed(L"(progn (setq l nil) 1)"), L"1");
  // So is a list nested deeply in its first items; comparing it stops with an error.
  EXPECT_EQ(
    printed(L"(progn (setq d nil e nil i 0) (while (< i 100000) (setq d (list d) e (list e) i (1+ i))) 1)"),
    L"1");
  // Both lists have the same shape down to 100000 levels, so the comparison finds no early
  // difference and has to descend until the limit stops it.
  EXPECT_EQ(printed(L"(equal d e)"), L"error -1");
  EXPECT_EQ(printed(L"(progn (setq d nil e nil) 2)"), L"2");
}

TEST_F(EvaluatorTest, CommandSendsItsArgumentsAndACancelEndsTheExpression)
{
  EXPECT_EQ(printed(L"(command \"LINE\" '(0 0) '(10 5) \"\")"), L"nil");
  ASSERT_EQ(hub.commands.size(), 1u);
  // Lists of numbers reach the hub as points, and the empty string stays an item of its own, since
  // it stands for pressing Enter in a command.
  EXPECT_EQ(hub.commands[0], (std::vector<std::wstring>{L"LINE", L"point 0,0", L"point 10,5", L""}));
  // The hub now answers with the cancel code, so the setq after the command must not run and the
  // variable stays nil.
  hub.commandAnswer = -5002;
  qpx_resbufW* result = nullptr;
  EXPECT_EQ(lisp->InvokeText(L"(progn (command \"LINE\") (setq after 1))", &result),
            CVyLISP::kInvokeCancelled);
  EXPECT_EQ(printed(L"after"), L"nil");
  OdResBufPtr answer;
  // Execute reports with the program's codes, not with those of InvokeText: -5002 for a cancel and
  // -5001 for an error, repeated as the type of the answer's head. On 5100 the answer holds the
  // value itself.
  EXPECT_EQ(lisp->Execute(CVyString(L"(command \"ERASE\")"), answer, false), -5002);
  ASSERT_FALSE(answer.isNull());
  EXPECT_EQ(answer->restype(), -5002);
  EXPECT_EQ(lisp->Execute(CVyString(L"(car 1)"), answer, false), -5001);
  EXPECT_EQ(answer->restype(), -5001);
  EXPECT_EQ(lisp->Execute(CVyString(L"(+ 2 3)"), answer, false), 5100);
  EXPECT_EQ(answer->getInt32(), 5);
}

// (command) alone cancels what runs as Escape does, and the function that says it goes on; PAUSE
// hands on the pause that lets the user (or the script's next line) answer.
TEST_F(EvaluatorTest, CommandWithoutArgumentsCancelsWithoutEndingTheExpression)
{
  // The same cancel answer that ends an expression after a command with arguments must not end
  // this one: the setq behind it still gives 2.
  hub.commandAnswer = -5002;
  EXPECT_EQ(printed(L"(progn (setq after nil) (command) (setq after 2))"), L"2");
  ASSERT_EQ(hub.commands.size(), 1u);
  // The chain is a single item whose type is the cancel code; the hub writes any item that is
  // neither a string nor a 3D point as "type" and its number.
  EXPECT_EQ(hub.commands[0], (std::vector<std::wstring>{L"type -5002"}));
  // The value is one backslash: prin1 escapes it to two, and the C++ literal doubles those again.
  // In the chain further down it arrives as the single character.
  EXPECT_EQ(printed(L"pause"), L"\"\\\\\"");
  hub.commandAnswer = 5100;
  EXPECT_EQ(printed(L"(command \"LINE\" '(0 0) pause \"\")"), L"nil");
  ASSERT_EQ(hub.commands.size(), 2u);
  EXPECT_EQ(hub.commands[1], (std::vector<std::wstring>{L"LINE", L"point 0,0", L"\\", L""}));
}

// A list of numbers typed at a point prompt answers it as a point, integers too; other lists stay
// lists.
TEST_F(EvaluatorTest, ATypedListOfNumbersAnswersAsAPoint)
{
  OdResBufPtr answer;
  ASSERT_EQ(lisp->Execute(CVyString(L"'(4 5)"), answer, false), 5100);
  ASSERT_FALSE(answer.isNull());
  // Two numbers give a 2D point and three give a 3D point. Four numbers or a dotted pair fit
  // neither and keep their list form, which starts with a list-begin item.
  ASSERT_EQ(answer->restype(), OdResBuf::kRtPoint);
  EXPECT_EQ(answer->getPoint2d(), OdGePoint2d(4.0, 5.0));
  ASSERT_EQ(lisp->Execute(CVyString(L"(list 1 2.5 3)"), answer, false), 5100);
  ASSERT_EQ(answer->restype(), OdResBuf::kRt3dPoint);
  EXPECT_EQ(answer->getPoint3d(), OdGePoint3d(1.0, 2.5, 3.0));
  ASSERT_EQ(lisp->Execute(CVyString(L"'(1 2 3 4)"), answer, false), 5100);
  EXPECT_EQ(answer->restype(), OdResBuf::kRtListBeg);
  ASSERT_EQ(lisp->Execute(CVyString(L"'(1 . 2)"), answer, false), 5100);
  EXPECT_EQ(answer->restype(), OdResBuf::kRtListBeg);
  // What the command line shows is the value as typed.
  hub.output.clear();
  lisp->Execute(CVyString(L"'(4 5)"), answer, false);
  EXPECT_EQ(hub.output, L"(4 5)");
}

// A typed expression's value is shown on the command line unless a caller takes it; an error
// that nobody handled carries its message after the error head, for a batch run to report.
TEST_F(EvaluatorTest, ExecuteShowsTheValueAndHandsOnTheMessageOfAnUnhandledError)
{
  OdResBufPtr answer;
  hub.output.clear();
  EXPECT_EQ(lisp->Execute(CVyString(L"(list 1 \"a\")"), answer, false), 5100);
  EXPECT_EQ(hub.output, L"(1 \"a\")");
  hub.output.clear();
  // With true as the last argument the caller takes the value, so nothing is written to the
  // command line.
  EXPECT_EQ(lisp->Execute(CVyString(L"(+ 2 3)"), answer, true), 5100);
  EXPECT_EQ(hub.output, L"");

  // On an unhandled error the chain has two parts: the head with the code and, behind it, the
  // message as a string.
  EXPECT_EQ(lisp->Execute(CVyString(L"(car 1)"), answer, false), -5001);
  ASSERT_FALSE(answer->next().isNull());
  EXPECT_NE(CVyString(answer->next()->getString()).toQString().indexOf(QStringLiteral("bad argument type")),
            -1);

  // A defun gives back the symbol it defined, printed in upper case.
  EXPECT_EQ(printed(L"(defun *error* (m) (princ \"handled\"))"), L"*ERROR*");
  hub.output.clear();
  EXPECT_EQ(lisp->Execute(CVyString(L"(car 1)"), answer, false), -5001);
  EXPECT_TRUE(answer->next().isNull()) << "the user's handler took it";
  EXPECT_EQ(hub.output, L"handled");
}

// Records the commands the engine defines.
class RecordingKernel : public CVyLISPKernel
{
public:
  // Names in the order in which the engine registered them, with repeats kept.
  std::vector<std::wstring> registered;
  int VYCCO_SetCommandState(const wchar_t*, short) override { return -1; }
  // The one call that reports success; the other overrides answer with failure or null, so a test
  // that needs more from its kernel has to override it, as the kernels further down do.
  int VYCCO_RegisterCmd(const wchar_t* name, short) override
  {
    registered.push_back(name);
    return 0;
  }
  int VYCCO_UnregisterCmd(const wchar_t*) override { return -1; }
  int VYCCO_SetExtCmdHelp(const wchar_t*, const wchar_t*, const wchar_t*) override { return -1; }
  void* LoadLib(const wchar_t*) const override { return nullptr; }
  short GetVYCERRNO() const override { return 0; }
  void SetVYCERRNO(short) override {}
  CVyLISP* GetVyLisp() override { return nullptr; }
  CVyAPI* GetVyAPI() override { return nullptr; }
};

TEST_F(EvaluatorTest, DefiningACommandFunctionRegistersItsCommandWithTheKernel)
{
  RecordingKernel kernel;
  EXPECT_EQ(lisp->Initialize(&kernel), QPX_OK);
  // Only a function named with the "c:" prefix becomes a command. The prefix is dropped and the
  // rest put in upper case, so c:hello registers HELLO while helper registers nothing.
  printed(L"(defun c:hello () (princ \"hi\") (princ))");
  printed(L"(defun helper () 1)");
  EXPECT_EQ(kernel.registered, (std::vector<std::wstring>{L"HELLO"}));
  // The kernel is a local object and the session is deleted later, in TearDown, so the session is
  // ended here while its kernel still exists.
  lisp->Uninitialize();
}

// Counts calls over the whole process and is not reset, so another test that runs addOne would
// upset the exact count expected below.
int g_calls = 0;
// A registered function is a plain function pointer without a context argument, so it finds its
// session here. It must be set before LISP calls such a function.
CVyLISP* g_lisp = nullptr;
// An external function as an add-in writes it: it takes its arguments from the session, evaluates
// a nested text in that same session while the outer call is still running, and hands the result
// back. For (addone 41) it evaluates "(+ 1 41)" and returns 42; a missing or non-integer argument
// counts as 0.
int addOne()
{
  ++g_calls;
  qpx_resbufW* args = g_lisp->GetArguments();
  const int value = args && args->type == QPX_T_LONG ? args->value.longValue : 0;
  // The argument list belongs to this function, and its number was copied out before the list is
  // freed.
  VyLispFreeList(args);
  qpx_resbufW* back = nullptr;
  g_lisp->InvokeText((L"(+ 1 " + std::to_wstring(value) + L")").c_str(), &back);
  // The session takes over the list, so it is not freed here.
  return g_lisp->SetReturnResBuf(back);
}

TEST_F(EvaluatorTest, TheDeveloperInterfaceReachesSymbolsFunctionsAndExternals)
{
  qpx_resbufW value{};
  // The buffers passed in are on the stack and their strings are literals, so they are not given
  // to VyLispFreeList; only lists that the engine returns are.
  value.type = QPX_T_STRING;
  value.value.string = const_cast<wchar_t*>(L"text");
  EXPECT_EQ(lisp->SetSym(L"greeting", &value), QPX_OK);
  EXPECT_EQ(printed(L"greeting"), L"\"text\"");
  qpx_resbufW* got = nullptr;
  // Set as "greeting" and fetched as "GREETING": names from outside are folded as in typed text,
  // so both reach one symbol.
  EXPECT_EQ(lisp->GetSym(L"GREETING", &got), QPX_OK);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(std::wstring(got->value.string), L"text");
  VyLispFreeList(got);

  printed(L"(defun twice (x) (* 2 x))");
  qpx_resbufW arg{};
  arg.type = QPX_T_LONG;
  arg.value.longValue = 21;
  // The chain for Invoke starts with the function's name and links the arguments behind it, here
  // twice and then 21, which gives 42.
  qpx_resbufW call{&arg, QPX_T_STRING, {}};
  call.value.string = const_cast<wchar_t*>(L"twice");
  qpx_resbufW* result = nullptr;
  EXPECT_EQ(lisp->Invoke(&call, &result), QPX_OK);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->value.longValue, 42);
  VyLispFreeList(result);
  call.value.string = const_cast<wchar_t*>(L"no-such-function");
  EXPECT_EQ(lisp->Invoke(&call, &result), QPX_ERROR);

  g_lisp = lisp;
  EXPECT_EQ(lisp->RegFunc(L"addone", addOne), QPX_OK);
  EXPECT_EQ(printed(L"(addone 41)"), L"42");
  EXPECT_EQ(g_calls, 1);
  qpx_resbufW* names = lisp->Loaded();
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(std::wstring(names->value.string), L"ADDONE");
  VyLispFreeList(names);
  EXPECT_EQ(lisp->UnregFunc(L"addone"), QPX_OK);
  // Once unregistered, the name has no function left and calling it is an ordinary error.
  EXPECT_EQ(printed(L"(addone 1)"), L"error -1");
}

TEST_F(EvaluatorTest, FilesLoadFromTrustedPlacesOnlyAndAFewHundredLinesLoadQuickly)
{
  noru::test::RecordingSecurity security;
  // Loading asks this object for permission, so it has to be installed before the first load.
  SetVySecurity(&security);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("routines.lsp"));
  QString source;
  for (int i = 0; i < 300; ++i)
    source +=
      QStringLiteral("(defun f%1 (x / y) (setq y (* x %1)) (if (> y 10) (strcat \"big\" (itoa y)) y))\n")
        .arg(i);
  // The last line calls the last function: 2 * 299 is 598, which is over 10, so the value is
  // "big598". That proves the file was read to its end.
  source += QStringLiteral("(setq loaded (f299 2))\n");
  {
    // The inner block closes the file, and so flushes it, before the engine reads it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(source.toUtf8());
  }
  EXPECT_EQ(lisp->LoadLisp(path.toStdWString().c_str()), QPX_OK);
  EXPECT_EQ(printed(L"loaded"), L"\"big598\"");
  std::vector<CVyString> apps;
  lisp->GetLoadedApplications(apps);
  ASSERT_EQ(apps.size(), 1u);

  // The same file that just loaded is refused once the answer changes, so an earlier load gives no
  // lasting permission.
  security.answer = false;
  EXPECT_EQ(lisp->LoadLisp(path.toStdWString().c_str()), QPX_ERROR);
  EXPECT_NE(hub.output.find(L"not in a trusted folder"), std::wstring::npos);
  // Without a security object the load is refused as well.
  SetVySecurity(nullptr);
  EXPECT_EQ(lisp->LoadLisp(path.toStdWString().c_str()), QPX_ERROR);
}
} // namespace

namespace
{
TEST_F(EvaluatorTest, StartupRunsTheStartupFunctionAndTheRunningFunctionIsNamed)
{
  // No startup function is defined yet, and the call has to cope with that.
  lisp->RunStartup();
  // The body may name a function that is registered only later, because names are looked up when
  // the body runs.
  printed(L"(defun s::startup () (setq started (strcat \"in \" (name-of-running))))");
  // The lambda captures nothing, which is what lets it become the plain function pointer that
  // RegFunc takes; it reaches the session through g_lisp.
  int (*nameOf)() = []() -> int {
    qpx_resbufW* rb = nullptr;
    // Put in quotes, the name evaluates to a string; without them it would be looked up as a
    // variable.
    const std::wstring text = L"\"" + g_lisp->GetLispFunctionName().str() + L"\"";
    g_lisp->InvokeText(text.c_str(), &rb);
    return g_lisp->SetReturnResBuf(rb);
  };
  g_lisp = lisp;
  lisp->RegFunc(L"name-of-running", nameOf);
  lisp->RunStartup();
  EXPECT_EQ(printed(L"started"), L"\"in NAME-OF-RUNNING\"");
  // The innermost running function is the one named: the external itself, not inner or outer,
  // which are still waiting for it.
  EXPECT_EQ(printed(L"(progn (defun outer () (inner)) (defun inner () (name-of-running)) (outer))"),
            L"\"NAME-OF-RUNNING\"");
}
// The developer API object of the kernel's document: told where each evaluation starts and ends.
class EvaluationApi : public CVyAPI
{
public:
  std::vector<std::string> calls;
  void BeginLISP() override { calls.push_back("begin"); }
  void EndLISP() override { calls.push_back("end"); }
};

// Supplies an API object where the base kernel gives null, so the begin and end calls can be
// observed.
class ApiKernel : public RecordingKernel
{
public:
  EvaluationApi api;
  CVyAPI* GetVyAPI() override { return &api; }
};

TEST_F(EvaluatorTest, AnAddInsRegisteredTextRunsAsItsFunctionAndItsCommandIsDefined)
{
  ApiKernel kernel;
  EXPECT_EQ(lisp->Initialize(&kernel), QPX_OK);
  // The text is tied to the name and evaluated when the function is called. As with defun, a "c:"
  // name also defines a command, and the prefix counts in either case: "C:ADDONE" gives ADDONE.
  EXPECT_EQ(lisp->Register(L"c:greet", L"(strcat \"hello \" \"there\")"), QPX_OK);
  EXPECT_EQ(lisp->RegFunc(L"C:ADDONE", addOne), QPX_OK);
  EXPECT_EQ(lisp->Register(L"helper", L"7"), QPX_OK);
  EXPECT_EQ(kernel.registered, (std::vector<std::wstring>{L"GREET", L"ADDONE"}));
  // Drops whatever the registrations above may have logged, so that only the evaluation below is
  // compared.
  kernel.api.calls.clear();
  qpx_resbufW* value = nullptr;
  EXPECT_EQ(lisp->InvokeText(L"(c:greet)", &value), 0);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(std::wstring(value->value.string), L"hello there");
  VyLispFreeList(value);
  // Each evaluation is one undo step of the API object.
  EXPECT_EQ(kernel.api.calls, (std::vector<std::string>{"begin", "end"}));
  // A result under a group code is released with its text (the sanitizer build sees a leak).
  auto* layer = static_cast<qpx_resbufW*>(odrxAlloc(sizeof(qpx_resbufW)));
  // Clears the link to the next item too, so the list ends here.
  std::memset(layer, 0, sizeof(qpx_resbufW));
  layer->type = 8;
  // The text is allocated in the same way as the item, because the session releases both.
  layer->value.string = static_cast<wchar_t*>(odrxAlloc(2 * sizeof(wchar_t)));
  layer->value.string[0] = L'0';
  layer->value.string[1] = 0;
  lisp->SetReturnResBuf(layer);
  lisp->Uninitialize();
}
// Opens what it is asked for, as the program's kernel does.
class LibraryKernel : public RecordingKernel
{
public:
  // Gives null when the library cannot be opened, which makes LoadApp report an error.
  void* LoadLib(const wchar_t* name) const override
  {
    return dlopen(QString::fromWCharArray(name).toLocal8Bit().constData(), RTLD_LAZY | RTLD_LOCAL);
  }
};

// The program builds no notice for add-ins while the count says none is loaded: every load and
// unload must reach it, a repeated load and a failed unload none.
TEST_F(EvaluatorTest, LoadedAddInsAreCountedForTheProgramsNotices)
{
  LibraryKernel kernel;
  EXPECT_EQ(lisp->Initialize(&kernel), QPX_OK);
  // The engine library itself stands in for an add-in: it is known to exist in the build and can
  // be opened once more.
  const std::wstring addIn = (noru::test::binDir() + "/../lib/liblispengine.so").toStdWString();
  ASSERT_FALSE(VyAnyDeveloperAddInLoaded());
  EXPECT_EQ(lisp->LoadApp(L"/nowhere/addin.so"), QPX_ERROR);
  EXPECT_FALSE(VyAnyDeveloperAddInLoaded());
  ASSERT_EQ(lisp->LoadApp(addIn.c_str()), QPX_OK);
  EXPECT_EQ(lisp->LoadApp(addIn.c_str()), QPX_OK);
  EXPECT_TRUE(VyAnyDeveloperAddInLoaded());
  EXPECT_EQ(lisp->UnloadApp(L"/nowhere/addin.so"), QPX_ERROR);
  EXPECT_TRUE(VyAnyDeveloperAddInLoaded());
  // One unload is enough after two loads, which shows that the repeated load was not counted.
  EXPECT_EQ(lisp->UnloadApp(addIn.c_str()), QPX_OK);
  EXPECT_FALSE(VyAnyDeveloperAddInLoaded());
  // Ending the session lets go of what it still holds.
  ASSERT_EQ(lisp->LoadApp(addIn.c_str()), QPX_OK);
  EXPECT_TRUE(VyAnyDeveloperAddInLoaded());
  lisp->Uninitialize();
  EXPECT_FALSE(VyAnyDeveloperAddInLoaded());
}
} // namespace

namespace
{
// A session whose strings and lists may hold 8 MB.
class BoundedEngineTest : public EngineTest
{
protected:
  void SetUp() override
  {
    // Set before the base SetUp, which creates the session that is to run under this cap.
    qputenv("NORU_LISP_HEAP_MB", "8");
    EngineTest::SetUp();
  }
  void TearDown() override
  {
    // The session goes first and the variable after it, so tests that follow run without this cap.
    EngineTest::TearDown();
    qunsetenv("NORU_LISP_HEAP_MB");
  }
};

TEST_F(EvaluatorTest, NilReadsAsNilInQuotedListsAndPairs)
{
  // A nil read inside quoted data has to be the empty list and not a symbol that merely has that
  // name; otherwise (car '(nil)) would count as true and the first case would give 1.
  const Case cases[] = {
    {L"(if (car '(nil)) 1 2)", L"2"},  {L"(cdr '(1 . nil))", L"nil"},  {L"'(nil 1 NIL)", L"(nil 1 nil)"},
    {L"(null (cadr '(a nil)))", L"T"}, {L"(length '(nil nil))", L"2"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(printed(c.text), c.expected) << std::string(c.text, c.text + wcslen(c.text));
}

TEST_F(EvaluatorTest, AnErrorInsideTheHandlerIsTheOneHandedOn)
{
  printed(L"(defun *error* (msg) (car 5))");
  OdResBufPtr result;
  EXPECT_EQ(lisp->Execute(CVyString(L"(car \"x\")"), result, true), QPX_ERROR);
  ASSERT_FALSE(result.isNull());
  ASSERT_FALSE(result->next().isNull());
  // The text is about 5, the handler's own fault, and not about "x", which set off the handler.
  EXPECT_EQ(std::wstring(result->next()->getString().c_str()), L"bad argument type: consp: 5 in CAR");
}

TEST_F(BoundedEngineTest, GrowingPastTheCapIsAnErrorAndTheSessionGoesOn)
{
  // The first text doubles a string 40 times, towards 2^41 characters, and the second adds to a
  // list without end, so neither can finish below the cap.
  const wchar_t* growers[] = {
    L"(progn (setq s \"ab\") (repeat 40 (setq s (strcat s s))) 1)",
    L"(progn (setq l nil) (while T (setq l (cons 1 l))))",
  };
  for (const wchar_t* text : growers) {
    hub.output.clear();
    EXPECT_EQ(lisp->InvokeText(text, nullptr), CVyLISP::kInvokeError);
    EXPECT_NE(hub.output.find(L"LISP memory cap reached"), std::wstring::npos)
      << std::string(hub.output.begin(), hub.output.end());
    // Letting go of both variables first returns their memory; then an ordinary evaluation has to
    // work again.
    EXPECT_EQ(printed(L"(setq s nil l nil) (+ 1 2)"), L"3");
  }
}

TEST_F(EvaluatorTest, ABreakRequestCancelsARunningLoop)
{
  // The request is made before the evaluation starts and is still pending when the loop runs. The
  // loop has no end of its own, so only the request can stop it.
  VyBreakRequest::Request();
  EXPECT_EQ(lisp->InvokeText(L"(while T (setq i 1))", nullptr), CVyLISP::kInvokeCancelled);
  // Taken once: the next evaluation runs.
  EXPECT_EQ(printed(L"(setq i 0) (while (< i 10000) (setq i (1+ i))) i"), L"10000");
}
} // namespace
