// The reader and evaluator take outside text (files, typed expressions): a few thousand seeded
// mutations of everyday routines (without loops, which a mutation could make endless) never crash the session, and it stays usable after each.
#include <random>

#include "lisptestsupport.h"

using namespace lisptest;

namespace
{
const wchar_t* const kFixtures[] = {
  L"(defun c:box (/ p1 p2) (setq p1 '(0 0) p2 '(10 10)) (command \"RECTANG\" p1 p2) (princ))",
  L"(defun sum (l / s) (setq s 0) (foreach x l (setq s (+ s x))) s) (sum '(1 2 3))",
  L"(setq l (mapcar '(lambda (x) (* x x)) '(1 2 3))) (cond ((= (car l) 1) \"one\") (t nil))",
  L"(strcat (substr \"abcdef\" 2 3) (itoa (length '(a b . c))) (rtos 1.5 2 2))",
  L";| block |; (setq i (1+ (if i i 0))) ; comment\n(assoc 8 '((0 . \"LINE\") (8 . \"0\")))",
};

using FuzzTest = EngineTest;

TEST_F(FuzzTest, MutatedRoutinesNeverCrashTheSession)
{
  std::mt19937 random(45);
  const std::wstring alphabet = L"()'\".; \n|\\abcxyz019+-*/=<>";
  int done = 0;
  for (int round = 0; round < 3000; ++round) {
    std::wstring text = kFixtures[round % (sizeof(kFixtures) / sizeof(kFixtures[0]))];
    const int edits = 1 + static_cast<int>(random() % 6);
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const size_t at = random() % text.size();
      switch (random() % 4) {
      case 0:
        text.erase(at, 1 + random() % 3);
        break;
      case 1:
        text.insert(at, 1, alphabet[random() % alphabet.size()]);
        break;
      case 2:
        text[at] = alphabet[random() % alphabet.size()];
        break;
      case 3:
        text.insert(at, text.substr(random() % text.size(), 1 + random() % 8));
        break;
      }
    }
    qpx_resbufW* result = nullptr;
    const int code = lisp->InvokeText(text.c_str(), &result);
    VyLispFreeList(result);
    EXPECT_TRUE(code == 0 || code == -1 || code == -14 || code == -20) << code;
    done += code == 0;
  }
  EXPECT_GT(done, 0);
  EXPECT_EQ(printed(L"(+ 40 2)"), L"42");
}
} // namespace

namespace
{
// The angle and power formatting takes any number a mutation makes: huge, negative, non-finite.
TEST_F(FuzzTest, MutatedNumberFormattingNeverCrashesTheSession)
{
  std::mt19937 random(7);
  const std::wstring fixture =
    L"(list (angtos (/ pi 3) 1 4) (expt 2 31) (expt 1.5 -2) (angtos -7.5 4 2) (angtos 1e300 0 8) "
    L"(expt -3 3) (rtos (atof \"1e308\") 2 15))";
  const std::wstring alphabet = L"()'\". 019+-e*/";
  for (int round = 0; round < 2000; ++round) {
    std::wstring text = fixture;
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const size_t at = random() % text.size();
      if (random() % 2)
        text[at] = alphabet[random() % alphabet.size()];
      else
        text.insert(at, 1, alphabet[random() % alphabet.size()]);
    }
    qpx_resbufW* result = nullptr;
    const int code = lisp->InvokeText(text.c_str(), &result);
    VyLispFreeList(result);
    EXPECT_TRUE(code == 0 || code == -1 || code == -14 || code == -20) << code;
  }
  // A literal always evaluates, whatever the mutations bound.
  qpx_resbufW* result = nullptr;
  ASSERT_EQ(lisp->InvokeText(L"42", &result), 0);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->value.longValue, 42);
  VyLispFreeList(result);
}
} // namespace
