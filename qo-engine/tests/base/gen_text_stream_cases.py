"""Writes text_stream_cases.inc, the table of text_stream_test.cpp: streams
of texts and numbers with CPython's hash() of their bytes, which with
PYTHONHASHSEED=0 is SipHash-1-3 with both keys zero, as an unsigned 64-bit
number.

A text is its UTF-8 bytes followed by 0xff; a number its eight
little-endian bytes. The streams put texts of every length around one and
two blocks after every offset within a block, so that each way the hasher
splits a text into whole words and a tail is met.

Run: python3 qo-engine/tests/base/gen_text_stream_cases.py > qo-engine/tests/base/text_stream_cases.inc
"""
import os
import struct
import sys

if os.environ.get('PYTHONHASHSEED') != '0':
    os.execve(sys.executable, [sys.executable] + sys.argv, dict(os.environ, PYTHONHASHSEED='0'))

LETTERS = 'abcdefghijklmnopqrstuvwxyz0123456789'


def stream_bytes(pieces):
    out = b''
    for piece in pieces:
        if isinstance(piece, int):
            out += struct.pack('<Q', piece)
        else:
            out += piece.encode() + b'\xff'
    return out


def cpp_piece(piece):
    if isinstance(piece, int):
        return 'N(%dULL)' % piece
    return 'T("%s")' % piece.encode('unicode_escape').decode().replace('\\x', '\\u00')


# CPython hashes no bytes as 0, not as SipHash does, so every stream holds
# a piece.
def streams():
    yield [0]
    yield [0x0123456789ABCDEF]
    yield ['Fl\u00e4che des Kreises', 7]
    for offset in range(8):
        # A text of `offset` - 1 bytes and its end byte put the next piece
        # `offset` bytes into a block; the empty stream puts it at 0.
        head = [] if offset == 0 else [LETTERS[:offset - 1]]
        for length in (0, 1, 6, 7, 8, 9, 15, 16, 17, 23, 24, 25):
            yield head + [LETTERS[:length]]
        yield head + [2**64 - 1, 'k']


print('// Written by gen_text_stream_cases.py; do not edit.')
for pieces in streams():
    print('{{%s}, %dULL},' % (', '.join(cpp_piece(p) for p in pieces), hash(stream_bytes(pieces)) % 2**64))
