// The classes the lexicon (lexicon.h) gives a word: each what a reader
// asks of a word, one bit of a set. The classes before `StopWord` give a
// word a meaning wherever it stands; those of `kValueChanging` change the
// value written beside their word. A class the lexicon gives one or two
// words says, after what it means, what keeps it apart from the classes
// that hold those words too.
#pragma once

#include <cstdint>

#include "ask/tokens/class_set.h"

namespace qo {

enum class WordClass : uint8_t {
  // The classes that give a word a meaning wherever it stands: a word of one
  // of them is known to the reader (kKnownClasses).
  QuestionVerb,     // opens the asked clause: "what", "find"
  LeadingSkip,      // passed over before the first head word: "the", "value"
  QualifierOpener,  // opens the phrase that qualifies head words: "of"
  QualifierSkip,    // passed over inside that phrase: "the", "each"
  DataNoun,         // a generic noun for given data: "set", "number"
  Filler,           // ends a run of head or qualifier words: "with", "is"
  StatementOpener,  // first word of a question that asks for no quantity: "verify", "is"
  Operation,        // an arithmetic operation: "squared", "half", "reciprocal"
  TaskVerb,         // sets a task on what is written: "solve", "factor"
  Function,         // carries no value of its own: "the", "of", "find"
  Relation,         // how one figure stands to another: "parallel"
  Order,            // a place in an order: "third", "last"
  Part,             // a part that scales the number before it: "thousandth"
  Decrease,         // a quantity goes down: "decay", "fall" (read by stem)
  Negation,         // negates what follows: "not", "without"
  LeavesOut,        // leaves a thing out or puts another in its place: "except"
  Turning,          // a direction of turning: "clockwise"
  Scale,            // multiplies the number before it: "thousand", "lakh"
  Bound,            // makes a number a bound or an estimate: "over", "least", "nearly"
  Repetition,       // a digit that repeats: "recurring"
  Condition,        // opens a condition: "if", "unless", "must"
  Politeness,       // "please", "pls", "thanks"
  Question,         // asks: "what", "why", "whether"
  Number,           // a number written as a word: "seven", "pair"
  Story,            // a noun or verb of the stories the questions tell: "bank", "bacteria"
  Talk,             // a word of talk around a question: "just", "kidding", "working"
  Comparative,      // compares with another value: "3 more than", "longer"
  Measure,          // what a length or size measures: "15 cm long", "how far"
  Retraction,       // takes back what was said before: "just kidding"
  Joins,            // an operation that joins two operands: "plus", "divided", "product"
  Hedge,            // takes what was said in doubt or corrects it: "maybe", "sorry", "I meant"
  Position,         // a place relative to another: "the term after the 6th", "the one before"
  Truth,            // says whether a statement holds: "3x + 2 < 14 is false", "correct", "untrue"
  FigureKind,       // the kind of a figure, before its noun: "right triangle", "obtuse angle"
  // What a body does in a physical story, which changes no value: "a
  // current flows", "a lamp glows", "a pendulum swings", "warm 2 kg of
  // water". A model's texts cannot be expected to write every harmless verb
  // of a story, so the reader holds these few itself, for any model; a verb
  // that changes a value ("cools") is none of them, and stays the model's to
  // apply. None names a thing or a value, though one may open a thing's
  // words as a word of the model's texts may ("warm oil").
  PhysicalVerb,

  // The classes that mark the words one step of the reader looks for at one
  // place: "were" after "how long", "x" after an inch mark, "gon" as a unit
  // no capability reads. Elsewhere that step does not read the word, so a
  // word the lexicon holds for these classes alone is known only as the
  // other steps know it (a unit, a word of the pack's texts, a stop word).
  // Each is tested by exact membership, as written.

  // Too common to tell one capability from another; the search passes over
  // it and no asked noun is one: "the", "find", "value".
  StopWord,
  // After "how", a measure whose asked words follow it and its link: "how
  // long is the hypotenuse" asks for the hypotenuse.
  HowSize,
  HowSizeLink,  // the link after such a measure: "is", "are", "was"
  // After "how", a measure that asks for a length: "how tall is", "how deep
  // were".
  HowLength,
  HowLengthLink,  // the link after it: "is", "are", "was", "were"
  // After "how", a word that asks how much of the quantity the question
  // names, and names none itself: "many" in "how many radians", "long" in
  // "how long is the hypotenuse".
  HowMuch,
  Article,  // "the", "a", "an": passed over before the word they lead to
  // After "times", the word that states a value through another: "4 times
  // its width", "3 times as long".
  OfAnother,
  // Between a letter and the number it names, walked back over: "angle B is
  // 30", "B of 30" (with "=" and ":").
  LetterLink,
  // Between a noun and the number it names: "side b is 8", "the angle
  // measures 40" (with "=" and ":").
  NounLink,
  // Says what the one a story is about does, right after that one's name,
  // which opens a sentence: "Tom invests", "Ann has", "Raj travels", "Omar
  // solves" (with the inflections the lexicon reads). A verb said with its
  // particle is one row, the two words apart by a space, so that the verb
  // alone is none: "Omar works out", never "Omar works".
  StoryVerb,
  // Says that the one a story is about wants what follows it, so that it
  // asks for that as a question verb does where it opens a sentence:
  // "Omar needs the distance ...", "Omar wants to find ...".
  // Apart from the question verbs, which ask wherever they stand, and from a
  // story's other verbs ("has", "invests"), which ask for nothing.
  Wants,
  // Names a person a story told of before: "Is he right?", "his answer".
  Person,
  // Asks for a value written in some form: "write 4500 as a number",
  // "express 0.25 in words".
  RewriteVerb,
  FormLead,  // leads from that verb and its value to the form: "as", "in", "into", "to"
  // What "how many" counts when it counts what an equation or inequality
  // has: "how many solutions does 3x - 2 < 10 have" asks for a count,
  // which neither its boundary nor its direction is. The nouns are as
  // normalised: "zeroes" loses only its "s", so "zeroe" is one.
  CountedNoun,
  // Before a letter in the asked clause, lists it as one more result asked:
  // "find b and c", "find b and angle C" (with ",").
  Listing,
  // Tells no output from another: "every" in "the slope of every line
  // perpendicular to it".
  Quantifier,
  // Chat a student types before the task, read as talk only there, before
  // the question's first value and with a task or question verb after it:
  // "can u find 8^(2/3)", "sum1 pls help: solve ..." (asked_clause.cpp).
  TalkBeforeTask,
  // Opens a question as "what is" does, in one word: "what's", "whats"
  // ("what's 15% of 80?"), which the student words write as "what is".
  // Apart from the question verbs, a list kept as it was, and from
  // AsksLetter, whose "find" and "for" are not rewritten as two words.
  WhatIs,
  Rounding,           // a question that rounds: "round", "rounded"
  RoundingDirection,  // the direction of a rounding, which no reading reads: "up", "downwards"
  // Changes what is asked in a way no reading reads, wherever it stands:
  // a word that says how to cut a number short whatever is asked with it
  // ("truncate", "chop"); a unit of temperature or of angle no capability
  // reads from words ("fahrenheit", "gradians", "revolutions"); a word
  // that keeps the answers to one sign ("for positive x", "the negative
  // root only"), which no capability reads, as each shows all its answers.
  MeaningChange,
  // A value the question changes before the result is asked, after a
  // change link: "if the length is doubled".
  ChangedValue,
  ChangeLink,  // a form of "be" or "get" before it: "is", "gets", "been"
  // After "vector", what gives a vector by its ends, whose components are
  // no list the question writes: "the vector from (3, 4) to the origin".
  VectorEnd,
  // After "real", a part of a number: "the real part" is no restriction to
  // the real numbers.
  NumberPart,
  // Makes a number a rate per a time; its form is the unit of that time:
  // "5% annually" ("year").
  Rate,
  // Puts a time after it per: "3% per year", "5% a year".
  PerTime,
  // After "in" written after a number, makes it an inch: "8 in by 10 in",
  // "6 in x 4 in".
  AfterInch,
  // A noun that names a length: "side b = 8" is a length, never an angle.
  LengthNoun,
  // Tells alike inputs apart in their meanings, beside their symbols:
  // "first term of the ratio" and "third term of the ratio (optional)".
  TellsApart,
  // A function of school mathematics that no capability computes from a
  // written expression: its name is never prose, wherever it stands.
  FunctionNotRead,
  // Names a logarithm: "log", "ln"; written with a base ("log7") it names
  // one the reader does not read, but for "log2" and "log10".
  // Apart from ReadsAlone ("sin", "sqrt", "pi"): only a logarithm takes a
  // base written on its name, and "sin2" names no other sine.
  Logarithm,
  // A trigonometric function the expression reader reads by name ("sin x",
  // "tan(2x)"); a power written on one ("sin^2 x") it does not read.
  Trigonometric,
  // Begins a primary of an expression whatever follows it: a function, a
  // root or a constant ("sin", "sqrt", "log", "pi").
  ReadsAlone,
  // Names a unit of angle; its form is the unit: "deg" ("degree"), "rad"
  // ("radian").
  AngleUnit,
  // A word spelt two ways; its form is the other spelling: "center",
  // "centre".
  OtherSpelling,
  // A plural that does not end in "s" as the normal form reads it; its form
  // is the singular: "foci" ("focus"), "vertices" ("vertex").
  IrregularPlural,
  // Names an operation the shapes of expressions are told apart by; its
  // form is the operation: "plus" ("add"), "quotient" ("divide").
  Arithmetic,
  // Says which way a conversion goes, before the word it converts from or
  // to: "to polar", "from rectangular".
  ConversionDirection,
  // Says what a written expression equals, between it and another value:
  // "x^2 - 5x + 6 is x", "gives 0", "makes 12".
  Equates,
  // A number word a spoken number is read with: "6 point five", "three
  // quarters"; its form is its digits: "three" ("3").
  Digits,
  // Names a part of a whole that a number counts, as a spoken number writes
  // it: "a half", "three quarters", "6 and a third"; its form is how many of
  // the part make the whole: "quarter" ("4").
  Denominator,
  // Asks what a written expression comes to, or solves it: "evaluate 2^x -
  // 8", "what is x^2 - 5x + 6", "solve 3x + 6". Of an expression that
  // relates its letters to nothing and gives them no value, such a verb asks
  // for a value no capability can give without one; only a capability
  // documented to be asked so reads what it means.
  AsksValue,
  // Joins what follows it to what stands before it, so that a question
  // ending on it after a value is cut off there: "the ratio 3:5 and",
  // "x + y = 10 or".
  Joining,
  // Names a currency after a sum of money, as "$", "€", "£" and "¥" do
  // before or after one: "1.200 euros", "5 dollars", "20 pounds".
  Currency,
  // Joins one more item to those before it, adding it: "sides 5, 6 and 7",
  // "6 and a half", "find x, y, and z", "a = 3 and b = 4".
  // Apart from Joining ("and", "or", "then"): only "and" adds what it joins;
  // "6 or a half" is no 6.5.
  ListJoin,
  // Offers another in the place of what stands before it: "the x- or
  // y-intercept".
  // Apart from ListJoin and Joining: read as "and" is, "or" would add what it
  // offers instead ("6 or a half"); it stands beside "and" only after a dash.
  Alternative,
  // Opens a question of how much or of how a task is done, with what it
  // asks after it: "how many", "how far", "how long is", "how do I".
  // Apart from the question verbs, which hold it: only "how" has the measure,
  // the count or the task it asks right after it.
  AsksHow,
  // After "how", asks for a count, in the unit or of the things named after
  // it: "how many months", "how many solutions".
  // Apart from HowMuch: its other words after "how" ("much", "long", "far")
  // ask a quantity, not a count.
  CountAsked,
  // After "how", asks for a distance, whatever it names after: "how far
  // does the car go".
  // Apart from HowMuch and Measure: "long", "big" and "tall" ask the measure
  // of the noun after them ("how long is the hypotenuse").
  DistanceAsked,
  // Before the noun asked, names the result by another noun, as the word is
  // meant: "ordered" ways, or choices, are permutations.
  // Apart from DistanceAsked, which asks after "how" whatever follows.
  NamesResultNoun,
  // After "how do", the one who is to do the task: "how do I factor", "how
  // do you solve".
  // Apart from the statement openers and function words that hold them:
  // another pronoun there ("how do they solve") asks how someone did a task,
  // and sets none.
  Asker,
  // Says what the words before it are of, a value or a function: "a third
  // of 900", "g of f of x", "log base 2 of x", "a rate of 3%", "in terms of
  // pi".
  // Apart from QualifierOpener ("in", "for", "about"): only "of" takes a
  // part, a function or a rate of what follows ("a third in 900" takes none).
  OfWhat,
  // Between an angle's noun and the letter of its vertex: "the angle at B
  // is 40", "the angle of B is 40".
  // Apart from LetterLink ("is", "of", "was"), which stands between a letter
  // and its number: "at" links no number, nor "is" a vertex.
  VertexLead,
  // After a comparative, leads to what it compares with: "3 more than",
  // "3 times longer than".
  // Apart from the fillers and stop words that hold it: no other word leads
  // from a comparative to what it compares with.
  ComparedWith,
  // A noun that names an angle: "angle C = 70" is an angle, never a side.
  // Apart from KindNoun ("angle", "side"): "side" names a length.
  AngleNoun,
  // Links a name to its value, or to the word that asks it: "width is 5",
  // "what are x and y".
  // Apart from the links after "how", which hold "was" and "were", and from
  // ChangeLink ("be", "gets"): the steps that read it take a link in the
  // present alone.
  ValueLink,
  // Asks for the value that stands in its place: "what is y", "y is what".
  // Apart from the question verbs and AsksValue, which hold it: only "what"
  // stands in the place of the value it asks ("y is what").
  AsksWhat,
  // Leads from a value to what is said of it: "x^2 - 5x + 6, which is x".
  // Apart from Question ("which", "who", "whose"): "that" asks nothing, and
  // "who" leads from no value.
  Relative,
  // Before a letter, names the letter the question solves for: "solve for
  // x", "for y in terms of x".
  // Apart from AsksLetter ("find", "for", "what's"): only "for" names the
  // letter a task solves for, where "find x" asks for x itself.
  SolvesFor,
  // Asks for the letter right after it: "solve for x", "find x", "what's
  // y".
  AsksLetter,
  // Divides by the unit or the count after it: "8 m per s", "compounding
  // periods per year".
  // Apart from PerTime ("a", "each", "per"): "a" and "each" put a time after
  // them per ("5% a year"), never divide by a unit.
  PerUnit,
  // Says that what follows is asked besides: "and also its perimeter".
  // Apart from Talk, which holds it: its other words ("just", "again") ask
  // for nothing more.
  AsksMore,
  // Names the unit, the scale or the form a result is asked in: "in cm",
  // "the profit in thousands", "x in terms of y".
  // Apart from FormLead ("as", "in", "into", "to"): "to" names where a change
  // leaves a value ("heated to 400 K") and "as" a form, neither the unit a
  // result is asked in.
  AskedIn,
  // Names the unit or the form a value is turned into: "convert 30° to
  // radians", "into polar form".
  // Apart from ConversionDirection, which holds "from" too, the other way,
  // and from FormLead, whose "as" and "in" turn nothing.
  ConvertsTo,
  // Counts one of the part or the unit after it: "a half", "an eighth", "6
  // years and a month".
  // Apart from Article, which holds "the": "the half" counts no half.
  CountsOne,
  // Spoken between a whole number and its digits: "6 point five".
  // Apart from DataNoun, which holds it: only "point" is spoken inside a
  // number.
  DecimalPoint,
  // Names a share in hundredths: "what percent of 80 is 12", "the
  // percentage".
  // Apart from WritesMark ("percent", "equals", "over"): "percentage" writes
  // no mark, and "equals" names no share.
  NamesPercent,
  // Writes a mark of a value or an expression in a word; its form is the
  // mark: "x equals 3" ("="), "5 over 6" ("/"), "5 percent" ("%").
  WritesMark,
  // Between a time and the value it moves: "a year after 3 years", "a
  // minute before 10 s".
  // Apart from Position ("next", "previous", "following"), which places a
  // term in an order and moves no time, and from Later, "after" alone.
  TimeLink,
  // A condition word that stands inside the clause it sets, not before it,
  // so that its clause opens where its sentence does: "Sam must be on it",
  // "only if".
  // Apart from Condition: its other words ("if", "unless", "given") open the
  // clause they set.
  ConditionWithin,
  // A noun that names any value of one kind of a figure's, not one of them:
  // "the two shorter sides are 20 and 21", "the angles are 30 and 60".
  // Apart from LengthNoun and AngleNoun: a noun of one length ("radius",
  // "height") names that length alone, and "side" no angle.
  KindNoun,
  // Right before a value, makes it how much a quantity changes: "warms by
  // 10 K", "heated through 50 K".
  // Apart from the fillers that hold them: "with", "at" or "for" right before
  // a value makes it no change.
  ChangeBy,
  // Says that a quantity changes, beside the value it changes by: "a rise of
  // 10 K", "raised 10 °C", "a 10 K drop" (with the inflections the lexicon
  // reads: "rises", "increased").
  Change,
  // Heats, cools or raises the body it acts on, or changes its length or
  // size, by a value written right after that body or right after the verb:
  // "warm 2 kg of water 10 K", "heat a 2 m rod 50 K", "stretches a spring
  // 0.1 m", "is compressed 2 cm" (with the inflections the lexicon reads:
  // "warms", "heated").
  ChangingVerb,
  // Says what a quantity is at some time, before the value it is then: "now
  // 20 °C", "initially 20 °C", "reaching 40 °C" (with the inflections the
  // lexicon reads). A value so said is no change, whatever change word is
  // near.
  State,
  // Counts more than one of what it stands before, or of what a question
  // names before it: "two 70 kg astronauts", "both balls", "a pair of",
  // "a dozen", "five of them", "the two". A relation reads the quantities
  // of one thing, which a count makes several.
  Count,
  // A noun that counts the things after its "of": "a team of four", "a
  // group of astronauts".
  GroupNoun,
  // Counts one of the things, whatever the story counts: "each", "one",
  // "a single" ("the weight of each", "one of them").
  SingleThing,
  // Names several things at once: "they", "their", "them all", "these".
  PluralPronoun,
  // Says whose a thing is, before the thing: "its cart", "his suit".
  PossessivePronoun,
  // Puts what follows beside what stands before it, in one story: "water
  // with salt", "a cart with its load".
  // Apart from Joining ("and", "or", "then"), with which a story joins
  // things: "with" opens the phrase of a value after it ("with 3 kg"), and a
  // question ending on it is not cut off there.
  Together,
  // Sets aside what it stands with, as a model's assumption says what its
  // relation leaves out: "no air resistance", "without friction", "ignoring
  // air resistance", "air resistance is neglected", "negligible friction".
  SetsAside,
  // Says how a statement holds, between what is set aside and the word
  // that sets it aside: "air resistance can be neglected".
  Modal,
  // Heats or cools the body a story tells of, which then stands at no
  // temperature a model may assume for it: "2 mol of gas is warmed", "the
  // gas cools", "heat up", "chilled".
  HeatsOrCools,
  // Says where a change leaves what it changes, before that value: "heated
  // to 400 K", "cooled to 250 K".
  // Apart from ConvertsTo ("into", "to"): "into" leaves a body in another
  // state, at no value ("cooled into ice").
  ChangeEnd,
  // Helps the verb after it, between that verb and its subject, as the
  // forms of "be" (ChangeLink) and the modals do: "its speed does change",
  // "the mass has changed".
  Auxiliary,
  // Written before an adjective, as one word with it or with a dash, says
  // that the adjective does not hold: "non-ohmic", "unsteady",
  // "inconstant".
  NegatingPrefix,
  // Tells what a body of a physical story does, what is done to it or how a
  // quantity of it changes, in every form of the verb: "moves", "is
  // lifted", "melts", "is switched on", "presses", "draws", "changes". A
  // thing's phrase ends before such a verb ("2 kg of oil melts"), which it
  // holds only as a modifier ("2 kg of melted wax"). It makes no word known
  // and changes no value by itself: whether a relation reads the verb is
  // the model's texts' to say, as for any word.
  BodyVerb,
  // The direction a verb or the particle after one takes what it tells of:
  // up ("rises", "is lifted", "heats", "warms", "up") or down ("falls", "is
  // lowered", "cools", "down"). A verb with no direction of its own ("goes",
  // "moves") takes the particle's.
  Raises,
  Lowers,
  // Said right after a verb, with which it is read as one verb phrase, the
  // way the two-word rows read "work out": "heats up", "goes down", "is
  // switched off", "pours out". It gives its direction to a verb with none
  // where it has one ("up", "down"); "on", "off" and "out" are read as
  // written.
  Particle,
  // Says that a time is later than another by the time after it: "its
  // speed after 4 s" asks for the speed 4 s on.
  // Apart from TimeLink, which holds "before" too, the other way, and from
  // Position, which places a term in an order ("the term after the 6th").
  Later,
  // Says which or how many things of a kind the words after it mean: "some
  // oil", "another object", "each cart", "all the angles", "no heat loss".
  // A reading that reads no such word answers for another thing or another
  // count, so each one a question writes is read by a rule of the reading
  // or leaves it in doubt.
  Determiner,
  // Stands before a thing's noun as an article does, naming no one thing of
  // its kind: "2 kg of some oil", "any liquid", "such a body". Apart from
  // the articles, which a thing's phrase may name a known thing after.
  Indefinite,
  // Names a thing other than the one told before: "another object", "the
  // other cart". Apart from the orders ("the second cart"), which place a
  // term as well.
  OtherThing,
  // A particle that tells a thing leaves what holds it: "flows out", "is
  // taken out". Apart from Lowers, which "down" holds and the verbs that
  // lower, and from the particles of no direction ("on", "off").
  Removes,
  // Stands for the story's one thing: "it" of "the force on it". Apart from
  // the plural pronouns ("them") and the persons ("him").
  ThingPronoun,
  // Leads from a quantity, or from a value, to the thing it is across,
  // through, on, in or to: "the voltage across the resistor", "1.2 V across
  // the cell", "the pressure on the surface". Apart from OfWhat ("of"),
  // which takes a part, a function or a rate too, and from ChangeBy ("by",
  // "through"): "work done by the force" is no work of the force's.
  OwnerLead,
  // Leads to the stuff a thing is in or goes through: "immersed in oil",
  // "travels through air". A default held for one stuff ("the fluid is
  // fresh water") is none for another. Apart from OwnerLead, which "in"
  // and "through" hold too and "across" and "on" hold alone.
  MediumLead,

  // The number of classes above, which sizes the set of them; no class.
  ClassCount,
};

// A set of the lexicon's classes.
using WordClasses = ClassSet<WordClass>;

constexpr WordClasses operator|(WordClass a, WordClass b) { return WordClasses(a) | WordClasses(b); }

// The classes that give a word a meaning wherever it stands: a word of one
// of them is known to the reader.
inline constexpr WordClasses kKnownClasses = WordClasses::before(WordClass::StopWord);

// The classes of the verbs a story tells, as written or as an inflection:
// "drives", "flows", "heats", "is stretched", "melts". A thing's phrase
// ends before such a verb.
inline constexpr WordClasses kVerbClasses = WordClass::StoryVerb | WordClass::PhysicalVerb | WordClass::ChangingVerb |
                                            WordClass::HeatsOrCools | WordClass::BodyVerb;
// The directions a verb or its particle takes what it tells of.
inline constexpr WordClasses kDirectionClasses = WordClass::Raises | WordClass::Lowers;

// The classes whose words change the value written beside them ("8
// squared", "the third term is 3", "3 thousandths", "over 1200", "0.3
// recurring", "falls at 2%", "a leg 7 shorter"): a reading that places the
// value and does not apply the word answers another question.
inline constexpr WordClasses kValueChanging =
    WordClass::Operation | WordClass::Relation | WordClass::Order | WordClass::Part | WordClass::Scale |
    WordClass::Bound | WordClass::Repetition | WordClass::Decrease | WordClass::Comparative | WordClass::Position;

}  // namespace qo
