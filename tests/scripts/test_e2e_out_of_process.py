#!/usr/bin/env python3
"""The end-to-end tests run build/bin/noru as a process of its own, as a user runs it: no file under
tests/e2e includes the program's objects assembled inside the test process (runningprogram.h),
directly or through a header of its own, and no e2e test links the program's areas to build it
there. Such tests live in tests/app/inprocess as integration tests."""
import os
import re
import sys
import unittest

ROOT = sys.argv.pop(1)
E2E = os.path.join(ROOT, 'tests', 'e2e')
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
# What only a test that makes the program inside its own process links.
IN_PROCESS_LIBS = ('noru_program', 'noru_testsupport_app')

# Files still to be moved out: none is left; the list stays so that a move in steps can use it.
NOT_YET_MOVED = set()
# Tests that link the program's areas without runningprogram.h: none is left.
LINKS_AREAS = set()


def sources():
    for name in sorted(os.listdir(E2E)):
        if name.endswith(('.cpp', '.h')):
            yield name


def includes(name):
    with open(os.path.join(E2E, name), errors='replace') as f:
        return INCLUDE.findall(f.read())


def in_process(name, seen=None):
    """True when the file reaches runningprogram.h, itself or through a header of tests/e2e."""
    seen = set() if seen is None else seen
    if name in seen:
        return False
    seen.add(name)
    for included in includes(name):
        if os.path.basename(included) == 'runningprogram.h':
            return True
        local = os.path.basename(included)
        if os.path.dirname(included) in ('', '.') and os.path.exists(os.path.join(E2E, local)):
            if in_process(local, seen):
                return True
    return False


def tests_linking_the_program(text):
    """The sources of each noru_add_gtest of the list that links an area only the program needs."""
    text = '\n'.join(line.split('#', 1)[0] for line in text.splitlines())
    for match in re.finditer(r'noru_add_gtest\((\w+)(.*?)\)', text, re.S):
        body = match.group(2)
        libs = re.search(r'\bLIBS\b(.*?)(?:\b(?:DEPENDS|LABELS|PRIVATE_OF|SHARDS|SOURCES)\b|$)', body, re.S)
        if not libs or not set(libs.group(1).split()) & set(IN_PROCESS_LIBS):
            continue
        found = re.search(r'\bSOURCES\b(.*?)(?:\b(?:LIBS|DEPENDS|LABELS|PRIVATE_OF|SHARDS)\b|$)', body, re.S)
        yield match.group(1), found.group(1).split() if found else []


class OutOfProcessTest(unittest.TestCase):
    def test_no_e2e_file_assembles_the_program_in_the_test_process(self):
        offenders = [name for name in sources() if name not in NOT_YET_MOVED and in_process(name)]
        self.assertEqual(offenders, [], 'move these to tests/app/inprocess and hold what they reach '
                         'with a run of build/bin/noru')

    def test_no_e2e_test_links_the_program_to_build_it_there(self):
        with open(os.path.join(E2E, 'CMakeLists.txt'), errors='replace') as f:
            text = f.read()
        offenders = [test for test, files in tests_linking_the_program(text)
                     if not set(files) & (NOT_YET_MOVED | LINKS_AREAS)]
        self.assertEqual(offenders, [])

    def test_every_exception_is_still_there(self):
        # A moved file leaves the list with it, so that the list only shrinks.
        gone = sorted(name for name in NOT_YET_MOVED | LINKS_AREAS if not os.path.exists(os.path.join(E2E, name)))
        self.assertEqual(gone, [])

    def test_a_planted_include_is_found(self):
        import tempfile
        global E2E
        kept = E2E
        with tempfile.TemporaryDirectory() as folder:
            E2E = folder
            try:
                with open(os.path.join(folder, 'helper.h'), 'w') as f:
                    f.write('#include "app/program/commandline/runningprogram.h"\n')
                with open(os.path.join(folder, 'test_planted.cpp'), 'w') as f:
                    f.write('#include "helper.h"\n')
                with open(os.path.join(folder, 'test_clean.cpp'), 'w') as f:
                    f.write('#include "support/program/screenrun.h"\n')
                self.assertTrue(in_process('test_planted.cpp'))
                self.assertFalse(in_process('test_clean.cpp'))
            finally:
                E2E = kept
        planted = ('noru_add_gtest(test_x\n  SOURCES test_x.cpp\n  LIBS noru_testsupport_program noru_program\n'
                   '  LABELS gl)\nnoru_add_gtest(test_y\n  SOURCES test_y.cpp\n  LIBS noru_testsupport_program)\n')
        self.assertEqual(list(tests_linking_the_program(planted)), [('test_x', ['test_x.cpp'])])


if __name__ == '__main__':
    unittest.main()
