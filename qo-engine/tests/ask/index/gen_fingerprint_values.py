"""Prints the fingerprints that search_test.cpp expects: CPython's
hash() of the bytes the fingerprint reads, which with PYTHONHASHSEED=0 is
SipHash-1-3 with both keys zero, as an unsigned 64-bit number.

The bytes are each text followed by 0xff and each count as eight
little-endian bytes, in the order the fingerprint reads them: model,
version, the number of forms, the relations' keys, then each procedure's
key, name, number of templates and number of inputs.

Run: python3 qo-engine/tests/ask/index/gen_fingerprint_values.py
"""
import os
import struct
import sys

if os.environ.get('PYTHONHASHSEED') != '0':
    os.execve(sys.executable, [sys.executable] + sys.argv, dict(os.environ, PYTHONHASHSEED='0'))


def text(t):
    return t.encode() + b'\xff'


def count(n):
    return struct.pack('<Q', n)


PACKS = [
    ('empty', text('model') + text('version') + count(0)),
    ('one', text('m') + text('1') + count(0) + text('k') + text('N') + count(1) + count(1)),
    # Texts shorter and longer than a block, starting at several offsets within one.
    ('long', text('circle-model-with-long-name') + text('2.10.3') + count(0)
     + text('area_of_circle_from_radius') + text('Fläche des Kreises') + count(2) + count(1)
     + text('abcdefg') + text('abcdefgh') + count(0) + count(0)
     + text('k') + text('Seventeen letters') + count(1) + count(3)),
]

for name, data in PACKS:
    print('%s: %dULL' % (name, hash(data) % 2**64))
