#!/usr/bin/env python3
"""Every OpenGL call under render/ goes through the check hook (VY_GL(...)), so that a GL error is
logged with the place of the call that raised it. Reads the sources as text: a call `gl…(` that
is not inside VY_GL( … ) is named with its file and line. Not counted: glGetError (the hook's
own question), functions of the tree's own named gl… (declared under render/ or platform/),
comments and string literals. The scanner is first tried on a table of small sources."""
import os
import re
import sys

SOURCE = sys.argv[1]
CALL = re.compile(r'(?<![\w:])gl[A-Z]\w*\s*\(')
DECLARATION = re.compile(
    r'^\s*(?:static\s+|inline\s+|virtual\s+)*(?:const\s+)?[A-Za-z_][\w:<>]*[\s*&]+(?:[A-Za-z_]\w*::)?(gl[A-Z]\w*)\s*\(',
    re.M)
EXEMPT = {'glGetError'}


def blank(text):
    """The text with comments and literals turned to blanks, lines kept in place."""
    out = []
    i, n = 0, len(text)
    while i < n:
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
        elif text[i] in '"\'':
            quote, j = text[i], i + 1
            while j < n and text[j] != quote:
                j += 2 if text[j] == '\\' else 1
            j += 1
        else:
            out.append(text[i])
            i += 1
            continue
        out.append(re.sub(r'[^\n]', ' ', text[i:j]))
        i = j
    return ''.join(out)


def own_names(tops):
    names = set()
    for top in tops:
        for folder, _, files in os.walk(top):
            for name in files:
                if name.endswith(('.h', '.cpp')):
                    with open(os.path.join(folder, name), errors='replace') as f:
                        names |= set(DECLARATION.findall(blank(f.read())))
    return names


def unwrapped(text, own):
    """(line, name) of each GL call outside VY_GL( … )."""
    text = blank(text)
    calls = {m.start(): m.group(0).split('(')[0].strip() for m in CALL.finditer(text)}
    found, stack = [], []
    for i, c in enumerate(text):
        name = calls.get(i)
        if name and name not in own and name not in EXEMPT and 'VY_GL' not in stack:
            found.append((text.count('\n', 0, i) + 1, name))
        if c == '(':
            wrapper = text[max(0, i - 5):i] == 'VY_GL' and (i < 6 or not (text[i - 6].isalnum() or text[i - 6] == '_'))
            stack.append('VY_GL' if wrapper else '(')
        elif c == ')' and stack:
            stack.pop()
    return found


failures = []
cases = [
    ('gl.glEnable(GL_BLEND);', [(1, 'glEnable')]),
    ('f->glBindFramebuffer(GL_FRAMEBUFFER,\n    name);', [(1, 'glBindFramebuffer')]),
    ('glDrawArrays(mode, 0, 4);', [(1, 'glDrawArrays')]),
    ('VY_GL(gl.glEnable(GL_BLEND));', []),
    ('VY_GL(name = f->glCreateProgram());', []),
    ('VY_GL(f->glBlitFramebuffer(0, 0, w(h), h,\n  0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST));', []),
    ('x = 1;\nMY_VY_GL(gl.glEnable(GL_BLEND));', [(2, 'glEnable')]),
    ('while (gl.glGetError() != GL_NO_ERROR) {}', []),
    ('// gl.glEnable(GL_BLEND);\nconst char* t = "glEnable(";', []),
    ('int v = CVyGLDriverInfo::glMaxTextureSize(profile);', []),
    ('auto* c = glContext();', []),
]
for text, expected in cases:
    got = unwrapped(text, {'glContext'})
    if got != expected:
        failures.append('scanner on %r: %r, expected %r' % (text, got, expected))

own = own_names([os.path.join(SOURCE, 'render'), os.path.join(SOURCE, 'platform')])
for folder, _, files in sorted(os.walk(os.path.join(SOURCE, 'render'))):
    for name in sorted(files):
        if name.endswith(('.h', '.cpp')):
            path = os.path.join(folder, name)
            with open(path, errors='replace') as f:
                for line, call in unwrapped(f.read(), own):
                    failures.append('%s:%d: %s( is not checked: write VY_GL(...)'
                                    % (os.path.relpath(path, SOURCE), line, call))

for failure in failures:
    print('FAIL:', failure)
print('%d unchecked call(s) or scanner fault(s)' % len(failures))
sys.exit(1 if failures else 0)
