// Whose quantity a relation symbol is, as its description and the labels of
// its kind and role say (symbol_owners.cpp): read once per symbol when the
// index is built and kept in the relation's record, so that placing a
// stated value asks the question whose value it is, never the description
// again. It reads the model's words alone, and no model writes its owners
// apart from its descriptions.
#pragma once

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "ask/index/term_tables.h"
#include "ask/tokens/tokens.h"
#include "qo/pack/pack.h"

namespace qo {

struct SymbolOwner {
  // The noun of the thing the quantity is of, normalised: the noun after
  // the quantity's "of", "across", "through", "on", "in" or "to" that names
  // a thing ("body" of "mass of the body the satellite orbits", "cell" of
  // "emf of the cell", "sound" of "speed of sound"), or else the thing a
  // clause about the quantity names ("body" of "height the body is
  // lifted"). Empty where it names none: a process, an event, a unit or a
  // quantity is no thing ("height of the fall", "heat of fusion", "sound
  // level in decibels", "charge carried by the current"), nor is anything
  // in "spring constant".
  std::string owner;
  // The words that name the quantity apart from its kind and its owner,
  // normalised, and its symbol in lower case: "emf" and "e" of "emf of the
  // cell"; "gravitational", the label's "gravity" and "g" of the
  // gravitational acceleration. No word of its owner or of a clause about
  // another thing is one.
  WordSet role_words;
  // The things a clause about its owner names, normalised: "satellite" of
  // "the body the satellite orbits".
  std::vector<std::string> others;
  // Whether its role words hold more than its symbol.
  bool role_named_apart = false;
};

// The pack's labels as the descriptions are read against them, read once
// per pack: all of them, in label order; the words a label names alone,
// normalised ("current", "emf"), each a quantity and no thing, and of those
// the plain labels' ("current", "force"), which name no role; and per kind
// the index words of its plain labels.
struct OwnerLabels {
  std::span<const LabelEntry> labels;
  WordSet quantities;
  WordSet plain_quantities;
  std::unordered_map<std::string, WordSet> plain_by_kind;
};
OwnerLabels owner_labels_read(std::span<const LabelEntry> labels);

// What the description of `symbol` says of its owner, from its tokens and
// its index words, the labels naming its kind and role and the quantities a
// word alone names.
SymbolOwner read_symbol_owner(const RelationSymbol& symbol, std::vector<Token> tokens, const WordSet& words,
                              const OwnerLabels& labels);

}  // namespace qo
