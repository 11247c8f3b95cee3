"""Writes third_relations_pack.json: the third relation model of the tests
("kinesis"), whose forms write pi and divide by a sum, which the first
two models' forms never do.

Each relation is written once as an equation; sympy solves it for every one
of its quantities, and the solutions become the pack's closed forms in the
node format the pack reader reads: {"s": name}, {"n": number},
{"q": [p, q]}, {"k": "pi"}, {"*": [...]}, {"+": [...]}, {"^": [base,
exponent]}. The residual terms are those of lhs - rhs.

Run: python3 qo-engine/tests/data/gen_third_relations_pack.py > qo-engine/tests/data/third_relations_pack.json
"""
import json
import sys

import sympy

GRAVITY = {"kind": "acceleration", "role": "gravity", "sign": "positive", "desc": "gravitational acceleration",
           "default": {"value": 9.81, "unit": "m/s^2", "assumption": "standard gravity at the Earth's surface"}}

KINDS = {
    "number": {"dim": ["0"], "unit": "1"},
    "mass": {"dim": ["1"], "unit": "kg"},
    "length": {"dim": ["0", "1"], "unit": "m"},
    "volume": {"dim": ["0", "3"], "unit": "m^3"},
    "time": {"dim": ["0", "0", "1"], "unit": "s"},
    "speed": {"dim": ["0", "1", "-1"], "unit": "m/s"},
    "speed_difference": {"dim": ["0", "1", "-1"], "unit": "m/s", "difference": True},
    "acceleration": {"dim": ["0", "1", "-2"], "unit": "m/s^2"},
    "force": {"dim": ["1", "1", "-2"], "unit": "N"},
    "stiffness": {"dim": ["1", "0", "-2"], "unit": "N/m"},
    "density": {"dim": ["1", "-3"], "unit": "kg/m^3"},
    "energy": {"dim": ["1", "2", "-2"], "unit": "J"},
    "specific_energy": {"dim": ["0", "2", "-2"], "unit": "J/kg"},
    "gravitational_constant": {"dim": ["-1", "3", "-2"], "unit": "N*m^2/kg^2"},
    "electric_current": {"dim": ["0", "0", "0", "1"], "unit": "A"},
    "voltage": {"dim": ["1", "2", "-3", "-1"], "unit": "V"},
    "resistance": {"dim": ["1", "2", "-3", "-2"], "unit": "ohm"},
}

# key, name, equation (lhs = rhs, in sympy's syntax), family, examples,
# assumptions, symbols in order: (name, description).
RELATIONS = [
    {
        "key": "buoyancy", "name": "Buoyant force (Archimedes' principle)", "equation": "F = rho*V*g",
        "family": "fluids",
        "examples": ["A block of volume 0.002 m^3 is fully immersed in water. What is the buoyant force on the block?"],
        "assumptions": ["the body is fully immersed"],
        "symbols": [
            ("F", {"kind": "force", "role": "buoyant", "sign": "nonnegative", "desc": "buoyant force on the body"}),
            ("rho", {"kind": "density", "sign": "positive", "desc": "density of the fluid",
                     "default": {"value": 1000, "unit": "kg/m^3", "assumption": "the fluid is fresh water"}}),
            ("V", {"kind": "volume", "sign": "positive", "desc": "volume of fluid the body displaces"}),
            ("g", GRAVITY),
        ],
    },
    {
        "key": "pendulum_period", "name": "Period of a simple pendulum", "equation": "T = 2*pi*sqrt(L/g)",
        "family": "oscillations", "examples": ["A 2 m pendulum swings. What is its period?",
                     "A pendulum has a period of 2 s. What is its length?"],
        "assumptions": ["the pendulum is a simple pendulum", "the swings are small"],
        "symbols": [
            ("T", {"kind": "time", "role": "period", "sign": "positive", "desc": "period of the oscillation"}),
            ("L", {"kind": "length", "sign": "positive", "desc": "length of the pendulum"}),
            ("g", GRAVITY),
        ],
    },
    {
        "key": "spring_mass_period", "name": "Period of a mass on a spring", "equation": "T = 2*pi*sqrt(m/k)",
        "family": "oscillations",
        "examples": ["A 0.5 kg mass hangs on a spring with a spring constant of 80 N/m. What is its period?",
                     "A 2 kg mass on a spring has a period of 1 s. What is the spring constant?"],
        "assumptions": ["the spring's own mass is neglected"],
        "symbols": [
            ("T", {"kind": "time", "role": "period", "sign": "positive", "desc": "period of the oscillation"}),
            ("m", {"kind": "mass", "sign": "positive", "desc": "mass on the spring"}),
            ("k", {"kind": "stiffness", "sign": "positive", "desc": "spring constant"}),
        ],
    },
    {
        "key": "electrical_energy", "name": "Electrical energy used", "equation": "E = V*I*t",
        "family": "electricity",
        "examples": ["A heater rated 6 V and 2 A runs for 60 s. How much electrical energy does it use?"],
        "assumptions": ["the voltage and current are steady"],
        "symbols": [
            ("E", {"kind": "energy", "role": "electrical", "sign": "nonnegative",
                   "desc": "electrical energy used by the device"}),
            ("V", {"kind": "voltage", "desc": "voltage across the device"}),
            ("I", {"kind": "electric_current", "desc": "current through the device"}),
            ("t", {"kind": "time", "sign": "positive", "desc": "time the device is on"}),
        ],
    },
    {
        "key": "impulse", "name": "Speed change from an impulse", "equation": "dv = F*t/m",
        "family": "mechanics",
        "examples": ["A steady force of 6 N acts on a 2 kg cart for 2 s. What is its speed change?"],
        "assumptions": ["the force is steady"],
        "symbols": [
            ("dv", {"kind": "speed_difference", "desc": "change in the speed of the body"}),
            ("F", {"kind": "force", "desc": "steady force on the body"}),
            ("t", {"kind": "time", "sign": "positive", "desc": "time the force acts"}),
            ("m", {"kind": "mass", "sign": "positive", "desc": "mass of the body"}),
        ],
    },
    {
        "key": "combustion_heat", "name": "Heat released by burning a fuel", "equation": "Q = m*H",
        "family": "thermodynamics", "examples": ["How much energy is released by burning 0.5 kg of petrol?"],
        "assumptions": ["the fuel burns completely"],
        "symbols": [
            ("Q", {"kind": "energy", "role": "heat", "sign": "nonnegative", "desc": "heat released by burning the fuel"}),
            ("m", {"kind": "mass", "sign": "positive", "desc": "mass of fuel burnt"}),
            ("H", {"kind": "specific_energy", "sign": "positive", "desc": "heat of combustion of the fuel",
                   "default": {"value": 46000000, "unit": "J/kg", "assumption": "the fuel is petrol", "body": ["petrol"]}}),
        ],
    },
    {
        "key": "orbital_speed", "name": "Speed in a circular orbit", "equation": "v = sqrt(G*M/r)",
        "family": "gravitation",
        "examples": ["A satellite moves in a circular orbit of radius 7000000 m. What is its orbital speed?"],
        "assumptions": ["the orbit is circular"],
        "symbols": [
            ("v", {"kind": "speed", "role": "orbital", "sign": "positive", "desc": "orbital speed of the satellite"}),
            ("G", {"kind": "gravitational_constant", "sign": "positive", "desc": "gravitational constant",
                   "default": {"value": 6.674e-11, "unit": "N*m^2/kg^2", "assumption": "the gravitational constant"}}),
            ("M", {"kind": "mass", "role": "central", "sign": "positive",
                   "desc": "mass of the body the satellite orbits",
                   "default": {"value": 5.972e24, "unit": "kg", "assumption": "the satellite orbits the Earth"}}),
            ("r", {"kind": "length", "sign": "positive", "desc": "radius of the orbit"}),
        ],
    },
    {
        "key": "cell_current", "name": "Current from a cell with internal resistance", "equation": "I = E/(R + r)",
        "family": "electricity",
        "examples": ["A cell has an internal resistance of 1 ohm and an external resistance of 2 ohm. "
                     "What is the current?",
                     "A cell with an emf of 6 V and an internal resistance of 1 ohm drives a current of 2 A. "
                     "What is the external resistance?"],
        "assumptions": ["the current is steady"],
        "symbols": [
            ("I", {"kind": "electric_current", "desc": "current in the circuit"}),
            ("E", {"kind": "voltage", "role": "emf", "desc": "emf of the cell",
                   "default": {"value": 1.5, "unit": "V", "assumption": "the cell is a standard 1.5 V cell"}}),
            ("R", {"kind": "resistance", "role": "external", "sign": "nonnegative", "desc": "external resistance"}),
            ("r", {"kind": "resistance", "role": "internal", "sign": "nonnegative",
                   "desc": "internal resistance of the cell"}),
        ],
    },
    {
        "key": "sound_travel", "name": "Distance sound travels", "equation": "d = v*t",
        "family": "waves",
        "examples": ["A sound travels for 3 s. How far does the sound go?",
                     "A sound travels 1715 m in 5 s. What is the speed of sound?"],
        "assumptions": ["the air is still"],
        "symbols": [
            ("d", {"kind": "length", "sign": "nonnegative", "desc": "distance the sound travels"}),
            ("v", {"kind": "speed", "role": "sound", "sign": "positive", "desc": "speed of sound",
                   "default": {"value": 343, "unit": "m/s",
                               "assumption": "the sound travels through air at room temperature"}}),
            ("t", {"kind": "time", "sign": "positive", "desc": "time the sound travels"}),
        ],
    },
]

LABELS = {
    "force": ["force", "plain"],
    "buoyant force": ["force", "buoyant"],
    "upthrust": ["force", "buoyant"],
    "density": ["density", "plain"],
    "volume": ["volume", "plain"],
    "gravity": ["acceleration", "gravity"],
    "period": ["time", "period"],
    "time": ["time", "plain"],
    "length": ["length", "plain"],
    "distance": ["length", "plain"],
    "radius": ["length", "plain"],
    "mass": ["mass", "plain"],
    "spring constant": ["stiffness", "plain"],
    "energy": ["energy", "plain"],
    "electrical energy": ["energy", "electrical"],
    "heat": ["energy", "heat"],
    "voltage": ["voltage", "plain"],
    "current": ["electric_current", "plain"],
    "speed change": ["speed_difference", "plain"],
    "change in speed": ["speed_difference", "plain"],
    "heat of combustion": ["specific_energy", "plain"],
    "speed": ["speed", "plain"],
    "orbital speed": ["speed", "orbital"],
    "gravitational constant": ["gravitational_constant", "plain"],
    "emf": ["voltage", "emf"],
    "electromotive force": ["voltage", "emf"],
    "resistance": ["resistance", "plain"],
    "internal resistance": ["resistance", "internal"],
    "external resistance": ["resistance", "external"],
    "speed of sound": ["speed", "sound"],
}

TERMS = {
    "unsupported": ["average", "rms"],
    "sign": [],
    "refine": [],
    "context": [],
    "kind_tags": {},
    "role_default_tags": [],
    "implied": [],
}


def node(expr):
    """The pack node of a sympy expression."""
    if expr.is_Symbol:
        return {"s": expr.name}
    if expr is sympy.pi:
        return {"k": "pi"}
    if expr.is_Integer:
        return {"n": int(expr)}
    if expr.is_Rational:
        return {"q": [int(expr.p), int(expr.q)]}
    if expr.is_Float:
        return {"n": float(expr)}
    if expr.is_Mul:
        return {"*": [node(f) for f in factors(expr)]}
    if expr.is_Add:
        return {"+": [node(t) for t in expr.as_ordered_terms()]}
    if expr.is_Pow:
        return {"^": [node(expr.base), node(expr.exp)]}
    raise ValueError("no pack node for " + sympy.srepr(expr))


def factors(product):
    # One number leads the product (-2 rather than -1 and 2), then the other
    # factors in sympy's print order, so that the JSON reads like the equation.
    coefficient, rest = product.as_coeff_Mul()
    rest_factors = rest.as_ordered_factors()
    return rest_factors if coefficient == 1 else [coefficient] + rest_factors


def relation_record(spec):
    names = [name for name, _ in spec["symbols"]]
    symbols = {name: sympy.Symbol(name, positive=True) for name in names}
    lhs_text, rhs_text = spec["equation"].split("=")
    lhs = sympy.sympify(lhs_text, locals=symbols)
    rhs = sympy.sympify(rhs_text, locals=symbols)
    forms = {}
    for name in names:
        # The asked quantity is solved over the reals with no sign assumed:
        # a square root of it would give both its branches.
        free = sympy.Symbol(name, real=True)
        solutions = sympy.solve(sympy.Eq(lhs, rhs).subs(symbols[name], free), free)
        if not solutions:
            raise ValueError(spec["key"] + ": no solution for " + name)
        forms[name] = [{"form": node(s.subs(free, symbols[name])), "terms": [], "bounded_terms": []}
                       for s in solutions]
    residual = lhs - rhs
    return {
        "key": spec["key"], "name": spec["name"], "equation": spec["equation"], "lhs": lhs_text.strip(),
        "family": spec["family"], "examples": spec["examples"], "assumptions": spec["assumptions"],
        "dimensions_consistent": True,
        "order": names,
        "symbols": dict(spec["symbols"]),
        "residual_terms": [node(t) for t in sympy.Add.make_args(residual)],
        "residual_bounded": [],
        "forms": forms,
    }


def main():
    pack = {
        "model": "kinesis",
        "distribution": "kinesis-test",
        "version": "0.1.0",
        "kinds": KINDS,
        "relations": [relation_record(spec) for spec in RELATIONS],
        "labels": LABELS,
        "terms": TERMS,
        "forms": [],
        "skipped": [],
    }
    sys.stdout.write(pack_text(pack))


def compact(value):
    return json.dumps(value, ensure_ascii=False)


def members(pairs, indent):
    """The members of an object, one a line."""
    return ",\n".join(indent + compact(key) + ": " + text for key, text in pairs)


def relation_text(relation):
    # As the other packs are laid out: the short members together, then a
    # symbol, a residual and a quantity's forms a line.
    head = ", ".join(compact(k) + ": " + compact(relation[k]) for k in ("key", "name", "equation", "lhs"))
    inner = "      "
    lines = [inner + head + ",",
             inner + '"family": ' + compact(relation["family"]) + ', "examples": ' + compact(relation["examples"]) + ",",
             inner + '"assumptions": ' + compact(relation["assumptions"]) + ",",
             inner + '"dimensions_consistent": true,',
             inner + '"order": ' + compact(relation["order"]) + ",",
             inner + '"symbols": {',
             members(((n, compact(s)) for n, s in relation["symbols"].items()), inner + "  "),
             inner + "},",
             inner + '"residual_terms": ' + compact(relation["residual_terms"]) + ",",
             inner + '"residual_bounded": [],',
             inner + '"forms": {',
             members(((n, compact(f)) for n, f in relation["forms"].items()), inner + "  "),
             inner + "}"]
    return "    {\n" + "\n".join(lines) + "\n    }"


def pack_text(pack):
    parts = [
        members(((k, compact(pack[k])) for k in ("model", "distribution", "version")), "  "),
        '  "kinds": {\n' + members(((k, compact(v)) for k, v in pack["kinds"].items()), "    ") + "\n  }",
        '  "relations": [\n' + ",\n".join(relation_text(r) for r in pack["relations"]) + "\n  ]",
        '  "labels": {\n' + members(((k, compact(v)) for k, v in pack["labels"].items()), "    ") + "\n  }",
        '  "terms": {\n' + members(((k, compact(v)) for k, v in pack["terms"].items()), "    ") + "\n  }",
        members(((k, compact(pack[k])) for k in ("forms", "skipped")), "  "),
    ]
    return "{\n" + ",\n".join(parts) + "\n}\n"


if __name__ == "__main__":
    main()
