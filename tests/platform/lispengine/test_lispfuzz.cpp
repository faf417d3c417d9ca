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
      case 0: text.erase(at, 1 + random() % 3); break;
      case 1: text.insert(at, 1, alphabet[random() % alphabet.size()]); break;
      case 2: text[at] = alphabet[random() % alphabet.size()]; break;
      case 3: text.insert(at, text.substr(random() % text.size(), 1 + random() % 8)); break;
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
