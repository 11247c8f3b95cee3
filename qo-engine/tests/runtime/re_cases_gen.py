#!/usr/bin/env python3
"""Writes re_cases.h, the expected results of the runtime's `re` module.

Every single search is Python's own (`Pattern.search`, `match`,
`fullmatch` with pos and endpos). The walks over many matches follow the
module's rules rather than Python 3.7's: an empty match that begins where
the previous match ended is left out of the match list behind sub, split
and findall over the whole text; findall with a start or end position walks
the text cut at the larger of the two and keeps such a match. Replacement templates are expanded by Python's `Match.expand`.
The refused patterns carry the message of Python's `re.error`, without its
position.

Run: python3 re_cases_gen.py > re_cases.h
"""
import re

IGNORECASE, MULTILINE, DOTALL, VERBOSE = 2, 8, 16, 64


def py_flags(flags):
    out = 0
    for bit, f in ((2, re.I), (8, re.M), (16, re.S), (64, re.X)):
        if flags & bit:
            out |= f
    return out


def clamp_window(s, pos, endpos):
    n = len(s)
    start = min(max(pos, 0), n)
    end = n if endpos is None else min(max(endpos, 0), n)
    return start, end


def match_list(p, s):
    out, pos, prev_end = [], 0, None
    while pos <= len(s):
        m = p.search(s, pos)
        if m is None:
            break
        a, b = m.span()
        if b > a:
            pos, keep = b, True
        else:
            pos, keep = a + 1, prev_end != a
        if keep:
            out.append(m)
        prev_end = b
    return out


def window_list(p, s, pos, endpos):
    start, end = clamp_window(s, pos, endpos)
    if start == 0 and end == len(s):
        return match_list(p, s)
    cut, out, at = max(start, end), [], start
    while at <= cut:
        m = p.search(s, at, cut)
        if m is None:
            break
        out.append(m)
        a, b = m.span()
        at = b if b > a else a + 1
    return out


def findall_item(p, m):
    g = p.groups
    if g == 0:
        return m.group(0)
    if g == 1:
        return m.group(1) or ""
    return tuple(x or "" for x in m.groups())


def run(pattern, flags, method, args):
    p = re.compile(pattern, py_flags(flags))
    if method in ("match", "search", "fullmatch"):
        s = args[0]
        pos = args[1] if len(args) > 1 else 0
        endpos = args[2] if len(args) == 3 else None
        start, end = clamp_window(s, pos, endpos)
        if end < start:
            return None
        return getattr(p, method)(s, start, end)
    if method == "findall":
        s = args[0]
        pos = args[1] if len(args) > 1 else 0
        endpos = args[2] if len(args) == 3 else None
        return [findall_item(p, m) for m in window_list(p, s, pos, endpos)]
    if method == "split":
        s, maxsplit = args[0], (args[1] if len(args) > 1 else 0)
        ms = match_list(p, s)
        if maxsplit >= 1:
            ms = ms[:maxsplit]
        out, last = [], 0
        for m in ms:
            out.append(s[last:m.start()])
            out.extend(m.groups())
            last = m.end()
        out.append(s[last:])
        return out
    if method == "sub":
        repl, s = args[0], args[1]
        count = args[2] if len(args) == 3 else 0
        ms = match_list(p, s)
        if count >= 1:
            ms = ms[:count]
        out, last = [], 0
        for m in ms:
            out.append(s[last:m.start()])
            out.append(m.expand(repl))
            last = m.end()
        out.append(s[last:])
        return "".join(out)
    raise ValueError(method)


def c_text(s):
    out = []
    for ch in s:
        o = ord(ch)
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif not ch.isprintable() or (ch.isspace() and ch != " "):
            out.extend("\\%03o" % b for b in ch.encode())
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def c_arg(a):
    if a is None:
        return "N()"
    if isinstance(a, bool):
        return "B(%s)" % ("true" if a else "false")
    if isinstance(a, int):
        return "I(%d)" % a
    return "S(%s)" % c_text(a)


# (pattern, flags, method, args)
PATTERN_CASES = [
    # The empty-match rule and its exception for findall with a position.
    ("x*", 0, "sub", ["-", "abxd"]),
    ("x*", 0, "split", ["abxd"]),
    ("x*", 0, "findall", ["abxd"]),
    ("x*", 0, "findall", ["axb"]),
    ("x*", 0, "findall", ["axb", 1]),
    ("x*", 0, "findall", ["abc", 2, 1]),
    ("(?P<w>[a-z]+)(\\d)?", IGNORECASE, "findall", ["Ab1 cD", 0, 5]),
    ("", 0, "sub", ["-", "héllo"]),
    ("", 0, "split", ["ab"]),
    ("a|", 0, "findall", ["baab"]),
    ("\\b", 0, "split", ["one two"]),
    # match, search and fullmatch with positions.
    ("b", 0, "match", ["abc", 2]),
    ("b", 0, "match", ["abc", 1]),
    ("b", 0, "search", ["abc", 1]),
    ("a", 0, "fullmatch", ["aab", 1, 2]),
    ("a", 0, "match", ["aab", 2, 1]),
    ("a", 0, "search", ["aab", 2, 1]),
    ("a", 0, "fullmatch", ["aab", 2, 1]),
    ("x*", 0, "search", ["abc", -5, 99]),
    ("c", 0, "search", ["abc", 0, None]),
    ("c$", 0, "search", ["abcd", 0, 3]),
    ("^b", 0, "search", ["ab", 1]),
    ("\\Ab", 0, "match", ["ab", 1]),
    ("(?<=a)b", 0, "match", ["ab", 1]),
    ("a|ab", 0, "fullmatch", ["ab"]),
    ("a|ab", 0, "match", ["ab"]),
    ("\\d", 0, "search", ["é1"]),
    ("\\d+", 0, "search", ["x٣٤5"]),
    ("\\w+", 0, "search", ["--héllo_2--"]),
    ("é", 0, "search", ["aéé", 2]),
    ("x", 0, "search", ["x", True]),
    # $ and \Z: the end, or before one final line feed.
    ("x$", 0, "search", ["ax"]),
    ("x$", 0, "search", ["ax\n"]),
    ("x$", 0, "search", ["ax\n\n"]),
    ("x$", MULTILINE, "findall", ["x\nx\n\nx"]),
    ("x\\Z", 0, "search", ["ax\n"]),
    ("x\\Z", 0, "search", ["ax"]),
    ("^", MULTILINE, "findall", ["a\nb\n"]),
    ("[$]", 0, "findall", ["a$b"]),
    # Flags.
    ("abc", IGNORECASE, "search", ["xAbC"]),
    ("ÉTÉ", IGNORECASE, "search", ["été"]),
    ("a.b", 0, "search", ["a\nb"]),
    ("a.b", DOTALL, "search", ["a\nb"]),
    ("a b  # the letters", VERBOSE, "search", ["xab"]),
    ("(?x) a b # comment", 0, "search", ["ab"]),
    ("(?i)x", 0, "findall", ["xXx"]),
    # Braces and classes that the two dialects read differently.
    ("a{2,}", 0, "search", ["caaaa"]),
    ("a{,3}", 0, "search", ["aaaaa"]),
    ("a{,3}b", 0, "search", ["aab"]),
    ("{x}", 0, "search", ["a{x}"]),
    ("a{}", 0, "search", ["a{}"]),
    ("a{1, 2}", 0, "search", ["a{1, 2}"]),
    ("a{2", 0, "search", ["a{2"]),
    ("x{2}", 0, "findall", ["xxxxx"]),
    ("[]a]+", 0, "search", ["b]a]"]),
    ("[^]]+", 0, "search", ["]ab]"]),
    ("[a[b]+", 0, "search", ["x[ab["]),
    ("[{]", 0, "findall", ["a{b{"]),
    ("[\\]]", 0, "findall", ["a]b"]),
    # White space as Python's \s sees it.
    ("\\s+", 0, "sub", [" ", "a\t\n b\x1cc\x85d\u00a0e\u3000f"]),
    ("\\S+", 0, "findall", ["a\x1cb c"]),
    ("[\\s,]+", 0, "split", ["a, b\x1dc"]),
    ("[^\\s]+", 0, "findall", ["ab\x1fcd"]),
    # Groups in findall, split and sub.
    ("(a)(b)?", 0, "findall", ["a"]),
    ("(a)", 0, "findall", ["aa"]),
    ("(a)(b)?", 0, "findall", ["ab a"]),
    ("(,)", 0, "split", ["a,b"]),
    (",", 0, "split", ["a,b,c", 1]),
    ("(,)", 0, "split", ["a,b,c", 1]),
    ("(,)|(;)", 0, "split", ["a,b;c"]),
    (",", 0, "split", ["a,b,c", -1]),
    ("(a)(b)", 0, "sub", ["\\g<1>\\1", "ab"]),
    ("(a)(b)", 0, "sub", ["\\2\\1", "xaby"]),
    ("(?P<first>a)(?P<second>b)", 0, "sub", ["\\g<second>\\g<first>", "ab"]),
    ("(a)", 0, "sub", ["[\\g<+1>]", "aa"]),
    ("(a)", 0, "sub", ["\\n\\t\\\\", "a"]),
    ("(a)", 0, "sub", ["x\\-y", "a"]),
    ("(a)|b", 0, "sub", ["<\\1>", "ab"]),
    ("((((((((((((a))))))))))))", 0, "sub", ["\\12|\\1", "a"]),
    ("a", 0, "sub", ["b", "aaa", 1]),
    ("a", 0, "sub", ["b", "aaa", 0]),
    ("a", 0, "sub", ["b", "aaa", -2]),
    ("a", 0, "sub", ["b", "aaa", 2]),
    ("z", 0, "sub", ["b", "aaa"]),
    ("é", 0, "sub", ["e", "héé"]),
    # Python's escapes of code points, in and out of a class.
    ("\\u00e9+|[\\U0001F600\\u0041]", 0, "findall", ["ééx😀A"]),
    ("\\U0001f600", IGNORECASE, "search", ["a😀"]),
    # A group's capture under a possessive quantifier or in an atomic group
    # keeps nothing of a failed attempt.
    ("a|(.)*+(?=c)|c", IGNORECASE | DOTALL, "findall", ["bb1cab_b\n\na"]),
    ("c|(.)*+(?=c)|c", 0, "split", ["xaxbcx"]),
    ("c|(.)*+(?=c)|c", 0, "sub", ["<\\1>", "xaxbcx"]),
    # Leftmost-first alternation, back references and look-around.
    ("a|ab|abc", 0, "findall", ["abcab"]),
    ("(\\w)\\1", 0, "findall", ["aabbcd"]),
    ("(?P<q>['\"]).*?(?P=q)", 0, "search", ["say 'hi' now"]),
    ("\\d+(?=%)", 0, "findall", ["5% of 10 is 50%"]),
    ("(?<!-)\\b\\d+", 0, "findall", ["-3 4 -5 6"]),
    # The fixed patterns of the model, on texts it meets.
    ("\\bsqrt\\s*(\\d+(?:\\.\\d+)?)", 0, "sub", ["sqrt(\\1)", "sqrt 2.25 + sqrt2x + 2sqrt3"]),
    ("(\\d)\\s*(?=[a-z(])", 0, "sub", ["\\1*", "2x^2 - 3 (x+1) + 4"]),
    ("\\)\\s*(?=[a-z0-9(])", 0, "sub", [")*", "(x+1)(x-1) + (x)2"]),
    ("\\bx\\s*(?=\\()", 0, "sub", ["x*", "x(x+1) + max(x (2))"]),
    ("\\s*(?:(\\d+(?:\\.\\d+)?)|([a-z_]+)|(\\*\\*|[-+*/()]))", 0, "match", ["2 ** x_1", 1]),
    ("\\s*(?:(\\d+(?:\\.\\d+)?)|([a-z_]+)|(\\*\\*|[-+*/()]))", 0, "match", ["2 $ 3", 1]),
    ("[;,]\\s*", 0, "split", ["A-B 4, B-C;C D 2.5"]),
    ("(-?)(\\d*)pi(?:/(\\d+))?|0", 0, "fullmatch", ["-3pi/4"]),
    ("(-?)(\\d*)pi(?:/(\\d+))?|0", 0, "fullmatch", ["0"]),
    ("(-?)(\\d*)pi(?:/(\\d+))?|0", 0, "fullmatch", ["pi/"]),
    ("(?:sqrt\\((\\d)\\)|(\\d))(?:/(\\d))?", 0, "fullmatch", ["sqrt(3)/2"]),
    # What would call a group is only text in a class or a comment.
    ("[(?R)]+", 0, "findall", ["(?R)x"]),
    ("a # \\g<0> (?R) \\u12 [\n$", VERBOSE, "search", ["xa\n"]),
    ("(?x) a # (?1)\nb", 0, "fullmatch", ["ab"]),
    ("(?x: a # \\g<0>\n)b c", 0, "fullmatch", ["ab c"]),
    ("a(?#\\g<0> (?R\\)b)c", 0, "search", ["xac"]),
    ("(a)(?-i:b)", IGNORECASE, "findall", ["AbAB"]),
]

# (pattern, subject, Match method, args): the method of pattern.search(subject).
MATCH_CASES = [
    ("(a)(b)?", "a", "groups", []),
    ("(a)(b)?", "a", "groups", [""]),
    ("(a)(b)?", "xa", "group", []),
    ("(a)(b)?", "xa", "group", [1]),
    ("(a)(b)?", "xa", "group", [2]),
    ("(a)(b)?", "xa", "group", [0, 1, 2]),
    ("(?P<x>a)(?P<y>b)?", "a", "group", ["x"]),
    ("(?P<x>a)(?P<y>b)?", "a", "groupdict", []),
    ("(?P<x>a)(?P<y>b)?", "a", "groupdict", ["-"]),
    ("(?P<y>a)(c)(?P<x>b)", "acb", "groupdict", []),
    ("(a)(b)?", "xa", "start", []),
    ("(a)(b)?", "xa", "end", [1]),
    ("(a)(b)?", "xa", "span", [2]),
    ("(?P<x>é)", "ééé", "span", ["x"]),
    ("\\d", "é1", "span", []),
    ("(é+)(1)", "aéé1", "span", [2]),
    ("b|(a?)*+a", " é😀abc", "span", [1]),
    ("c|(.)*+(?=c)|c", "xaxbcx", "groups", []),
    ("c|(?>(.)*)(?=c)|c", "xaxbcx", "span", [1]),
]

# (pattern, flags): patterns Python refuses where the engine would read a
# recursion or a call of a group, with the errors around them that decide
# where a comment ends.
REFUSED_CASES = [
    ("\\g<0>", 0),
    ("||||||||||\\g<0>", 0),
    ("(a)\\g<1>", 0),
    ("(?P<name>a)\\g<name>", 0),
    ("(a)\\g'1'", 0),
    ("(a)\\g1", 0),
    ("(a)\\g{1}", 0),
    ("[\\g<0>]", 0),
    ("(?R)", 0),
    ("a|(?0)", 0),
    ("(a)(?1)", 0),
    ("(a)(?+1)", 0),
    ("(a)(?-1)", 0),
    ("(?P<n>a)(?&n)", 0),
    ("(?P<n>a)(?P>n)", 0),
    ("(?i)a(?R)", 0),
    ("a # comment\n(?R)", VERBOSE),
    ("(?-x: a # \\g<0>\n)b", VERBOSE),
    ("(?x:a)# \\g<0>", 0),
    ("a(?#comment)\\g<0>", 0),
    ("a(?#comment\\)", 0),
]

# Python spells a flag-free Match of a compiled pattern the same way.
def expected_repr(v):
    return repr(v)


def main():
    print("// Generated by re_cases_gen.py from Python's re; do not edit by hand.")
    print("// Included by re_pattern_test.cpp, which defines S, I, B and N.")
    print("// clang-format off")
    print("const PatternCase pattern_cases[] = {")
    for pattern, flags, method, args in PATTERN_CASES:
        result = run(pattern, flags, method, args)
        cargs = ", ".join(c_arg(a) for a in args)
        print("    {%s, %d, %s, {%s}, %s}," % (c_text(pattern), flags, c_text(method), cargs,
                                            c_text(expected_repr(result))))
    print("};")
    print("const MatchCase match_cases[] = {")
    for pattern, subject, method, args in MATCH_CASES:
        m = re.compile(pattern).search(subject)
        result = getattr(m, method)(*args)
        cargs = ", ".join(c_arg(a) for a in args)
        print("    {%s, %s, %s, {%s}, %s}," % (c_text(pattern), c_text(subject), c_text(method), cargs,
                                            c_text(expected_repr(result))))
    print("};")
    print("const RefusedCase refused_cases[] = {")
    for pattern, flags in REFUSED_CASES:
        try:
            re.compile(pattern, py_flags(flags))
        except re.error as e:
            print("    {%s, %d, %s}," % (c_text(pattern), flags, c_text(e.msg)))
        else:
            raise ValueError("Python accepts " + pattern)
    print("};")
    print("// clang-format on")


if __name__ == "__main__":
    main()
