// The parser of expression tokens: Python's expression grammar and operator
// precedence, building a small syntax tree.
//
// Only what has a symbolic meaning becomes a real node (integer and decimal
// literals, names, + - * / and powers, unary signs, calls of a plain name).
// Every other construct of Python's expression syntax is still parsed in
// full, so malformed text is refused, but is reduced to an unsupported leaf
// that keeps only its size. The parser gives no reason for a failure; it
// never evaluates anything.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "qo/runtime/value.h"
#include "symbolic/expr_tokens.h"

namespace qo {

enum class SymAstKind : uint8_t {
  AstInt,
  AstFloat,
  AstConstant,
  AstName,
  AstBinary,
  AstUnary,
  AstCall,
  AstUnsupported
};

struct SymAst;
using SymAstPtr = std::unique_ptr<SymAst>;

// One syntax-tree node; it owns its children. Which fields mean something
// depends on the kind:
//   AstInt      integer
//   AstFloat    number
//   AstName     text (the name)
//   AstBinary   children = {left, right}, op in "+-*/" or '^' for a power
//   AstUnary    children = {operand}, op '+' or '-'
//   AstCall     text (the function name), children = positional arguments,
//               keyword_size
// `size` is the node's size by the rules of ast_size, fixed when it is built
// (for AstUnsupported it is the only payload).
struct SymAst {
  SymAstKind kind = SymAstKind::AstConstant;
  ExactInt integer;
  double number = 0.0;
  std::string text;
  char op = 0;
  std::vector<SymAstPtr> children;
  uint64_t keyword_size = 0;
  uint64_t size = 1;
};

// The complexity measure of a tree that the expression reader limits.
uint64_t ast_size(const SymAst& node);

// The token list being read (ending in TokEnd) and the index of the next
// token. No rule consumes TokEnd.
class SymParser {
 public:
  explicit SymParser(std::span<const SymToken> tokens) : tokens_(tokens) {}

  // One expression from the current token on; null when the text is not
  // Python expression syntax.
  SymAstPtr parse_expression();

  const SymToken& peek() const { return tokens_[index_]; }
  bool at_op(std::string_view op) const;
  void advance();

 private:
  std::span<const SymToken> tokens_;
  size_t index_ = 0;
  // Nested rule calls: at most about 450 for the reader's 300 characters.
  // The cap only keeps a direct caller with a longer text off the end of
  // the stack.
  uint32_t nesting_ = 0;

  friend class ParseNesting;
  const SymToken& peek_at(size_t ahead) const;
  bool at_keyword(std::string_view word) const;
  bool at_name() const;

  SymAstPtr parse_test();
  SymAstPtr parse_lambda();
  SymAstPtr parse_or_test();
  SymAstPtr parse_bool_chain(std::string_view keyword, SymAstPtr (SymParser::*next)());
  SymAstPtr parse_and_test();
  SymAstPtr parse_not_test();
  bool consume_comparison_operator(bool& failed);
  SymAstPtr parse_binary_level(std::span<const std::string_view> ops, SymAstPtr (SymParser::*next)());
  SymAstPtr parse_or_expr();
  SymAstPtr parse_xor_expr();
  SymAstPtr parse_and_expr();
  SymAstPtr parse_shift_expr();
  SymAstPtr parse_arith_expr();
  SymAstPtr parse_term();
  SymAstPtr parse_factor();
  SymAstPtr parse_atom();
  SymAstPtr parse_primary();
  SymAstPtr parse_parenthesized();
  SymAstPtr parse_display(std::string_view close, uint64_t size);
  SymAstPtr parse_subscript(SymAstPtr primary);
  SymAstPtr parse_call(SymAstPtr primary);
  SymAstPtr parse_attribute(SymAstPtr primary);
  SymAstPtr parse_comprehension(SymAstPtr element);
};

// The node of a number token's text, or null when it is not a valid Python
// number literal.
SymAstPtr parse_number_literal(std::string_view text);
// `text` without its underscores, or nothing when an underscore is misplaced
// (leading, or not between two hexadecimal digits).
std::optional<std::string> number_strip_underscores(std::string_view text);

// The 35 keywords of Python 3, which are never names.
bool sym_is_keyword(std::string_view word);

}  // namespace qo
