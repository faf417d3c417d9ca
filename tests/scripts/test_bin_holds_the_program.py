#!/usr/bin/env python3
"""The program's folder holds the program and the test programs CTest runs: no program a test
starts (a fake converter, a probe) lies where noru looks for its own helpers."""
import os
import stat
import sys
import unittest

BIN = sys.argv.pop(1)


def programs(folder):
    for name in sorted(os.listdir(folder)):
        mode = os.stat(os.path.join(folder, name)).st_mode
        if stat.S_ISREG(mode) and mode & stat.S_IXUSR:
            yield name


class BinTest(unittest.TestCase):
    def test_only_the_program_and_the_tests(self):
        strays = [name for name in programs(BIN) if name != 'noru' and not name.startswith('test_')]
        self.assertEqual(strays, [], 'programs in %s that are neither noru nor a test' % BIN)

    def test_the_program_is_there(self):
        self.assertIn('noru', list(programs(BIN)))


if __name__ == '__main__':
    unittest.main()
