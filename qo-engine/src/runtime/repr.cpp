// The texts of script values: Python's str and repr, complex parts, and
// exact integers as decimal text under the 4300-digit limit.
//
// Float digits and string quoting come from num.h. Printing never fails. A
// container met again while it is being printed (it holds itself) prints as
// "[...]", "{...}", "set(...)" or "(...)", as Python prints a recursive list
// or dict, and so does one nested deeper than max_nesting_depth, so
// printing always ends and its recursion stays shallow.
#include <cmath>

#include "qo/base/num.h"
#include "runtime/extension.h"
#include "runtime/nesting.h"
#include "qo/runtime/mpf.h"
#include "qo/runtime/operations.h"
#include "qo/runtime/re.h"

namespace qo {

namespace {

void append_repr(std::string& out, const Value& v, NestedWalk& printing);

void append_joined(std::string& out, const std::vector<Value>& items, NestedWalk& printing) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    append_repr(out, items[i], printing);
  }
}

std::string_view recursion_text(Kind kind) {
  switch (kind) {
    case Kind::List: return "[...]";
    case Kind::Dict: return "{...}";
    case Kind::Set: return "set(...)";
    default: return "(...)";
  }
}

void append_seq(std::string& out, const Value& v, NestedWalk& printing) {
  SeqData& data = v.seq();
  SharedBorrow borrow(data.borrow);
  bool tuple = v.is(Kind::Tuple);
  out += tuple ? '(' : '[';
  append_joined(out, data.items, printing);
  if (tuple && data.items.size() == 1) out += ',';
  out += tuple ? ')' : ']';
}

void append_dict(std::string& out, const Value& v, NestedWalk& printing) {
  DictData& data = v.dict();
  SharedBorrow borrow(data.borrow);
  out += '{';
  for (size_t i = 0; i < data.entries.size(); ++i) {
    if (i > 0) out += ", ";
    append_repr(out, data.entries[i].first, printing);
    out += ": ";
    append_repr(out, data.entries[i].second, printing);
  }
  out += '}';
}

void append_set(std::string& out, const Value& v, NestedWalk& printing) {
  SetData& data = v.set();
  SharedBorrow borrow(data.borrow);
  if (data.items.empty()) {
    out += "set()";
    return;
  }
  out += '{';
  append_joined(out, data.items, printing);
  out += '}';
}

void append_container(std::string& out, const Value& v, NestedWalk& printing) {
  InsideContainer inside(printing, v);
  if (!inside.entered()) {
    out += recursion_text(v.kind());
    return;
  }
  if (v.is(Kind::Dict)) {
    append_dict(out, v, printing);
  } else if (v.is(Kind::Set)) {
    append_set(out, v, printing);
  } else {
    append_seq(out, v, printing);
  }
}

std::string complex_text(double re, double im) {
  std::string imag = cplx_fmt_part(im);
  if (re == 0.0 && !std::signbit(re)) return imag + "j";
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on a
  // literal added to a temporary string.
  std::string text = "(";
  text += cplx_fmt_part(re);
  if (!imag.starts_with('-')) text += '+';
  text += imag;
  text += "j)";
  return text;
}

std::string bigint_repr(const ExactInt& n) {
  auto text = bigint_to_text(n);
  if (text) return std::move(*text);
  return "<int of " + std::to_string(exact_bit_length(n)) + " bits>";
}

void append_repr(std::string& out, const Value& v, NestedWalk& printing) {
  switch (v.kind()) {
    case Kind::None: out += "None"; return;
    case Kind::Bool: out += v.as_bool() ? "True" : "False"; return;
    case Kind::Int: out += i64_to_text(v.as_i64()); return;
    case Kind::BigInt: out += bigint_repr(v.big()); return;
    case Kind::Float: out += float_repr_text(v.as_f64()).view(); return;
    case Kind::Complex: out += complex_text(v.re(), v.im()); return;
    case Kind::Fraction:
      out += "Fraction(" + bigint_display_to_text(v.fraction().get_num()) + ", " +
             bigint_display_to_text(v.fraction().get_den()) + ")";
      return;
    case Kind::Str: out += str_repr(v.text()); return;
    case Kind::List:
    case Kind::Tuple:
    case Kind::Dict:
    case Kind::Set: append_container(out, v, printing); return;
    case Kind::Function: out += "<function>"; return;
    case Kind::Pattern: out += re_pattern_repr(v); return;
    case Kind::Match: out += re_match_repr(v); return;
    case Kind::SymExpr:
    case Kind::Poly: out += extension_slots(v).repr(v); return;
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on a
    // literal added to a temporary string.
    case Kind::Mpf:
      out += "mpf('";
      out += float_repr_text(mpf_to_f64(value_mpf(v))).view();
      out += "')";
      return;
    default:
      out += '<';
      out += value_type_name(v);
      out += '>';
      return;
  }
}

}  // namespace

std::string value_repr(const Value& v) {
  std::string out;
  NestedWalk printing(WalkKind::Repr);
  append_repr(out, v, printing);
  return out;
}

std::string value_str(const Value& v) {
  if (v.is(Kind::Str)) return v.text();
  if (!v.is(Kind::Fraction)) return value_repr(v);
  const ExactRational& q = v.fraction();
  std::string num = bigint_display_to_text(q.get_num());
  if (q.get_den() == 1) return num;
  return num + "/" + bigint_display_to_text(q.get_den());
}

std::vector<std::string> value_repr_each(std::span<const Value> items) {
  std::vector<std::string> texts;
  texts.reserve(items.size());
  for (const Value& item : items) texts.push_back(value_repr(item));
  return texts;
}

std::string cplx_fmt_part(double x) {
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
  std::string text = float_repr(x);
  if (text.ends_with(".0")) text.resize(text.size() - 2);
  return text;
}

std::string bigint_display_to_text(const ExactInt& n) { return n.get_str(10); }

Result<std::string> bigint_to_text(const ExactInt& n) {
  // 14284 bits always give at most 4300 digits and 14289 bits always more;
  // only the bit lengths between need the digits counted.
  uint64_t bits = exact_bit_length(n);
  auto too_long = [] {
    return error_value(
        "Exceeds the limit (" + std::to_string(max_int_str_digits) +
        " digits) for integer string conversion; use sys.set_int_max_str_digits() to increase the limit");
  };
  if (bits > 14288) return too_long();
  std::string text = n.get_str(10);
  size_t digits = text.size() - (sgn(n) < 0 ? 1 : 0);
  if (digits > max_int_str_digits) return too_long();
  return text;
}

}  // namespace qo
