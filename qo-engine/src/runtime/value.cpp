// Script values: construction, holders, truthiness and type names; script
// errors.
//
// This file owns the payload allocation of the built-in kinds and the
// release of containers, which needs no recursion however deep they nest.
// It never compares, prints or converts values.
#include <algorithm>
#include <iterator>
#include <cstdio>
#include <cstdlib>

#include "qo/runtime/mpf.h"
#include "qo/runtime/operations.h"
#include "runtime/extension.h"

namespace qo {

// ---------------------------------------------------------------------------
// Errors

namespace {
Fail fail_with(ErrorKind kind, std::string message) { return Fail(ScriptError{kind, std::move(message)}); }

// Escapes a message the way the debug rendering shows a quoted text.
std::string debug_quote(std::string_view s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[12];
          std::snprintf(buf, sizeof buf, "\\u{%x}", c);
          out += buf;
        } else {
          out += char(c);
        }
    }
  }
  out += '"';
  return out;
}

bool kind_has_message(ErrorKind kind) {
  return kind != ErrorKind::ZeroDivision && kind != ErrorKind::Overflow && kind != ErrorKind::Index;
}
}  // namespace

Fail error_value(std::string message) { return fail_with(ErrorKind::Value, std::move(message)); }
Fail error_type(std::string message) { return fail_with(ErrorKind::Type, std::move(message)); }
Fail error_key(std::string message) { return fail_with(ErrorKind::Key, std::move(message)); }
Fail error_unsupported(std::string message) { return fail_with(ErrorKind::Unsupported, std::move(message)); }
Fail error_other(std::string message) { return fail_with(ErrorKind::Other, std::move(message)); }
Fail error_zero_division() { return fail_with(ErrorKind::ZeroDivision, {}); }
Fail error_overflow() { return fail_with(ErrorKind::Overflow, {}); }
Fail error_index() { return fail_with(ErrorKind::Index, {}); }
Fail error_integer_beyond_64_bits() { return error_unsupported("an integer beyond 64 bits"); }
Fail error_unsupported_operand(std::string_view op) { return error_type("unsupported operand for " + std::string(op)); }

std::string_view error_kind_name(ErrorKind kind) {
  static constexpr std::string_view names[] = {"Value", "ZeroDivision", "Overflow",    "Type",
                                               "Key",   "Index",        "Unsupported", "Other"};
  return names[size_t(kind)];
}

std::string error_debug_text(const ScriptError& error) {
  std::string out(error_kind_name(error.kind));
  if (!kind_has_message(error.kind)) return out;
  return out + "(" + debug_quote(error.message) + ")";
}

// ---------------------------------------------------------------------------
// Borrow flags

namespace {
[[noreturn]] void borrow_conflict(const char* what) {
  std::fprintf(stderr, "internal error: conflicting %s borrow of a script container\n", what);
  std::abort();
}
}  // namespace

void BorrowFlag::acquire_shared() {
  if (state_ < 0) borrow_conflict("shared");
  ++state_;
}

void BorrowFlag::acquire_exclusive() {
  if (state_ != 0) borrow_conflict("exclusive");
  state_ = -1;
}

// ---------------------------------------------------------------------------
// Constructors

Value value_from_str(std::string_view text) {
  auto* data = new StrData;
  data->text.assign(text);
  return Value::adopt(Kind::Str, data);
}

namespace {
Value make_seq(Kind kind, std::vector<Value> items) {
  auto* data = new SeqData;
  data->items = std::move(items);
  return Value::adopt(kind, data);
}
}  // namespace

Value value_list(std::vector<Value> items) { return make_seq(Kind::List, std::move(items)); }
Value value_tuple(std::vector<Value> items) { return make_seq(Kind::Tuple, std::move(items)); }

Value value_dict(std::vector<DictEntry> entries) {
  auto* data = new DictData;
  data->entries = std::move(entries);
  return Value::adopt(Kind::Dict, data);
}

Value value_set_of(std::vector<Value> distinct_items) {
  auto* data = new SetData;
  data->items = std::move(distinct_items);
  return Value::adopt(Kind::Set, data);
}

// ---------------------------------------------------------------------------
// Release of nested containers
//
// Releasing a container releases its items, and an item that is a
// container losing its last holder would release its own items in turn: a
// recursion as deep as the nesting, which a list nested a million deep (a
// few lines of script) turns into a stack overflow. So a container that
// holds such an item hands the items of every container freed with it to
// one loop, and each of those is freed empty.

namespace {

// A container that nobody else holds: releasing this holder frees it.
bool container_freed_with_holder(const Value& v) {
  switch (v.kind()) {
    case Kind::List:
    case Kind::Tuple:
    case Kind::Dict:
    case Kind::Set: return v.payload()->holders == 1;
    default: return false;
  }
}

bool entry_frees_container(const DictEntry& entry) {
  return container_freed_with_holder(entry.first) || container_freed_with_holder(entry.second);
}

void move_values(std::vector<Value>& items, std::vector<Value>& out) {
  std::move(items.begin(), items.end(), std::back_inserter(out));
  items.clear();
}

void move_entries(std::vector<DictEntry>& entries, std::vector<Value>& out) {
  for (DictEntry& entry : entries) {
    out.push_back(std::move(entry.first));
    out.push_back(std::move(entry.second));
  }
  entries.clear();
}

// Releases the values in turn; a container freed on the way is emptied
// into the list first, so nothing is released recursively.
void release_without_recursion(std::vector<Value> pending) {
  while (!pending.empty()) {
    Value last = std::move(pending.back());
    pending.pop_back();
    if (!container_freed_with_holder(last)) continue;
    if (last.is(Kind::Dict)) {
      move_entries(last.dict().entries, pending);
    } else {
      move_values(last.is(Kind::Set) ? last.set().items : last.seq().items, pending);
    }
  }
}

void release_items(std::vector<Value>& items) {
  if (std::none_of(items.begin(), items.end(), container_freed_with_holder)) return;
  release_without_recursion(std::move(items));
}

}  // namespace

SeqData::~SeqData() { release_items(items); }

SetData::~SetData() { release_items(items); }

DictData::~DictData() {
  if (std::none_of(entries.begin(), entries.end(), entry_frees_container)) return;
  std::vector<Value> pending;
  pending.reserve(2 * entries.size());
  move_entries(entries, pending);
  release_without_recursion(std::move(pending));
}

Value value_list_from_floats(std::span<const double> xs) {
  std::vector<Value> items;
  items.reserve(xs.size());
  for (double x : xs) items.push_back(Value::from_f64(x));
  return value_list(std::move(items));
}

Value value_function(ScriptFunction call) {
  auto* data = new FunctionData;
  data->call = std::move(call);
  return Value::adopt(Kind::Function, data);
}

Value value_from_int(const ExactInt& n) {
  if (mpz_fits_slong_p(n.get_mpz_t())) return Value::from_i64(mpz_get_si(n.get_mpz_t()));
  auto* data = new BigIntData;
  data->n = n;
  return Value::adopt(Kind::BigInt, data);
}

uint64_t exact_bit_length(const ExactInt& n) {
  if (sgn(n) == 0) return 0;
  return mpz_sizeinbase(n.get_mpz_t(), 2);
}

PyResult value_from_int_checked(const ExactInt& n) {
  if (exact_bit_length(n) > max_integer_bits) return error_integer_beyond_64_bits();
  return value_from_int(n);
}

Value value_from_rational(ExactRational q) {
  auto* data = new FractionData;
  data->q = std::move(q);
  return Value::adopt(Kind::Fraction, data);
}

Value value_fraction_of(RationalOp op, const ExactRational& a, const ExactRational& b) {
  auto* data = new FractionData;
  op(data->q.get_mpq_t(), a.get_mpq_t(), b.get_mpq_t());
  return Value::adopt(Kind::Fraction, data);
}

// ---------------------------------------------------------------------------
// Truth, names, small helpers

bool value_truthy(const Value& v) {
  switch (v.kind()) {
    case Kind::None: return false;
    case Kind::Bool: return v.as_bool();
    case Kind::Int: return v.as_i64() != 0;
    case Kind::BigInt: return true;
    // NaN compares unequal to 0.0, so it is true, as in Python.
    case Kind::Float: return v.as_f64() != 0.0;
    case Kind::Complex: return v.re() != 0.0 || v.im() != 0.0;
    case Kind::Fraction: return sgn(v.fraction()) != 0;
    case Kind::Mpf: return !mpfr_zero_p(value_mpf(v).get());
    case Kind::Str: return !v.text().empty();
    case Kind::List:
    case Kind::Tuple: {
      SharedBorrow borrow(v.seq().borrow);
      return !v.seq().items.empty();
    }
    case Kind::Dict: {
      SharedBorrow borrow(v.dict().borrow);
      return !v.dict().entries.empty();
    }
    case Kind::Set: {
      SharedBorrow borrow(v.set().borrow);
      return !v.set().items.empty();
    }
    case Kind::SymExpr:
    case Kind::Poly: return extension_slots(v).truthy(v);
    default: return true;
  }
}

std::string_view kind_type_name(Kind kind) {
  static constexpr std::string_view names[] = {"NoneType", "bool",       "int",      "int",   "float", "complex",
                                               "Fraction", "str",        "list",     "tuple", "dict",  "set",
                                               "function", "re.Pattern", "re.Match", "Expr",  "Poly",  "mpf"};
  return names[size_t(kind)];
}

std::string_view value_type_name(const Value& v) { return kind_type_name(v.kind()); }

std::optional<std::pair<int64_t, int64_t>> int_pair(const Value& a, const Value& b) {
  auto small = [](const Value& v) -> std::optional<int64_t> {
    if (v.is(Kind::Int)) return v.as_i64();
    if (v.is(Kind::Bool)) return int64_t(v.as_bool());
    return std::nullopt;
  };
  auto x = small(a);
  if (!x) return std::nullopt;
  auto y = small(b);
  if (!y) return std::nullopt;
  return std::pair{*x, *y};
}

PyResult value_call(const Value& f, std::span<const Value> args) {
  if (!f.is(Kind::Function)) return error_type("object is not callable");
  // A copy of the callable keeps it alive should the call drop the last
  // other holder of the function value.
  Value keep = f;
  return keep.function().call(args);
}

}  // namespace qo
