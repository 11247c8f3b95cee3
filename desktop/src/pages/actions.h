// What the user asked for in one frame of the window, recorded by the panels
// and the page as they draw.
//
// A frame reads the state and records requests here; nothing that records
// changes the page it draws. The frame acts on the record at one point,
// once its windows are laid out (app/frame.h), in the order the screen
// shows the parts that record. The form card is the one part that edits in
// place: the texts of its fields and its target, which nothing else reads
// until a computation copies them.
#pragma once

#include <optional>
#include <string>

#include "pages/state.h"

namespace desk {

// A later click of the same kind in the frame replaces an earlier one.
struct PageActions {
  // ---- the top bar ----
  bool home = false;  // the brand: Home, the question's reading dropped
  bool ask = false;   // the question in the ask box asked
  bool about = false;
  bool switch_theme = false;
  // ---- the side panel and the model overview ----
  std::optional<CapabilityRef> open;  // a capability opened and computed
  bool open_in_view = false;          // picked in the catalogue browser, which shows it already
  std::optional<std::string> model;   // a model's overview
  // ---- the central column ----
  bool back = false;
  std::optional<CapabilityRef> closest;  // one of the capabilities closest to a question not read
  std::optional<std::string> wording;    // a wording that works, asked in place of the question
  std::optional<CapabilityRef> reading;  // another reading of the question
  bool compute = false;
  bool reset = false;               // the worked example back in the form, and computed
  std::optional<std::string> copy;  // a value's digits and unit, for the clipboard
};

}  // namespace desk
