#!/usr/bin/env python3
"""Writes the inputs of the question reader's fuzz target (ask_fuzz.cpp).

  python3 fuzz/gen_ask_inputs.py dict > fuzz/ask.dict
  python3 fuzz/gen_ask_inputs.py seeds DIR

"dict" writes the libFuzzer dictionary: the words of both packs (the
model's and the relation test model's: their questions, names, meanings,
labels and terms), the words of the reader's lexicon (those that change a
value, bound it, scale it or open a condition among them), the unit names
of the engine's unit table and the
words and signs the expression reader knows (functions, log subscripts,
powers, roots, comparison signs). Commit the dictionary after a change to a
pack, to the lexicon or to the unit table.

"seeds" writes the seed corpus into DIR, one file per question: the
documented questions of the model's pack (forms[].q and their checks,
procedures[].questions and templates), the relation model's examples, and
the first column of the binding tests' question sets.
"""
import json
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
MODEL_PACK = os.path.join(ROOT, "tessary/data/tessary_pack.json")
RELATIONS_PACK = os.path.join(ROOT, "qo-engine/tests/data/relations_pack.json")
UNITS = os.path.join(ROOT, "qo-engine/src/pack/units.cpp")
LEXICON = [os.path.join(ROOT, "qo-engine/src/ask/tokens", name)
           for name in ("lexicon_words_a_to_l.h", "lexicon_words_m_to_z.h")]
QUESTION_SETS = [os.path.join(ROOT, "tessary/tests/binding", name)
                 for name in ("question_set.tsv", "question_set_documented.tsv")]

# What the expression reader and the unit reader know beside the packs.
FUNCTIONS = ["sin", "cos", "tan", "cot", "sec", "csc", "arcsin", "arccos", "arctan", "asin", "acos",
             "atan", "sinh", "cosh", "tanh", "log", "ln", "lg", "exp", "sqrt", "cbrt", "abs", "log_2",
             "log_10", "log2", "log10", "log_e", "f(x)", "g(x)", "f(", "pi", "e^", "x^", "^2", "^3",
             "^(-1)", "^(1/2)", "x^2", "dx", "dy/dx", "d/dx"]
SIGNS = ["\u00b0", "\u00b0C", "\u00b0F", "\u00b2", "\u00b3", "\u221a", "\u03c0", "\u2212", "\u2264",
         "\u2265", "\u2260", "\u00d7", "\u00f7", "\u00b5", "\u03bc", "\u03a9", "<=", ">=", "!=", "==",
         "m/s", "m/s^2", "km/h", "kg/m^3", "N/m", "J/(kg*K)", "kg*m/s", "m^3", "cm^2", "%",
         "percent", "per cent", "degrees", "radians", "deg", "degC", "rev", "th", "st", "nd", "rd",
         "1e", "e-", "0.", ".5", "_", "[", "]", "(", ")", "|", ",", ";", ":", "=", "?", "..."]
# The marks a student types that the tokenizer folds or doubts: powers and
# subscripts, roots, fractions, angles, dashes and quotes, and marks no
# reader reads.
MARKS = ["\u2070", "\u00b9", "\u2074", "\u2075", "\u2076", "\u2077", "\u2078", "\u2079", "\u207a",
         "\u207b", "\u207d", "\u207e", "\u207f", "\u02e3", "\u2080", "\u2081", "\u2082", "\u2083",
         "\u2084", "\u2085", "\u2089", "log\u2082", "log\u2081\u2080", "\u221b", "\u221c", "\u2220",
         "\u00bd", "\u2153", "\u00bc", "\u00be", "\u215e", "\u2044", "\u2215", "\u22c5", "\u00b7",
         "\u2103", "\u2010", "\u2013", "\u2014", "\u2018", "\u2019", "\u201c", "\u201d", "\u00ab",
         "\u2026", "\u00b1", "\u221e", "\u2032", "\u2030", "\ufdd0", "\uff13", "\uff0b", "\u00a3",
         "\u20ac", "reciprocal of", "squared", "cubed", "half of", "twice", "a third of", "the opposite of",
         "thousandths", "angle", "side", "decays", "falls", "k ", "M ", "...", "\u2026", "- ", "neg ", "or was it",
         "I meant", "if", "unless", "over ", "at least", "up to", "recurring", "per mille", "and also its"]


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def strings_in(value):
    """Every string anywhere inside a JSON value, keys of objects included."""
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for item in value:
            yield from strings_in(item)
    elif isinstance(value, dict):
        for key, item in value.items():
            yield key
            yield from strings_in(item)


def pack_words(pack):
    words = set()
    for text in strings_in(pack):
        words.update(w for w in re.findall(r"[A-Za-z][A-Za-z_']*", text) if 2 <= len(w) <= 24)
    return words


def unit_names():
    with open(UNITS, encoding="utf-8") as f:
        text = f.read()
    names = set(re.findall(r'^\s*\{"([^"]+)", \{\{', text, re.M))
    return {bytes(n, "ascii").decode("unicode_escape") if "\\u" in n else n for n in names}


def lexicon_words():
    """The words of the reader's lexicon: the words it gives a role."""
    words = set()
    for path in LEXICON:
        with open(path, encoding="utf-8") as f:
            words |= set(re.findall(r'^\s*\{"([^"]+)",', f.read(), re.M))
    return words


def dict_entry(text):
    out = []
    for byte in text.encode("utf-8"):
        if byte in (0x22, 0x5C) or byte < 0x20 or byte > 0x7E:
            out.append("\\x%02X" % byte)
        else:
            out.append(chr(byte))
    return '"' + "".join(out) + '"'


def write_dict():
    words = pack_words(load(MODEL_PACK)) | pack_words(load(RELATIONS_PACK))
    entries = sorted(words) + sorted(lexicon_words()) + sorted(unit_names()) + FUNCTIONS + SIGNS + MARKS
    seen = set()
    print("# The question reader's fuzz dictionary; written by fuzz/gen_ask_inputs.py dict.")
    for entry in entries:
        if entry in seen:
            continue
        seen.add(entry)
        print(dict_entry(entry))


def seed_questions():
    model = load(MODEL_PACK)
    for form in model["forms"]:
        yield form["q"]
        for check in form.get("checks", []):
            yield check["q"]
    for procedure in model["procedures"]:
        yield from procedure.get("questions", [])
        yield from procedure.get("templates", [])
    relations = load(RELATIONS_PACK)
    for relation in relations["relations"]:
        yield from relation.get("examples", [])
    for procedure in relations["procedures"]:
        yield from procedure.get("questions", [])
    for path in QUESTION_SETS:
        with open(path, encoding="utf-8") as f:
            for line in f:
                if line.startswith("#") or not line.strip():
                    continue
                yield line.rstrip("\n").split("\t")[0]


def write_seeds(folder):
    os.makedirs(folder, exist_ok=True)
    questions = sorted(set(seed_questions()))
    for n, question in enumerate(questions):
        with open(os.path.join(folder, "seed-%04d" % n), "w", encoding="utf-8") as f:
            f.write(question)
    print("%d seed questions in %s" % (len(questions), folder), file=sys.stderr)


if __name__ == "__main__":
    if sys.argv[1:2] == ["dict"]:
        write_dict()
    elif sys.argv[1:2] == ["seeds"] and len(sys.argv) == 3:
        write_seeds(sys.argv[2])
    else:
        sys.exit(__doc__)
