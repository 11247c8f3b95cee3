// A fixture pack of capabilities shaped like those of the family's other
// models (truth assignments and logic formulas, genotype crosses, routes in a
// network, letter ciphers, word scores), with native procedures written here,
// so that the figure kinds the embedded pack never calls can be planned end
// to end. Shared by the engine's figure tests, the desktop's rasterising test
// and the painter benchmarks.
#pragma once

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qo/base/json.h"
#include "qo/figures/planner.h"
#include "qo/pack/native.h"
#include "qo/pack/pack.h"
#include "qo/pack/runner.h"
#include "../shared/fixture_inputs.h"

namespace figfamily {

// Declares a small pack as JSON and answers its procedure keys with plain C++ functions.
// family_pack loads the JSON and hooks in family_dispatch, which counts the call, logs the text
// inputs and picks the procedure by key. A procedure returns either named outputs, spelled as in
// the JSON, or a refusal with its reason. The call counter and the text log are shared state that
// grows until a caller resets it, as solve does after its base run. The request list at the end is
// read by position in tests, so its order matters.
inline const char* kFamilyPack = R"json({
 "kinds": {"number": {"dim": ["0"], "unit": "1"}},
 "relations": [],
 "procedures": [
  {"key": "vote", "name": "Majority vote", "primary": "holds", "native": true,
   "inputs": [{"symbol": "values", "type": "text", "meaning": "the truth assignment"}],
   "outputs": [{"symbol": "holds", "meaning": "whether most are true"},
               {"symbol": "yes", "kind": "number", "meaning": "number of true values"}]},
  {"key": "weigh", "name": "Weighted sum", "primary": "probability", "native": true,
   "inputs": [{"symbol": "values", "type": "text", "meaning": "the truth assignment"}],
   "outputs": [{"symbol": "probability", "kind": "number", "meaning": "the weighted share of true values"}]},
  {"key": "satisfy", "name": "Satisfiability", "primary": "satisfiable", "native": true,
   "inputs": [{"symbol": "f", "type": "text", "meaning": "the formula"}],
   "outputs": [{"symbol": "satisfiable", "meaning": "Whether some assignment makes it true"},
               {"symbol": "model", "meaning": "a satisfying assignment"},
               {"symbol": "count", "kind": "number", "meaning": "satisfying assignments"}]},
  {"key": "equivalent", "name": "Equivalence", "primary": "equivalent", "native": true,
   "inputs": [{"symbol": "f", "type": "text", "meaning": "the first formula"},
              {"symbol": "g", "type": "text", "meaning": "the second formula"}],
   "outputs": [{"symbol": "equivalent", "meaning": "Whether they agree everywhere"},
               {"symbol": "agree", "kind": "number", "meaning": "assignments where they agree"}]},
  {"key": "cross", "name": "Genetic cross", "primary": "dominant", "native": true,
   "inputs": [{"symbol": "p1", "type": "text", "meaning": "the first parent"},
              {"symbol": "p2", "type": "text", "meaning": "the second parent"},
              {"symbol": "p3", "type": "text", "required": false, "meaning": "a third parent"}],
   "outputs": [{"symbol": "dominant", "kind": "number", "meaning": "Probability of the dominant phenotype (share)"}]},
  {"key": "route", "name": "Shortest route", "primary": "distance", "native": true,
   "inputs": [{"symbol": "edges", "type": "edges", "meaning": "the roads"},
              {"symbol": "start", "type": "text", "meaning": "where to start"},
              {"symbol": "goal", "type": "text", "meaning": "where to go"},
              {"symbol": "at", "type": "matrix", "required": false, "meaning": "where the nodes lie"}],
   "outputs": [{"symbol": "distance", "kind": "number", "meaning": "the shortest distance"},
               {"symbol": "path", "meaning": "the nodes along the route"},
               {"symbol": "reach", "meaning": "the distance to every node"},
               {"symbol": "nearest", "meaning": "the node nearest the start"}]},
  {"key": "tree", "name": "Spanning tree", "primary": "weight", "native": true,
   "inputs": [{"symbol": "edges", "type": "edges", "meaning": "the roads"}],
   "outputs": [{"symbol": "tree_edges", "meaning": "the edges of the tree"},
               {"symbol": "weight", "kind": "number", "meaning": "the tree's weight"}]},
  {"key": "caesar", "name": "Caesar cipher", "primary": "cipher", "native": true,
   "inputs": [{"symbol": "message", "type": "text", "meaning": "the message"},
              {"symbol": "shift", "type": "integer", "meaning": "the shift"}],
   "outputs": [{"symbol": "cipher", "meaning": "the enciphered message"}]},
  {"key": "word_score", "name": "Word score", "primary": "score", "native": true,
   "inputs": [{"symbol": "word", "type": "text", "meaning": "the word"}],
   "outputs": [{"symbol": "score", "kind": "number", "meaning": "Score of the word (points)"}]},
  {"key": "overlap", "name": "Common letters", "primary": "common", "native": true,
   "inputs": [{"symbol": "a", "type": "text", "meaning": "the first word"},
              {"symbol": "b", "type": "text", "meaning": "the second word"}],
   "outputs": [{"symbol": "common", "kind": "number", "meaning": "Letters in common"}]}
 ]})json";

// Every text input a fixture procedure received, in call order.
inline std::vector<std::string>& received_texts() {
  // A static inside an inline function is one object for the whole program, so source files that
  // include this header share the log. Entries have the form name:text.
  static std::vector<std::string> texts;
  return texts;
}

inline size_t& call_count() {
  // Handed out by reference so that a test can reset it by assignment before it starts counting.
  static size_t n = 0;
  return n;
}

inline const std::string& text_in(const qo::InputMap& inputs, const char* name) {
  return qo::fixture::input_as<std::string>(inputs, name);
}

// ---------------------------------------------------------------------------
// Truth assignments: "name = value" pieces between "," and ";".

inline std::vector<std::pair<std::string, bool>> read_assignment(std::string_view text) {
  std::vector<std::pair<std::string, bool>> out;
  std::string piece;
  // Ends one piece. Text without = or : is dropped, so a trailing comma or an empty input adds
  // nothing, and "p = 1, q" gives back p alone.
  auto flush = [&] {
    size_t eq = piece.find_first_of("=:");
    if (eq != std::string::npos) {
      std::string name, value;
      for (char c : piece.substr(0, eq)) {
        // Blanks go from inside a name as well, so "a b = 1" sets ab. A name keeps its case, while
        // a value is lowered before it is compared.
        if (!std::isspace(static_cast<unsigned char>(c))) name += c;
      }
      for (char c : piece.substr(eq + 1)) {
        if (!std::isspace(static_cast<unsigned char>(c))) value += static_cast<char>(std::tolower(c));
      }
      // Any other value counts as false, an empty one included. Repeated names are not merged:
      // "p=1, p=0" gives two entries, and both count in the vote.
      out.push_back({name, value == "1" || value == "true" || value == "t"});
    }
    piece.clear();
  };
  for (char c : text) {
    if (c == ',' || c == ';') {
      flush();
    } else {
      piece += c;
    }
  }
  // The last piece has no separator after it; without this call "p = 1, q = 0" would lose q.
  flush();
  return out;
}

// ---------------------------------------------------------------------------
// Logic formulas: not/~/!, and/&, xor/^, or/|, ->/implies, <->/iff, from the
// tightest to the loosest, over variables and the constants 0, 1, true,
// false.

class Formula {
 public:
  // Keeps a reference to env, not a copy, so the map must outlive the formula.
  Formula(std::string_view text, const std::map<std::string, bool>& env) : env_(env) { tokenize(text); }

  // Parses and evaluates in one pass, starting at the loosest operator. It moves pos_ forward and
  // never back, so one Formula gives its value once; callers build a new one for each assignment.
  std::optional<bool> value() {
    auto v = iff();
    // Tokens left over mean the text was not one whole formula: "p q" stops after p, with pos_ at
    // 1 of 2, and has no value.
    if (!v || pos_ != tokens_.size()) return std::nullopt;
    return v;
  }

  // Only the tokenizer runs here, so names are listed even for a formula that will not parse.
  // Operator words and constants are skipped in any case, but p and P are two variables.
  static std::vector<std::string> variables(std::string_view text) {
    std::map<std::string, bool> none;
    Formula f(text, none);
    std::vector<std::string> out;
    for (const std::string& t : f.tokens_) {
      if (is_name(t) && !is_word(t) && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
    }
    // The sorted order becomes the bit order in for_each_assignment, so the rows do not depend on
    // which variable the formula mentions first.
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  // tokenize stores no empty token, so t[0] is there to read.
  static bool is_name(const std::string& t) { return std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '_'; }
  static std::string lower(std::string t) {
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
  }
  static bool is_word(const std::string& t) {
    static const char* words[] = {"and", "or", "not", "xor", "implies", "iff", "true", "false"};
    return std::find(std::begin(words), std::end(words), lower(t)) != std::end(words);
  }

  // Splits the text without refusing anything. An unknown sign such as $ becomes a token of its
  // own, and the parser then fails on it.
  void tokenize(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
      char c = s[i];
      if (std::isspace(static_cast<unsigned char>(c))) {
        ++i;
      } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
        // The run is taken whole even when it starts with a digit, so "1a" is one token. It is
        // neither a constant nor a name, and atom finds no value for it.
        size_t j = i;
        while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_')) ++j;
        tokens_.emplace_back(s.substr(i, j - i));
        i = j;
      } else if (s.substr(i, 3) == "<->") {
        // Without this branch < would be stored alone with -> after it, and iff would not see its
        // sign. substr clips at the end of the text, so a short tail simply does not match.
        tokens_.emplace_back("<->");
        i += 3;
      } else if (s.substr(i, 2) == "->") {
        tokens_.emplace_back("->");
        i += 2;
      } else {
        tokens_.emplace_back(1, c);
        ++i;
      }
    }
  }

  // Moves on only when a token matches, so a failed take leaves the token for a looser level to
  // try. Options must be in lower case, since the token is lowered before the comparison.
  bool take(std::initializer_list<const char*> options) {
    if (pos_ >= tokens_.size()) return false;
    std::string t = lower(tokens_[pos_]);
    for (const char* o : options) {
      if (t == o) {
        ++pos_;
        return true;
      }
    }
    return false;
  }

  // Groups to the left: p <-> q <-> r compares the result of the first pair with r. In all the
  // levels an empty optional means unreadable text and is passed straight up; it is not the same
  // as false.
  std::optional<bool> iff() {
    auto a = implies();
    while (a && take({"<->", "iff"})) {
      auto b = implies();
      if (!b) return std::nullopt;
      a = *a == *b;
    }
    return a;
  }
  std::optional<bool> implies() {
    auto a = disjunction();
    if (a && take({"->", "implies"})) {
      // Calling itself for the right side groups a chain to the right. With p = 0, q = 1, r = 0, p
      // -> (q -> r) is true, whereas grouping to the left would make it false.
      auto b = implies();
      if (!b) return std::nullopt;
      return !*a || *b;
    }
    return a;
  }
  std::optional<bool> disjunction() {
    auto a = exclusive();
    while (a && take({"|", "or"})) {
      // The right side is parsed even when the left is already true. Skipping it would leave its
      // tokens unread, and value would then refuse the formula.
      auto b = exclusive();
      if (!b) return std::nullopt;
      a = *a || *b;
    }
    return a;
  }
  // A chain gives the parity: a ^ b ^ c is true when one or three of them are true.
  std::optional<bool> exclusive() {
    auto a = conjunction();
    while (a && take({"^", "xor"})) {
      auto b = conjunction();
      if (!b) return std::nullopt;
      a = *a != *b;
    }
    return a;
  }
  // Sits below disjunction, so "a or b and c" is read as a or (b and c).
  std::optional<bool> conjunction() {
    auto a = negation();
    while (a && take({"&", "and"})) {
      auto b = negation();
      if (!b) return std::nullopt;
      a = *a && *b;
    }
    return a;
  }
  // Takes only another negation or an atom, so "not p and q" means (not p) and q, and "not not p"
  // works through the recursion.
  std::optional<bool> negation() {
    if (take({"~", "!", "not"})) {
      auto a = negation();
      if (!a) return std::nullopt;
      return !*a;
    }
    return atom();
  }
  std::optional<bool> atom() {
    if (pos_ >= tokens_.size()) return std::nullopt;
    if (take({"("})) {
      // A parenthesis starts again at the loosest level, so any operator may stand inside it.
      auto a = iff();
      if (!a || !take({")"})) return std::nullopt;
      return a;
    }
    // The token is used up before it is known to be a value. That does no harm, because a failure
    // here abandons the whole parse.
    std::string t = tokens_[pos_++];
    std::string low = lower(t);
    if (low == "1" || low == "true") return true;
    if (low == "0" || low == "false") return false;
    // Looks up the original spelling, not the lowered one, to match the names that variables
    // collected.
    auto it = env_.find(t);
    if (it == env_.end()) return std::nullopt;
    return it->second;
  }

  const std::map<std::string, bool>& env_;
  std::vector<std::string> tokens_;
  size_t pos_ = 0;
};

// Calls `each` with every assignment of the variables (the first variable
// the most significant bit); false when a formula cannot be read.
template <typename F>
bool for_each_assignment(const std::vector<std::string>& variables, F each) {
  // With three variables, row 5 is binary 101: the first is true, the second false, the third
  // true. With no variables there is still one row with an empty env, so a formula made of
  // constants is evaluated once.
  size_t n = variables.size();
  for (uint64_t r = 0; r < (uint64_t{1} << n); ++r) {
    std::map<std::string, bool> env;
    for (size_t i = 0; i < n; ++i) env[variables[i]] = ((r >> (n - 1 - i)) & 1) != 0;
    if (!each(env)) return false;
  }
  return true;
}

// Evaluates the formula under each assignment and counts the true rows: (p -> q) and (q -> r)
// holds in 4 of 8, so count is 4. An empty text has one row, fails to parse there and is refused.
inline qo::NativeResult satisfy(const qo::InputMap& inputs) {
  const std::string& f = text_in(inputs, "f");
  std::vector<std::string> variables = Formula::variables(f);
  int64_t count = 0;
  std::optional<qo::Json> model;
  bool read = for_each_assignment(variables, [&](const std::map<std::string, bool>& env) {
    auto v = Formula(f, env).value();
    if (!v) return false;
    // Keeps the first true row only. For p or q that is row 1, with p false and q true.
    if (*v && !model) {
      model = qo::Json::object();
      for (const auto& [name, value] : env) model->set(name, qo::Json::boolean(value));
    }
    count += *v ? 1 : 0;
    return true;
  });
  if (!read) return qo::NativeRejected{"refused: cannot read the formula"};
  std::vector<std::pair<std::string, qo::Json>> out = {{"satisfiable", qo::Json::boolean(count > 0)}};
  // A formula that is never true gives no model output at all, next to satisfiable false and count
  // 0.
  if (model) out.push_back({"model", *model});
  out.push_back({"count", qo::Json::number(count)});
  return qo::NativeOutputs{out, 0.0};
}

inline qo::NativeResult equivalent(const qo::InputMap& inputs) {
  const std::string& f = text_in(inputs, "f");
  const std::string& g = text_in(inputs, "g");
  // The joined text is used only to collect the names of both formulas; "and" is a reserved word
  // and adds none. A variable found in just one formula still doubles the rows.
  std::vector<std::string> variables = Formula::variables(f + " and " + g);
  int64_t agree = 0;
  uint64_t rows = 0;
  bool read = for_each_assignment(variables, [&](const std::map<std::string, bool>& env) {
    auto a = Formula(f, env).value();
    auto b = Formula(g, env).value();
    if (!a || !b) return false;
    agree += *a == *b ? 1 : 0;
    ++rows;
    return true;
  });
  if (!read) return qo::NativeRejected{"refused: cannot read the formulas"};
  // Equivalent means agreeing in every row: "p -> q" and "not p or q" agree in 4 of 4.
  return qo::NativeOutputs{
      {{"equivalent", qo::Json::boolean(static_cast<uint64_t>(agree) == rows)}, {"agree", qo::Json::number(agree)}},
      0.0};
}

// ---------------------------------------------------------------------------
// Genotypes: the chance that a child of the parents shows every dominant
// trait, genes inherited independently.

inline double recessive_share(char a, char b) {
  // Each lower-case letter adds a half: AA gives 0, Aa 0.5 and aa 1, the chance that this parent
  // passes on the recessive form.
  return ((std::islower(static_cast<unsigned char>(a)) ? 1 : 0) +
          (std::islower(static_cast<unsigned char>(b)) ? 1 : 0)) /
         2.0;
}

inline qo::NativeResult cross(const qo::InputMap& inputs) {
  std::vector<std::string> parents = {text_in(inputs, "p1"), text_in(inputs, "p2")};
  if (inputs.count("p3")) parents.push_back(text_in(inputs, "p3"));
  for (const std::string& p : parents) {
    // A gene is a pair of letters, so an odd length is refused along with unequal lengths.
    if (p.size() != parents[0].size() || p.size() % 2 != 0) return qo::NativeRejected{"refused: different genes"};
    for (size_t i = 0; i < p.size(); ++i) {
      // Case is ignored but position is not: AaBb against BbAa is refused, because the genes stand
      // in another order.
      if (std::tolower(static_cast<unsigned char>(p[i])) != std::tolower(static_cast<unsigned char>(parents[0][i])))
        return qo::NativeRejected{"refused: different genes"};
    }
  }
  // Only the first two parents are crossed; a third only has to match.
  double p = 1;
  // A gene shows the dominant trait unless both parents pass on the recessive form. AaBb with aaBb
  // gives (1 - 0.5 * 1) * (1 - 0.5 * 0.5) = 0.5 * 0.75 = 0.375.
  for (size_t i = 0; i < parents[0].size(); i += 2) {
    p *= 1 - recessive_share(parents[0][i], parents[0][i + 1]) * recessive_share(parents[1][i], parents[1][i + 1]);
  }
  return qo::NativeOutputs{{{"dominant", qo::Json::number(p)}}, 0.0};
}

// ---------------------------------------------------------------------------
// Networks

inline std::vector<std::string> nodes_of(const std::vector<qo::InputEdge>& edges) {
  // Nodes keep the order of their first appearance. That position is the index route works with,
  // and it is also the order of its reach output.
  std::vector<std::string> nodes;
  for (const auto& e : edges) {
    for (const std::string& n : {e.u, e.v}) {
      if (std::find(nodes.begin(), nodes.end(), n) == nodes.end()) nodes.push_back(n);
    }
  }
  return nodes;
}

inline qo::NativeResult route(const qo::InputMap& inputs) {
  const auto& edges = qo::fixture::input_as<std::vector<qo::InputEdge>>(inputs, "edges");
  std::vector<std::string> nodes = nodes_of(edges);
  // An unknown name gives nodes.size(), one past the last index, which the check below turns into
  // a refusal.
  auto index = [&](const std::string& name) {
    return static_cast<size_t>(std::find(nodes.begin(), nodes.end(), name) - nodes.begin());
  };
  size_t start = index(text_in(inputs, "start"));
  size_t goal = index(text_in(inputs, "goal"));
  if (start == nodes.size() || goal == nodes.size()) return qo::NativeRejected{"refused: unknown node"};
  std::vector<double> dist(nodes.size(), INFINITY);
  // The value nodes.size() stands for "no predecessor" and ends the walk back from the goal.
  std::vector<size_t> prev(nodes.size(), nodes.size());
  dist[start] = 0;
  // Bellman-Ford: small graphs, undirected edges.
  for (size_t round = 0; round < nodes.size(); ++round) {
    for (const auto& e : edges) {
      size_t a = index(e.u), b = index(e.v);
      double w = e.weight.value_or(1);
      // Infinity plus a weight is not less than infinity, so a node not reached yet passes nothing
      // on. An edge without a weight counts as 1.
      if (dist[a] + w < dist[b]) dist[b] = dist[a] + w, prev[b] = a;
      if (dist[b] + w < dist[a]) dist[a] = dist[b] + w, prev[a] = b;
    }
  }
  if (!std::isfinite(dist[goal])) return qo::NativeRejected{"no solution: the goal cannot be reached"};
  qo::Json path = qo::Json::array();
  std::vector<std::string> reversed;
  // prev leads from the goal back to the start, so the names are collected backwards and turned
  // round below. In the first network request A to E costs 4 + 3 + 1 = 8 along A, B, C, E.
  for (size_t at = goal; at != nodes.size(); at = prev[at]) reversed.push_back(nodes[at]);
  for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) path.push(qo::Json::string(*it));
  qo::Json reach = qo::Json::array();
  size_t nearest = nodes.size();
  for (size_t i = 0; i < nodes.size(); ++i) {
    // JSON has no infinity, so -1 marks a node that cannot be reached.
    reach.push(qo::Json::number(std::isfinite(dist[i]) ? dist[i] : -1.0));
    // The start is skipped, since its own distance of 0 would win. The strict comparison keeps the
    // earlier node on a tie.
    if (i != start && std::isfinite(dist[i]) && (nearest == nodes.size() || dist[i] < dist[nearest])) nearest = i;
  }
  std::vector<std::pair<std::string, qo::Json>> out = {
      {"distance", qo::Json::number(dist[goal])}, {"path", path}, {"reach", reach}};
  if (nearest != nodes.size()) out.push_back({"nearest", qo::Json::string(nodes[nearest])});
  return qo::NativeOutputs{out, 0.0};
}

// Kruskal's tree over the edges in order of weight.
inline qo::NativeResult tree(const qo::InputMap& inputs) {
  // Taken as a copy because the sort below reorders it.
  auto edges = qo::fixture::input_as<std::vector<qo::InputEdge>>(inputs, "edges");
  std::vector<std::string> nodes = nodes_of(edges);
  // A stable sort keeps edges of equal weight in input order, so the tree chosen is the same on
  // each run.
  std::stable_sort(edges.begin(), edges.end(),
                   [](const auto& a, const auto& b) { return a.weight.value_or(1) < b.weight.value_or(1); });
  // Each node starts as the root of its own group; two nodes are connected when root gives the
  // same index for both.
  std::vector<size_t> group(nodes.size());
  for (size_t i = 0; i < group.size(); ++i) group[i] = i;
  auto root = [&](size_t i) {
    while (group[i] != i) i = group[i];
    return i;
  };
  qo::Json chosen = qo::Json::array();
  double weight = 0;
  for (const auto& e : edges) {
    size_t a = root(static_cast<size_t>(std::find(nodes.begin(), nodes.end(), e.u) - nodes.begin()));
    size_t b = root(static_cast<size_t>(std::find(nodes.begin(), nodes.end(), e.v) - nodes.begin()));
    // Both ends are connected already, so this edge would close a loop. For P-Q 2, Q-R 1, P-R 4,
    // R-S 3 this drops P-R and leaves a weight of 1 + 2 + 3 = 6.
    if (a == b) continue;
    // a and b are roots, so this one link joins two whole groups. If the network falls into
    // separate parts, the result holds a tree for each.
    group[a] = b;
    qo::Json pair = qo::Json::array();
    pair.push(qo::Json::string(e.u));
    pair.push(qo::Json::string(e.v));
    chosen.push(std::move(pair));
    weight += e.weight.value_or(1);
  }
  return qo::NativeOutputs{{{"tree_edges", chosen}, {"weight", qo::Json::number(weight)}}, 0.0};
}

// ---------------------------------------------------------------------------
// Words

inline qo::NativeResult caesar(const qo::InputMap& inputs) {
  std::string text = text_in(inputs, "message");
  // The remainder of a negative number is negative in C++, so 26 is added and the remainder taken
  // again: a shift of -1 becomes 25.
  int64_t shift = ((qo::fixture::input_as<int64_t>(inputs, "shift") % 26) + 26) % 26;
  for (char& c : text) {
    // Wraps past z: y with shift 3 is (24 + 3) % 26 = 1, which is b. Characters other than letters
    // pass through unchanged.
    if (c >= 'a' && c <= 'z') c = static_cast<char>('a' + (c - 'a' + shift) % 26);
    if (c >= 'A' && c <= 'Z') c = static_cast<char>('A' + (c - 'A' + shift) % 26);
  }
  return qo::NativeOutputs{{{"cipher", qo::Json::string(text)}}, 0.0};
}

// Letter values 1 to 26; a blank scores nothing.
inline int64_t letter_points(std::string_view word) {
  int64_t points = 0;
  for (char c : word) {
    // Capitals score like small letters: "cab" and "Cab" both give 3 + 1 + 2 = 6.
    if (std::isalpha(static_cast<unsigned char>(c))) points += std::tolower(static_cast<unsigned char>(c)) - 'a' + 1;
  }
  return points;
}

inline qo::NativeResult overlap(const qo::InputMap& inputs) {
  const std::string& a = text_in(inputs, "a");
  const std::string& b = text_in(inputs, "b");
  int64_t common = 0;
  for (char c = 'a'; c <= 'z'; ++c) {
    // Asks whether the letter occurs, not how often, and looks at small letters only. For painter
    // and network the loop finds e, n, r and t.
    auto in = [c](const std::string& s) { return s.find(c) != std::string::npos; };
    common += in(a) && in(b) ? 1 : 0;
  }
  return qo::NativeOutputs{{{"common", qo::Json::number(common + static_cast<int64_t>(a.size()))}}, 0.0};
}

inline qo::NativeResult family_dispatch(std::string_view key, const qo::InputMap& inputs) {
  // Counted before anything can be refused, so a refused run is part of the tally too.
  ++call_count();
  for (const auto& [name, value] : inputs) {
    if (const auto* s = std::get_if<std::string>(&value)) received_texts().push_back(name + ":" + *s);
  }
  if (key == "vote" || key == "weigh") {
    auto values = read_assignment(text_in(inputs, "values"));
    // Refusing an assignment without pairs also keeps total above zero for the division below.
    if (values.empty()) return qo::NativeRejected{"refused: no values"};
    // A switch that must stay off: the figures' runs with it on are refused.
    for (const auto& [name, on] : values) {
      if (name == "z" && on) return qo::NativeRejected{"refused: z must be false"};
    }
    int64_t yes = 0;
    double weighted = 0, total = 0;
    for (size_t i = 0; i < values.size(); ++i) {
      yes += values[i].second ? 1 : 0;
      // An entry weighs as much as its position from 1. For a=1, b=0, c=1, d=1, e=0, f=1 the share
      // is (1 + 3 + 4 + 6) / 21 = 2/3.
      weighted += values[i].second ? static_cast<double>(i + 1) : 0;
      total += static_cast<double>(i + 1);
    }
    if (key == "weigh") return qo::NativeOutputs{{{"probability", qo::Json::number(weighted / total)}}, 0.0};
    // A strict majority without fractions: two of three gives 4 > 3, while a tie of two in four
    // gives 4 > 4 and does not hold.
    bool holds = 2 * static_cast<size_t>(yes) > values.size();
    return qo::NativeOutputs{{{"holds", qo::Json::boolean(holds)}, {"yes", qo::Json::number(yes)}}, 0.0};
  }
  if (key == "satisfy") return satisfy(inputs);
  if (key == "equivalent") return equivalent(inputs);
  if (key == "cross") return cross(inputs);
  if (key == "route") return route(inputs);
  if (key == "tree") return tree(inputs);
  if (key == "caesar") return caesar(inputs);
  if (key == "word_score") {
    return qo::NativeOutputs{{{"score", qo::Json::number(letter_points(text_in(inputs, "word")))}}, 0.0};
  }
  if (key == "overlap") return overlap(inputs);
  return qo::NativeNotHandled{};
}

// The loaded fixture pack with its dispatcher, built once.
inline const qo::Pack& family_pack() {
  static const qo::Pack pack = [] {
    // The JSON above has to load, since the next line takes the result as present.
    auto loaded = qo::pack_load(kFamilyPack);
    qo::Pack p = std::move(*loaded);
    // The dispatcher is set while the pack is still a local value; callers only get it as const.
    p.native = family_dispatch;
    return p;
  }();
  return pack;
}

// Elapsed time measured with this clock is zero, so a time limit cannot make a test depend on the
// speed of the machine.
inline uint64_t still_clock() { return 0; }

// A solved run of the fixture pack as the planner sees it: the working
// record and a fresh calibrated budget capped at `max_runs` runs (with the
// clock standing still and no counted steps, exactly that many are left).
struct Solved {
  qo::FigureContext ctx;
  qo::FigureBudget budget;
};

// Runs the procedure once and builds the planner's context from that outcome. A request that is
// not valid JSON, or a base run that is not solved, gives no value, so callers must check before
// use.
inline std::optional<Solved> solve(std::string_view key, std::string_view inputs_json,
                                   uint64_t max_runs = qo::kFigureMaxRuns) {
  const qo::Pack& pack = family_pack();
  // Wraps the bare inputs in a request object so that the planner's own request reader can take
  // them.
  auto request = qo::json_parse("{\"inputs\": " + std::string(inputs_json) + "}");
  if (!request) return std::nullopt;
  std::vector<qo::NamedInput> inputs = qo::fig_read_request(*request).inputs;
  qo::Outcome base = qo::run(pack, key, inputs, std::nullopt);
  if (base.code != qo::OutcomeCode::Solved) return std::nullopt;
  Solved s{qo::fig_context_of(pack, key, base, inputs),
           qo::fig_budget_start(pack, std::string(key), std::nullopt, max_runs, std::nullopt, still_clock)};
  qo::fig_budget_calibrate(s.budget, 0);
  // Reset after the base run, so that a test sees only the calls and texts that come later.
  call_count() = 0;
  received_texts().clear();
  return s;
}

// A declaration of one input, as the planner copies it, for working records
// built by hand.
inline qo::InputDecl decl(std::string symbol, std::string type) {
  qo::InputDecl d;
  // The spec gets copies first and the moves come last; the other way round it would receive
  // emptied strings.
  d.spec.symbol = symbol;
  d.spec.type = type;
  d.symbol = std::move(symbol);
  d.type = std::move(type);
  return d;
}

// An output of a working record built by hand, its value given as JSON.
inline qo::FigureOutput output(std::string name, std::string_view json) {
  // The text must be valid JSON, as the parsed value is dereferenced directly.
  return qo::FigureOutput{std::move(name), "", "", *qo::json_parse(json)};
}

// Requests of the shapes the family's models give, one or more per figure
// kind.
struct FamilyRequest {
  // The planner test picks the expected title by this text, and a kind it does not know falls
  // through to the prefix table's title.
  const char* kind;
  // Must end in its closing brace, with nothing after it: the planner test cuts off the last
  // character to append a budget.
  const char* request;
};

inline const std::vector<FamilyRequest>& family_requests() {
  // New requests belong at the end, since tests pick entries 1, 5, 7 and 12 by position. The ~ in
  // the raw strings is needed because a formula ending in a parenthesis before a quote would close
  // a plain raw string.
  static const std::vector<FamilyRequest> requests = {
      {"truth table", R"~({"key": "vote", "inputs": {"values": "p = 1, q = 0, r = 1"}})~"},
      {"karnaugh map", R"~({"key": "weigh", "inputs": {"values": "a=1, b=0, c=1, d=1, e=0, f=1"}})~"},
      {"truth table", R"~({"key": "satisfy", "inputs": {"f": "(p -> q) and (q -> r)"}})~"},
      {"karnaugh map", R"~({"key": "satisfy", "inputs": {"f": "a and (b or c) and not (d xor e)"}})~"},
      {"truth table", R"~({"key": "equivalent", "inputs": {"f": "p -> q", "g": "not p or q"}})~"},
      {"genotype", R"~({"key": "cross", "inputs": {"p1": "AaBb", "p2": "aaBb"}})~"},
      {"genotype", R"~({"key": "cross", "inputs": {"p1": "AaBbCcDdEeFfGgHh", "p2": "AaBbCcDdEeFfGgHh"}})~"},
      {"network",
       R"~({"key": "route", "inputs": {"edges": "A-B 4, B-C 3, A-D 2, D-C 6, C-E 1", "start": "A", "goal": "E"}})~"},
      {"network", R"~({"key": "route", "inputs": {"edges": "0-1 1, 1-2 2, 2-3 1, 0-3 5", "start": "0", "goal": "2",
                                                "at": "0 0; 4 0; 4 3; 0 3"}})~"},
      {"network", R"~({"key": "tree", "inputs": {"edges": "P-Q 2, Q-R 1, P-R 4, R-S 3"}})~"},
      {"letter shift", R"~({"key": "caesar", "inputs": {"message": "Hello, World", "shift": 3}})~"},
      {"prefix plot", R"~({"key": "word_score", "inputs": {"word": "encipher"}})~"},
      {"prefix table", R"~({"key": "overlap", "inputs": {"a": "painter", "b": "network"}})~"},
  };
  return requests;
}

}  // namespace figfamily
