// Recursive-descent parser of Python expression syntax over the tokens of
// the expression tokenizer. One function per precedence level, loosest
// first; each reads its operands with the level below. Constructs with no
// symbolic meaning are parsed completely (so that bad text is refused) and
// folded into an unsupported leaf as soon as they are read, carrying only
// the size the reader's complexity limit counts.
#include "symbolic/expr_parser.h"

#include <algorithm>
#include <array>

#include "base/decimal_text.h"
#include "qo/base/ascii.h"
#include "qo/base/num.h"

namespace qo {

namespace {

// The lookup is a linear search, so the order of the words is free. The array length must change
// along with the list: a spare slot would hold an empty word, which would then count as a keyword.
constexpr std::array<std::string_view, 35> kKeywords = {
    "False", "None",     "True",  "and",    "as",   "assert", "async",  "await",    "break",
    "class", "continue", "def",   "del",    "elif", "else",   "except", "finally",  "for",
    "from",  "global",   "if",    "import", "in",   "is",     "lambda", "nonlocal", "not",
    "or",    "pass",     "raise", "return", "try",  "while",  "with",   "yield"};

SymAstPtr make_node(SymAstKind kind, uint64_t size) {
  auto node = std::make_unique<SymAst>();
  node->kind = kind;
  node->size = size;
  return node;
}

SymAstPtr make_unsupported(uint64_t size) { return make_node(SymAstKind::AstUnsupported, size); }

// Both sizes are read before the children are moved into the node; after the moves the pointers
// are null. A name has size 2, so a + b has size 2 + 2 + 2 = 6.
SymAstPtr make_binary(SymAstPtr left, SymAstPtr right, char op) {
  auto node = make_node(SymAstKind::AstBinary, left->size + right->size + 2);
  node->op = op;
  node->children.push_back(std::move(left));
  node->children.push_back(std::move(right));
  return node;
}

SymAstPtr make_unary(SymAstPtr operand, char op) {
  auto node = make_node(SymAstKind::AstUnary, operand->size + 2);
  node->op = op;
  node->children.push_back(std::move(operand));
  return node;
}

// "0x1f", "0o17", "0b101" (lower-cased): the integer, or null.
SymAstPtr parse_prefixed_integer(std::string_view text) {
  // The caller has already checked for a leading 0 and one of x, o or b, so text[1] exists and
  // whatever is neither x nor o is binary.
  int radix = text[1] == 'x' ? 16 : text[1] == 'o' ? 8 : 2;
  std::string_view digits = text.substr(2);
  // One underscore may follow the prefix, as in 0x_1f. A second one is left at the front of the
  // digits, where number_strip_underscores refuses it.
  if (!digits.empty() && digits[0] == '_') digits.remove_prefix(1);
  std::optional<std::string> stripped = number_strip_underscores(digits);
  if (!stripped || stripped->empty()) return nullptr;
  for (char c : *stripped) {
    int value = ascii_hex_value(c);
    // Each digit is checked against the radix before set_str, whose result is not looked at: 0o19
    // stops at 9 and 0b12 at 2.
    if (value < 0 || value >= radix) return nullptr;
  }
  auto node = make_node(SymAstKind::AstInt, 1);
  node->integer.set_str(*stripped, radix);
  return node;
}

// Digits, then an optional fraction and exponent: a float; digits alone: an
// integer, where a leading zero is allowed only in zero itself.
SymAstPtr parse_decimal_literal(std::string_view text) {
  std::optional<DecimalParts> parts = scan_decimal(text, DecimalDialect::Expression);
  if (!parts) return nullptr;
  std::string plain = without_underscores(text);
  if (!parts->has_point && !parts->has_exponent) {
    // The test runs on the text without underscores, so 0_7 is refused just like 07, while 000 and
    // 0_0 are zero. A float such as 007.5 never gets here, because it has a point.
    if (plain.size() > 1 && plain[0] == '0' && plain.find_first_not_of('0') != std::string::npos) return nullptr;
    auto node = make_node(SymAstKind::AstInt, 1);
    node->integer.set_str(plain, 10);
    return node;
  }
  double value = 0.0;
  if (!decimal_text_to_double(plain, value)) return nullptr;
  auto node = make_node(SymAstKind::AstFloat, 1);
  node->number = value;
  return node;
}

// Expects lower-case text. A prefixed literal is split off first, so the decimal reader never sees
// one. For an imaginary literal such as 3j the part before the j must itself read as a literal;
// its value is then dropped and a constant leaf of size 1 remains.
SymAstPtr parse_lowered_literal(std::string_view text) {
  bool prefixed = text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'o' || text[1] == 'b');
  if (prefixed) return parse_prefixed_integer(text);
  if (!text.empty() && text.back() == 'j') {
    if (!parse_lowered_literal(text.substr(0, text.size() - 1))) return nullptr;
    return make_node(SymAstKind::AstConstant, 1);
  }
  return parse_decimal_literal(text);
}

}  // namespace

// The match is case-sensitive: True is a keyword, true is an ordinary name.
bool sym_is_keyword(std::string_view word) {
  return std::find(kKeywords.begin(), kKeywords.end(), word) != kKeywords.end();
}

uint64_t ast_size(const SymAst& node) { return node.size; }

std::optional<std::string> number_strip_underscores(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '_') {
      out.push_back(text[i]);
      continue;
    }
    // Hexadecimal digits count as neighbours so that one test serves all radices. In 1__0 each
    // underscore has another underscore beside it, so the text is refused; 1_000 becomes 1000.
    bool between_digits =
        i > 0 && i + 1 < text.size() && is_ascii_hex_digit(text[i - 1]) && is_ascii_hex_digit(text[i + 1]);
    if (!between_digits) return std::nullopt;
  }
  return out;
}

// Lower-casing once here lets the helpers test only for x, o, b and j, while 0X1F and 3J still
// read.
SymAstPtr parse_number_literal(std::string_view text) { return parse_lowered_literal(ascii_lower(text)); }

// Counts one level of rule nesting for as long as it lives; a parse nests
// at most max_nesting_depth rules deep.
class ParseNesting {
 public:
  // The level is counted before too_deep is asked, and the destructor takes it back on each return
  // path, including the refusal itself. Copying is deleted because a second destructor would count
  // down twice. parse_test, parse_not_test and parse_factor hold one of these, and the grammar's
  // recursion passes through at least one of them; a plain bracket passes through all three and
  // costs three levels.
  explicit ParseNesting(SymParser& parser) : parser_(parser) { ++parser_.nesting_; }
  ~ParseNesting() { --parser_.nesting_; }
  ParseNesting(const ParseNesting&) = delete;
  ParseNesting& operator=(const ParseNesting&) = delete;
  bool too_deep() const { return parser_.nesting_ > max_nesting_depth; }

 private:
  SymParser& parser_;
};

// A look past the end yields the last token, TokEnd, so callers need no bounds check. The token
// list must not be empty, or size() - 1 would wrap around.
const SymToken& SymParser::peek_at(size_t ahead) const {
  size_t k = std::min(index_ + ahead, tokens_.size() - 1);
  return tokens_[k];
}

// The kind is compared as well as the text, because string tokens carry no text and names share
// the same field.
bool SymParser::at_op(std::string_view op) const {
  const SymToken& t = peek();
  return t.kind == SymTokenKind::TokOp && t.text == op;
}

bool SymParser::at_keyword(std::string_view word) const {
  const SymToken& t = peek();
  return t.kind == SymTokenKind::TokName && t.text == word;
}

bool SymParser::at_name() const { return peek().kind == SymTokenKind::TokName; }

// Standing still on TokEnd keeps index_ inside the list, which peek() relies on since it reads
// without a check.
void SymParser::advance() {
  if (peek().kind != SymTokenKind::TokEnd) ++index_;
}

// Reads a starred expression, a test or an assignment expression and stops there. Tokens that
// follow are left unread, so a caller wanting the whole text to be one expression must check for
// TokEnd afterwards. The size of x := 5 is 2 + 1 + 1 = 4.
SymAstPtr SymParser::parse_expression() {
  if (at_op("*")) {
    advance();
    SymAstPtr operand = parse_or_expr();
    if (!operand) return nullptr;
    return make_unsupported(operand->size + 2);
  }
  SymAstPtr first = parse_test();
  if (!first || !at_op(":=")) return first;
  advance();
  SymAstPtr second = parse_test();
  if (!second) return nullptr;
  return make_unsupported(first->size + second->size + 1);
}

// Without an "if" the inner node is handed up untouched, which is how a symbolic expression passes
// through this level. The alternative is read by parse_test again, so a if c else b if d else e
// groups to the right. The size of a if c else b is 2 + 2 + 2 + 1 = 7.
SymAstPtr SymParser::parse_test() {
  ParseNesting nesting(*this);
  if (nesting.too_deep()) return nullptr;
  if (at_keyword("lambda")) return parse_lambda();
  SymAstPtr body = parse_or_test();
  if (!body || !at_keyword("if")) return body;
  advance();
  SymAstPtr condition = parse_or_test();
  if (!condition || !at_keyword("else")) return nullptr;
  advance();
  SymAstPtr alternative = parse_test();
  if (!alternative) return nullptr;
  return make_unsupported(body->size + condition->size + alternative->size + 1);
}

// lambda a, *b, c=d: body. A default value must itself be a plain name.
SymAstPtr SymParser::parse_lambda() {
  advance();
  uint64_t parameters = 0;
  // The loop cannot run past the end of the tokens: TokEnd is neither a name nor one of the
  // accepted signs, so it returns null. A default value's name is counted like a parameter, so
  // lambda c=d: c has size 2 + 2 * 2 + 2 = 8.
  while (!at_op(":")) {
    const SymToken& t = peek();
    if (t.kind == SymTokenKind::TokName && !sym_is_keyword(t.text)) {
      ++parameters;
    } else if (!(at_op(",") || at_op("/") || at_op("*") || at_op("=") || at_op("**"))) {
      return nullptr;
    }
    advance();
  }
  advance();
  SymAstPtr body = parse_test();
  if (!body) return nullptr;
  return make_unsupported(body->size + 2 * parameters + 2);
}

// The next tighter level is passed as a member pointer so that "or" and "and" share one loop. A
// chain is one flat node: the 2 is added once, whatever the number of operands, so a or b or c has
// size 6 + 2 = 8.
SymAstPtr SymParser::parse_bool_chain(std::string_view keyword, SymAstPtr (SymParser::*next)()) {
  SymAstPtr first = (this->*next)();
  if (!first || !at_keyword(keyword)) return first;
  uint64_t size = first->size;
  while (at_keyword(keyword)) {
    advance();
    SymAstPtr operand = (this->*next)();
    if (!operand) return nullptr;
    size += operand->size;
  }
  return make_unsupported(size + 2);
}

SymAstPtr SymParser::parse_or_test() { return parse_bool_chain("or", &SymParser::parse_and_test); }
SymAstPtr SymParser::parse_and_test() { return parse_bool_chain("and", &SymParser::parse_not_test); }

// "not" takes another not-test as its operand, so not a == b negates the whole comparison.
// Comparisons chain into one leaf: a < b < c has size 2 + 6 + 1 = 9.
SymAstPtr SymParser::parse_not_test() {
  ParseNesting nesting(*this);
  if (nesting.too_deep()) return nullptr;
  if (at_keyword("not")) {
    advance();
    SymAstPtr operand = parse_not_test();
    if (!operand) return nullptr;
    return make_unsupported(operand->size + 2);
  }
  SymAstPtr first = parse_or_expr();
  if (!first) return nullptr;
  uint64_t comparisons = 0;
  uint64_t size = first->size;
  bool failed = false;
  while (consume_comparison_operator(failed)) {
    SymAstPtr operand = parse_or_expr();
    if (!operand) return nullptr;
    ++comparisons;
    size += operand->size;
  }
  // The loop ends with false both when no operator follows and when a lone "not" was consumed.
  // Only this flag tells the two apart, so that a not b is refused rather than read as a.
  if (failed) return nullptr;
  if (comparisons == 0) return first;
  return make_unsupported(comparisons + size + 1);
}

// Consumes "in", "not in", "is", "is not" or a comparison sign; a "not"
// that is not followed by "in" sets `failed`.
bool SymParser::consume_comparison_operator(bool& failed) {
  if (at_keyword("in")) {
    advance();
    return true;
  }
  if (at_keyword("not")) {
    advance();
    if (!at_keyword("in")) {
      failed = true;
      return false;
    }
    advance();
    return true;
  }
  if (at_keyword("is")) {
    advance();
    if (at_keyword("not")) advance();
    return true;
  }
  // The order of the signs does not matter, since at_op compares the whole token text and "<"
  // cannot match a "<=" token.
  for (std::string_view op : {"==", ">=", "<=", "!=", "<", ">"}) {
    if (at_op(op)) {
      advance();
      return true;
    }
  }
  return false;
}

// Each round makes the result so far the left operand, so operators of one level group to the
// left: a - b - c is (a - b) - c. A null operand on either side ends the rule with null.
SymAstPtr SymParser::parse_binary_level(std::span<const std::string_view> ops, SymAstPtr (SymParser::*next)()) {
  SymAstPtr left = (this->*next)();
  while (left) {
    auto op = std::find_if(ops.begin(), ops.end(), [this](std::string_view o) { return at_op(o); });
    if (op == ops.end()) return left;
    advance();
    SymAstPtr right = (this->*next)();
    if (!right) return nullptr;
    // The length test keeps "//" from passing as a division by its first character. "//", "%",
    // "@", the shifts and the bit operators become leaves, of the same size a binary node would
    // have; a later + or * can still build a real node on top of such a leaf.
    bool arithmetic = op->size() == 1 && std::string_view("+-*/").find((*op)[0]) != std::string_view::npos;
    if (arithmetic) {
      left = make_binary(std::move(left), std::move(right), (*op)[0]);
    } else {
      left = make_unsupported(left->size + right->size + 2);
    }
  }
  return nullptr;
}

namespace {
constexpr std::array<std::string_view, 1> kOrOps = {"|"};
constexpr std::array<std::string_view, 1> kXorOps = {"^"};
constexpr std::array<std::string_view, 1> kAndOps = {"&"};
constexpr std::array<std::string_view, 2> kShiftOps = {"<<", ">>"};
constexpr std::array<std::string_view, 2> kArithOps = {"+", "-"};
// "**" is missing on purpose of this table: it groups to the right and binds tighter than a sign
// on its left, so parse_factor reads it.
constexpr std::array<std::string_view, 5> kTermOps = {"*", "/", "//", "%", "@"};
}  // namespace

SymAstPtr SymParser::parse_or_expr() { return parse_binary_level(kOrOps, &SymParser::parse_xor_expr); }
SymAstPtr SymParser::parse_xor_expr() { return parse_binary_level(kXorOps, &SymParser::parse_and_expr); }
SymAstPtr SymParser::parse_and_expr() { return parse_binary_level(kAndOps, &SymParser::parse_shift_expr); }
SymAstPtr SymParser::parse_shift_expr() { return parse_binary_level(kShiftOps, &SymParser::parse_arith_expr); }
SymAstPtr SymParser::parse_arith_expr() { return parse_binary_level(kArithOps, &SymParser::parse_term); }
SymAstPtr SymParser::parse_term() { return parse_binary_level(kTermOps, &SymParser::parse_factor); }

// Signs and "~" bind looser than "**" on their right, and the exponent may
// carry its own sign: -x**2 is -(x**2), x**-1 reads, 2**3**2 is 2**(3**2).
SymAstPtr SymParser::parse_factor() {
  ParseNesting nesting(*this);
  if (nesting.too_deep()) return nullptr;
  if (at_op("+") || at_op("-")) {
    // The sign is copied before advance(), after which peek() shows the next token.
    char sign = peek().text[0];
    advance();
    SymAstPtr operand = parse_factor();
    if (!operand) return nullptr;
    return make_unary(std::move(operand), sign);
  }
  if (at_op("~")) {
    advance();
    SymAstPtr operand = parse_factor();
    if (!operand) return nullptr;
    return make_unsupported(operand->size + 2);
  }
  if (at_keyword("await")) return nullptr;
  SymAstPtr base = parse_primary();
  if (!base || !at_op("**")) return base;
  advance();
  // Reading the exponent with parse_factor, not parse_primary, is what admits a sign there and
  // groups repeated powers to the right.
  SymAstPtr exponent = parse_factor();
  if (!exponent) return nullptr;
  // A power is stored as '^' because op holds a single character. It cannot be confused with
  // Python's "^", which parse_binary_level turns into an unsupported leaf.
  return make_binary(std::move(base), std::move(exponent), '^');
}

// An atom followed by its subscripts, calls and attributes.
SymAstPtr SymParser::parse_primary() {
  SymAstPtr node = parse_atom();
  while (node) {
    if (at_op("[")) {
      node = parse_subscript(std::move(node));
    } else if (at_op("(")) {
      node = parse_call(std::move(node));
    } else if (at_op(".")) {
      node = parse_attribute(std::move(node));
    } else {
      return node;
    }
  }
  return nullptr;
}

SymAstPtr SymParser::parse_atom() {
  // The reference stays valid across advance(), because it points into the caller's token list and
  // only the index moves.
  const SymToken& t = peek();
  switch (t.kind) {
    case SymTokenKind::TokName: {
      if (t.text == "True" || t.text == "False" || t.text == "None") {
        advance();
        return make_node(SymAstKind::AstConstant, 1);
      }
      if (sym_is_keyword(t.text)) return nullptr;
      auto node = make_node(SymAstKind::AstName, 2);
      node->text = t.text;
      advance();
      return node;
    }
    // Adjacent string literals join into one, as in Python, so the whole run becomes a single
    // constant of size 1.
    case SymTokenKind::TokString:
      while (peek().kind == SymTokenKind::TokString) advance();
      return make_node(SymAstKind::AstConstant, 1);
    case SymTokenKind::TokNumber: {
      SymAstPtr node = parse_number_literal(t.text);
      if (node) advance();
      return node;
    }
    case SymTokenKind::TokOp:
      if (t.text == "(") return parse_parenthesized();
      if (t.text == "[") return parse_display("]", 2);
      if (t.text == "{") return parse_display("}", 1);
      if (t.text == "...") {
        advance();
        return make_node(SymAstKind::AstConstant, 1);
      }
      return nullptr;
    case SymTokenKind::TokEnd: return nullptr;
  }
  return nullptr;
}

// A group, a tuple or a generator expression.
SymAstPtr SymParser::parse_parenthesized() {
  advance();
  if (at_op(")")) {
    advance();
    return make_unsupported(2);
  }
  SymAstPtr first = parse_expression();
  if (!first) return nullptr;
  if (at_keyword("for")) {
    SymAstPtr generator = parse_comprehension(std::move(first));
    if (!generator || !at_op(")")) return nullptr;
    advance();
    return generator;
  }
  if (at_op(")")) {
    advance();
    return first;
  }
  uint64_t size = 2 + first->size;
  while (at_op(",")) {
    advance();
    // Allows a trailing comma before the closing bracket.
    if (at_op(")")) break;
    SymAstPtr item = parse_expression();
    if (!item) return nullptr;
    size += item->size;
  }
  if (!at_op(")")) return nullptr;
  advance();
  return make_unsupported(size);
}

// A list display (closed by "]", sized from 2) or a set or dict display
// (closed by "}", sized from 1, where "**" unpacking and key: value pairs
// may stand), each with its comprehension.
SymAstPtr SymParser::parse_display(std::string_view close, uint64_t size) {
  const bool braces = close == "}";
  advance();
  while (!at_op(close)) {
    if (braces && at_op("**")) advance();
    SymAstPtr item = parse_expression();
    if (!item) return nullptr;
    // The key's size is added at once and item is then reused for the value, which the code below
    // adds like a plain element: {a: b} has size 1 + 2 + 2 = 5.
    if (braces && at_op(":")) {
      advance();
      size += item->size;
      item = parse_test();
      if (!item) return nullptr;
    }
    if (at_keyword("for")) {
      item = parse_comprehension(std::move(item));
      if (!item) return nullptr;
      size += item->size;
      // A comprehension must be the last thing in the display, so the loop ends here and only the
      // closing bracket may follow.
      break;
    }
    size += item->size;
    if (at_op(",")) {
      advance();
    } else if (!at_op(close)) {
      return nullptr;
    }
  }
  if (!at_op(close)) return nullptr;
  advance();
  return make_unsupported(size);
}

// a[i], a[i:j], a[::k], a[i, j:k]: the size counts every test inside and
// one for each item holding a ":".
SymAstPtr SymParser::parse_subscript(SymAstPtr primary) {
  advance();
  // The size of a[i] is 2 + 2 + 2 = 6. For a[i:j] it is 4 + 2 + 2 + 1 = 9, the last 1 being for
  // the slice.
  uint64_t size = primary->size + 2;
  while (!at_op("]")) {
    if (!at_op(":")) {
      SymAstPtr lower = parse_test();
      if (!lower) return nullptr;
      size += lower->size;
    }
    bool sliced = false;
    while (at_op(":")) {
      advance();
      sliced = true;
      // A bound may be left out before another colon, a comma or the closing bracket. In a[::k]
      // the first colon finds the second and reads nothing, and the second reads k, so the size is
      // 4 + 2 + 1 = 7.
      if (at_op(",") || at_op(":") || at_op("]")) continue;
      SymAstPtr bound = parse_test();
      if (!bound) return nullptr;
      size += bound->size;
    }
    if (sliced) ++size;
    if (!at_op(",")) break;
    advance();
  }
  if (!at_op("]")) return nullptr;
  advance();
  return make_unsupported(size);
}

// Arguments are sorted into three groups: positional ones keep their nodes, while keyword
// arguments and starred or generator arguments leave only a size. Only a call of a plain name
// without the third group becomes a real call node.
SymAstPtr SymParser::parse_call(SymAstPtr primary) {
  advance();
  std::vector<SymAstPtr> positional;
  uint64_t keyword_size = 0;
  uint64_t star_size = 0;
  bool keyword_seen = false;
  while (!at_op(")")) {
    // Two tokens are needed to tell f(x=1) from f(x). The comparison f(x==1) does not match,
    // because "==" is a token of its own.
    if (at_name() && peek_at(1).kind == SymTokenKind::TokOp && peek_at(1).text == "=") {
      advance();
      advance();
      SymAstPtr value = parse_test();
      if (!value) return nullptr;
      keyword_size += value->size + 1;
      keyword_seen = true;
    } else if (at_op("*") || at_op("**")) {
      bool double_star = at_op("**");
      advance();
      SymAstPtr value = parse_test();
      if (!value) return nullptr;
      star_size += value->size + (double_star ? 1 : 2);
      // After a keyword argument or "**" a plain positional argument is refused below; a single
      // "*" does not have that effect.
      keyword_seen = keyword_seen || double_star;
    } else {
      SymAstPtr argument = parse_test();
      if (!argument) return nullptr;
      if (at_keyword("for")) {
        SymAstPtr generator = parse_comprehension(std::move(argument));
        if (!generator) return nullptr;
        star_size += generator->size;
      } else {
        if (keyword_seen) return nullptr;
        positional.push_back(std::move(argument));
      }
    }
    if (at_op(",")) {
      advance();
    } else if (!at_op(")")) {
      return nullptr;
    }
  }
  advance();
  uint64_t argument_sizes = 0;
  for (const SymAstPtr& argument : positional) argument_sizes += argument->size;
  // star_size also serves as a flag: each starred or generator argument adds at least 1, so zero
  // means there was none.
  if (primary->kind != SymAstKind::AstName || star_size != 0) {
    return make_unsupported(keyword_size + star_size + argument_sizes + primary->size + 1);
  }
  // The 3 is the name's own size of 2 plus 1 for the call, so f(x, y=2) has size 3 + 2 + 2 = 7.
  // keyword_size is also kept on its own, as the only sign left in the node that keyword arguments
  // were given.
  auto call = make_node(SymAstKind::AstCall, 3 + argument_sizes + keyword_size);
  call->text = std::move(primary->text);
  call->children = std::move(positional);
  call->keyword_size = keyword_size;
  return call;
}

SymAstPtr SymParser::parse_attribute(SymAstPtr primary) {
  advance();
  // The attribute name is checked but not kept; a.b is a leaf of size 2 + 2 = 4, and a keyword
  // after the dot is refused.
  if (!at_name() || sym_is_keyword(peek().text)) return nullptr;
  advance();
  return make_unsupported(primary->size + 2);
}

// for target in iterable [if condition]... ; a target list such as a, b is
// not read.
SymAstPtr SymParser::parse_comprehension(SymAstPtr element) {
  // Callers come here with "for" as the current token. The result already includes the element's
  // size, so they must add only the result: x for x in y has size 3 + 2 + 2 + 1 = 8.
  uint64_t size = element->size + 1;
  while (at_keyword("for")) {
    advance();
    // The target is read below the comparison level, because parse_not_test would take the "in" as
    // an operator and leave nothing for the check that follows.
    SymAstPtr target = parse_or_expr();
    if (!target || !at_keyword("in")) return nullptr;
    advance();
    // parse_or_test leaves a following "if" unread, so it starts a filter here instead of a
    // conditional expression. The conditions below are read the same way, which lets several
    // filters stand in a row.
    SymAstPtr iterable = parse_or_test();
    if (!iterable) return nullptr;
    size += target->size + iterable->size + 1;
    while (at_keyword("if")) {
      advance();
      SymAstPtr condition = parse_or_test();
      if (!condition) return nullptr;
      size += condition->size;
    }
  }
  return make_unsupported(size);
}

}  // namespace qo
