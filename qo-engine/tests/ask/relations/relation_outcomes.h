// What the relation tests read of a question's report: a member of its
// outcome as JSON text, the ids of its doubts, and why it was refused.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "qo/ask/ask.h"
#include "qo/base/json.h"

namespace qo {

inline std::string member(const Json& outcome, std::string_view key) {
  const Json* found = outcome.find(key);
  return found == nullptr ? "<absent>" : json_write(*found);
}

inline std::string joined(const std::vector<std::string_view>& names) {
  std::string text;
  for (std::string_view name : names) text += (text.empty() ? "" : ",") + std::string(name);
  return text;
}

// The first doubt's id, or "needs: " and the symbols a complete reading
// still lacks.
inline std::string why_refused(const AskReport& report) {
  if (!report.doubts.empty()) return std::string(report.doubts.front());
  const Json* needs = report.outcome.find("needs");
  return "needs: " + (needs == nullptr ? std::string("<absent>") : json_write(*needs));
}

}  // namespace qo
