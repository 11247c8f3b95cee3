// Page transitions, the first page from the command line, computations and
// their workers, the result channel's drain and the global keys, on the
// state alone (no window).
#include <pthread.h>

#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "app/frame.h"
#include "app/transitions.h"
#include "pages/state.h"
#include "app/model_entry.h"
#include "display/display_data.h"
#include "shared/fakeworkers.h"
#include "qo/runtime/error.h"

namespace desk {
namespace {

// The capability most of these tests open, under the model "tessary". The tests drive the state as
// the window would: a page is opened, a request starts a worker body, the body sends its reply
// into the channel, and a drain applies that reply to the page if it is still current. With the
// fake workers a body waits in a list until the test runs it, so a test can change the state
// between request and reply.
constexpr const char* known_key = "percent_change";

// Each test gets a new fixture, with a dark state on the home page. Members are destroyed in
// reverse order, so the state goes before the workers installed in it.
class AppStateTest : public ::testing::Test {
 protected:
  void SetUp() override { workers.install(*state); }

  // For tests that go through a table and need an untouched state for each row. All states made
  // here share the one `workers`, so a test that counts bodies clears the list before each row.
  std::unique_ptr<AppState> fresh_state(bool dark = true) {
    auto made = app_new_state(dark);
    workers.install(*made);
    return made;
  }

  FakeWorkers workers;
  std::unique_ptr<AppState> state = app_new_state(true);
  UiContext ctx;

  // Opens the page without computing, so no worker body is added. The reference points into the
  // state's current page; tests that open a page again fetch it anew through app_capability.
  CapabilityPage& open_page(std::string_view key = known_key) {
    app_open_capability(*state, ctx, "tessary", key, false);
    CapabilityPage* page = app_capability(*state);
    EXPECT_NE(page, nullptr);
    return *page;
  }
};

TEST_F(AppStateTest, OpeningAnotherModelOrUnknownKeyChangesNothing) {
  // A marker that a successful opening would clear. Finding it still set below shows that the
  // refused opening stopped before touching the state.
  state->ask_page = CapabilityRef{"tessary", "x"};
  // Another model, the right model in another case, an unknown key and an empty key. Each is
  // opened with computing asked for, so a counter of 0 also shows that no request was made.
  for (auto [model, key] :
       {std::pair{"acidia", known_key}, {"Tessary", known_key}, {"tessary", "no_such_key"}, {"tessary", ""}}) {
    app_open_capability(*state, ctx, model, key, true);
    EXPECT_TRUE(std::holds_alternative<HomePage>(state->page)) << model << "/" << key;
    EXPECT_FALSE(state->last_opened);
    EXPECT_TRUE(state->ask_page);
    EXPECT_FALSE(state->scroll_to_top);
    EXPECT_EQ(state->request_counter, 0u);
  }
}

TEST_F(AppStateTest, OpeningACapabilityRecordsItAndComputesWhenAsked) {
  state->ask_page = CapabilityRef{"tessary", "x"};
  // Set before the opening, because the request takes the scale over when the computation starts;
  // the check on `running` below reads it back.
  state->figure_scale = 1.25;
  app_open_capability(*state, ctx, "tessary", known_key, true);
  const CapabilityPage* page = app_capability(*state);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->key, known_key);
  // The name expected is the catalogue's when it has an entry for the key, otherwise the key with
  // its underscore turned into a blank.
  const CapData* cap = model_find_cap(catalog_model_data(0), known_key);
  EXPECT_EQ(page->name, cap ? cap->name : "percent change");
  EXPECT_EQ(page->topic, "Arithmetic");
  EXPECT_EQ(page->open_key, std::string("tessary/") + known_key) << "what --open takes";
  EXPECT_EQ(page->entry, &app_model_entry());
  EXPECT_TRUE(page->figures_dark);
  EXPECT_EQ(state->last_opened, (CapabilityRef{"tessary", known_key}));
  EXPECT_FALSE(state->ask_page);
  EXPECT_TRUE(state->scroll_to_top);
  EXPECT_EQ(state->request_counter, 1u);
  EXPECT_TRUE(page->busy);
  EXPECT_EQ(workers.bodies.size(), 1u);
  ASSERT_TRUE(page->running);
  EXPECT_EQ(page->running->figure_scale, 1.25) << "figures drawn at the size the column shows them";
  EXPECT_EQ(page->running->figures_on_screen, all_figures) << "a page not laid out yet draws every figure";

  // Opened without computing: the new page is not busy although the page it replaces was, and the
  // list still holds just the first page's body.
  app_open_capability(*state, ctx, "tessary", "ratio_split", false);
  EXPECT_EQ(app_capability(*state)->key, "ratio_split");
  EXPECT_FALSE(app_capability(*state)->busy);
  EXPECT_EQ(workers.bodies.size(), 1u);
}

TEST_F(AppStateTest, ReopeningTheShownCapabilityDropsItsResult) {
  CapabilityPage& page = open_page();
  // Filled by hand as if a result had arrived and another computation were running, so that each
  // of the three has something to lose when the page is opened again.
  page.result_request = "{\"key\":\"percent_change\"}";
  page.textures.push_back({GlTexture(), FigureImage{"s", "t", "<svg/>", "c", nullptr}});
  page.busy = true;
  app_open_capability(*state, ctx, "tessary", known_key, false);
  const CapabilityPage* reopened = app_capability(*state);
  EXPECT_FALSE(reopened->result_request);
  EXPECT_TRUE(reopened->textures.empty());
  EXPECT_FALSE(reopened->busy);
}

TEST_F(AppStateTest, FirstPageFromTheCommandLine) {
  struct Case {
    LaunchOptions options;
    int page_kind;  // 0 Home, 1 Model, 2 Capability
    uint64_t requests;
  };
  // A model alone, with or without the slash, opens its page and computes nothing; only a full
  // model and key computes. Names that match nothing, and a path with a third part, end on the
  // home page.
  const Case cases[] = {
      {{}, 0, 0},
      {{"tessary", {}, {}}, 1, 0},
      {{"tessary/", {}, {}}, 1, 0},
      {{"tessary/percent_change", {}, {}}, 2, 1},
      {{"tessary/percent_change/more", {}, {}}, 0, 0},
      {{"tessary/no_such_key", {}, {}}, 0, 0},
      {{"acidia/ph_strong_acid", {}, {}}, 0, 0},
      {{"TESSARY", {}, {}}, 0, 0},
      // A question wins over --open, even an empty one.
      {{"tessary/percent_change", {}, ""}, 0, 0},
  };
  for (const Case& c : cases) {
    workers.bodies.clear();
    auto fresh = fresh_state(false);
    app_open_first_page(*fresh, ctx, c.options);
    // The index follows the order of the alternatives in the page variant, so the numbers in the
    // table depend on that order.
    EXPECT_EQ(static_cast<int>(fresh->page.index()), c.page_kind) << c.options.open.value_or("-");
    EXPECT_EQ(workers.bodies.size(), c.requests) << c.options.open.value_or("-");
    if (c.options.ask) {
      EXPECT_EQ(fresh->ask_text, *c.options.ask);
    }
  }
}

TEST_F(AppStateTest, BlankQuestionChangesNothing) {
  state->ask_text = " \t\n ";
  app_ask(*state, ctx);
  EXPECT_TRUE(std::holds_alternative<HomePage>(state->page));
  EXPECT_FALSE(state->ask_reply);
  EXPECT_FALSE(state->ask_fallback);
}

// A reading of a question as the ask code would store it. `needs` lists the inputs still wanting a
// value; the asked output and unit stay unset, and tests that need them fill them in.
AskReply reply_for(std::string key, bool answered, std::vector<std::string> needs = {}) {
  AskReply reply;
  reply.hit.key = std::move(key);
  reply.hit.topic = "Arithmetic";
  reply.hit.model_display = "Tessary";
  reply.hit.model_id = "tessary";
  reply.answered = answered;
  reply.needs = std::move(needs);
  return reply;
}

TEST_F(AppStateTest, ShowingAReadingComputesOnlyWhatCanBeComputed) {
  struct Case {
    std::optional<AskReply> reply;
    std::string open_key;
    uint64_t requests;
    std::optional<std::string> focus;
  };
  // The stored reading governs only the capability it names. With the same key, `answered` decides
  // whether to compute, and if not, the first of `needs` gets the focus: {"p", "q"} gives "p".
  // When another key is opened, as in the last row, the unanswered reading does not hold the
  // computation back.
  const Case cases[] = {
      // Without a stored reading the capability is simply opened and computed.
      {std::nullopt, known_key, 1, std::nullopt},
      {reply_for(known_key, true), known_key, 1, std::nullopt},
      {reply_for(known_key, false, {"p", "q"}), known_key, 0, "p"},
      // Nothing read and nothing needed: the first required input left empty.
      {reply_for(known_key, false), known_key, 0, "old"},
      // An alternative whose inputs the question never named: its worked example.
      {reply_for(known_key, false), "ratio_split", 1, std::nullopt},
  };
  for (const Case& c : cases) {
    workers.bodies.clear();
    auto fresh = fresh_state();
    fresh->ask_reply = c.reply;
    app_show_ask_result(*fresh, ctx, "tessary", c.open_key);
    ASSERT_NE(app_capability(*fresh), nullptr);
    EXPECT_EQ(app_capability(*fresh)->key, c.open_key);
    EXPECT_EQ(workers.bodies.size(), c.requests) << c.open_key;
    EXPECT_EQ(fresh->focus_input, c.focus) << c.open_key;
    // The asked page is recorded whenever a reading was stored, for an alternative capability as
    // well. Without a reading, the opening leaves it empty.
    if (c.reply) {
      EXPECT_EQ(fresh->ask_page, (CapabilityRef{"tessary", c.open_key}));
    } else {
      EXPECT_FALSE(fresh->ask_page);
    }
  }
}

// What the question asked (its output, and the unit it asked it in) goes
// with the capability that read it into every computation of its page; an
// alternative reading, a reading that names no output and a page opened
// another way compute without it.
TEST_F(AppStateTest, TheAskedOutputAndUnitGoWithTheQuestionsOwnPage) {
  AskReply asked = reply_for(known_key, true);
  asked.target = "percent_change";
  asked.unit_asked = "kJ";
  // This reading has a unit but no output. The unit alone is not carried over, so its row expects
  // nothing asked.
  AskReply unnamed = reply_for(known_key, true);
  unnamed.unit_asked = "kJ";
  struct Case {
    AskReply reply;
    std::string open_key;
    std::optional<AskedOutput> expected;
  };
  const Case cases[] = {
      {asked, known_key, AskedOutput{"percent_change", "kJ"}},
      {asked, "ratio_split", std::nullopt},
      {unnamed, known_key, std::nullopt},
  };
  for (const Case& c : cases) {
    auto fresh = fresh_state();
    fresh->ask_reply = c.reply;
    app_show_ask_result(*fresh, ctx, "tessary", c.open_key);
    CapabilityPage* page = app_capability(*fresh);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->asked, c.expected) << c.open_key;
    ASSERT_TRUE(page->running) << c.open_key;
    EXPECT_EQ(page->running->asked, c.expected) << c.open_key;
  }

  state->ask_reply = asked;
  app_show_ask_result(*state, ctx, "tessary", known_key);
  CapabilityPage& page = *app_capability(*state);
  ASSERT_EQ(page.asked, (AskedOutput{"percent_change", "kJ"}));
  // The edit makes the inputs differ from those of the computation already under way;
  // compute_start makes no second request for unchanged inputs, and the check below would then
  // look at the old one.
  page.form.fields.front().value = "40";
  compute_start(*state, ctx);
  EXPECT_EQ(page.running->asked, page.asked) << "kept through an edit of the form";
  app_open_capability(*state, ctx, "tessary", known_key, true);
  EXPECT_FALSE(app_capability(*state)->asked) << "opened another way";
  EXPECT_FALSE(app_capability(*state)->running->asked);
}

// Unlike a plain opening of an unknown key, which leaves the asked page as it was, showing a
// reading records the asked page even though no page opens and the state stays on Home.
TEST_F(AppStateTest, ReadingOfAnUnknownCapabilityStillRecordsTheAskedPage) {
  state->ask_reply = reply_for("nowhere", false);
  app_show_ask_result(*state, ctx, "tessary", "nowhere");
  EXPECT_TRUE(std::holds_alternative<HomePage>(state->page));
  EXPECT_EQ(state->ask_page, (CapabilityRef{"tessary", "nowhere"}));
}

// ---- The result channel ------------------------------------------------------

struct UploadLog {
  int calls = 0;
  // Stands in for the upload with empty textures and counts its calls. The returned function holds
  // a pointer to this log, so the log must live as long as the function is used; a temporary log
  // passed within one drain call lasts until that call has returned.
  TextureUploader uploader() {
    return [this](std::vector<FigureImage> figures) {
      ++calls;
      std::vector<ShownFigure> shown;
      for (FigureImage& f : figures) shown.push_back({GlTexture(), std::move(f)});
      return shown;
    };
  }
};

std::vector<FigureImage> figures_named(std::string slug) { return {FigureImage{std::move(slug), "", "", "", nullptr}}; }

TEST_F(AppStateTest, DrainKeepsOnlyCurrentMessagesInArrivalOrder) {
  CapabilityPage& page = open_page();
  // Sets the current request by hand: messages numbered 3 are current, those numbered 2 are stale.
  state->request_counter = 3;
  page.busy = true;
  UploadLog log;

  // Each kind of message comes once stale and once current. Two uploads remain, and since the
  // redraw numbered 3 arrives after the result numbered 3, its figures replace the result's: the
  // page ends with "redrawn" and the dark theme.
  state->sender.send(ComputeDone{nullptr, "old", figures_named("old"), 2, false});
  state->sender.send(ComputeDone{nullptr, "current", figures_named("current"), 3, false});
  state->sender.send(FiguresRerendered{figures_named("stale"), 2, true});
  state->sender.send(FiguresRerendered{figures_named("redrawn"), 3, true});
  app_drain_results(*state, log.uploader());

  EXPECT_EQ(log.calls, 2) << "stale figures must never become textures";
  EXPECT_FALSE(page.busy);
  EXPECT_EQ(page.result_request, "current");
  ASSERT_EQ(page.textures.size(), 1u);
  EXPECT_EQ(page.textures[0].figure.slug, "redrawn");
  EXPECT_TRUE(page.figures_dark);
  EXPECT_FALSE(state->receiver.try_receive());
}

TEST_F(AppStateTest, RedrawnFiguresLeaveResultAndBusyAlone) {
  CapabilityPage& page = open_page();
  state->request_counter = 1;
  page.busy = true;
  page.result_request = "kept";
  UploadLog log;
  // The page was opened in a dark state, so the light theme found on it afterwards can only come
  // from this message.
  state->sender.send(FiguresRerendered{figures_named("redrawn"), 1, false});
  app_drain_results(*state, log.uploader());
  EXPECT_TRUE(page.busy);
  EXPECT_EQ(page.result_request, "kept");
  EXPECT_FALSE(page.figures_dark);
}

// A figure the redraw left as it was (it was off screen) keeps its texture;
// only the figures drawn again are uploaded, and the order stays.
TEST_F(AppStateTest, RedrawnFiguresUploadOnlyTheImagesDrawnAgain) {
  CapabilityPage& page = open_page();
  state->request_counter = 1;
  // Makes a separate one-pixel image at each call. Whether a figure was drawn again is told by the
  // image pointer, so `hidden` is one object used both on the page and in the message.
  auto image = [](uint8_t v) { return std::make_shared<const FigureRaster>(FigureRaster{1, 1, {v, v, v, v}}); };
  const auto hidden = image(1);
  page.textures.push_back({GlTexture(), FigureImage{"shown", "", "", "", image(2)}});
  page.textures.push_back({GlTexture(), FigureImage{"hidden", "", "", "", hidden}});
  page.textures.push_back({GlTexture(), FigureImage{"failed", "", "", "", nullptr}});
  const auto redrawn = image(3);
  // "shown" comes with a new image and is uploaded; "hidden" comes with the page's own image and
  // keeps its texture. "failed" has no image on either side and still goes to the uploader: two
  // null images do not count as unchanged.
  std::vector<FigureImage> figures = {FigureImage{"shown", "", "", "", redrawn},
                                      FigureImage{"hidden", "", "", "", hidden},
                                      FigureImage{"failed", "", "", "", nullptr}};
  state->sender.send(FiguresRerendered{std::move(figures), 1, true});
  std::vector<std::string> uploaded;
  app_drain_results(*state, [&uploaded](std::vector<FigureImage> list) {
    std::vector<ShownFigure> shown;
    for (FigureImage& f : list) {
      uploaded.push_back(f.slug);
      shown.push_back({GlTexture(), std::move(f)});
    }
    return shown;
  });
  EXPECT_EQ(uploaded, (std::vector<std::string>{"shown", "failed"}));
  ASSERT_EQ(page.textures.size(), 3u);
  EXPECT_EQ(page.textures[0].figure.image, redrawn);
  EXPECT_EQ(page.textures[1].figure.slug, "hidden");
  EXPECT_EQ(page.textures[1].figure.image, hidden);
  EXPECT_EQ(page.textures[2].figure.slug, "failed");
  EXPECT_TRUE(page.figures_dark);
}

TEST_F(AppStateTest, MessagesArrivingOffACapabilityPageAreDropped) {
  UploadLog log;
  // Number 0 is what the counter of a new state holds, so the message is not stale by its number;
  // it is dropped because no capability page is open.
  state->sender.send(ComputeDone{nullptr, "current", figures_named("x"), 0, false});
  app_drain_results(*state, log.uploader());
  EXPECT_EQ(log.calls, 0);
  EXPECT_FALSE(state->receiver.try_receive());
  open_page();
  app_drain_results(*state, log.uploader());
  EXPECT_FALSE(app_capability(*state)->result_request) << "a dropped result must not come back";
}

TEST_F(AppStateTest, OpeningAPageMakesEveryEarlierRequestStale) {
  struct Case {
    const char* name;
    std::function<void(AppState&)> reopen;
  };
  // The second and third cases come back to the same key, so the key alone could not tell a late
  // reply from a current one.
  const Case cases[] = {
      {"another capability", [&](AppState& s) { app_open_capability(s, ctx, "tessary", "ratio_split", false); }},
      {"the same one", [&](AppState& s) { app_open_capability(s, ctx, "tessary", known_key, false); }},
      {"home and back",
       [&](AppState& s) {
         s.page = HomePage{};
         app_open_capability(s, ctx, "tessary", known_key, false);
       }},
  };
  for (const Case& c : cases) {
    workers.bodies.clear();
    auto fresh = fresh_state();
    app_open_capability(*fresh, ctx, "tessary", known_key, true);
    // Taken before the page is opened again, so that the redraw sent below carries the number of
    // the old request.
    const uint64_t number = fresh->request_counter;
    c.reopen(*fresh);
    workers.bodies.front()();  // the earlier computation ends late
    fresh->sender.send(FiguresRerendered{figures_named("late"), number, true});
    UploadLog log;
    app_drain_results(*fresh, log.uploader());
    const CapabilityPage* page = app_capability(*fresh);
    ASSERT_NE(page, nullptr) << c.name;
    EXPECT_FALSE(page->result_request) << c.name;
    EXPECT_TRUE(page->textures.empty()) << c.name;
    EXPECT_EQ(log.calls, 0) << c.name;
  }
}

TEST_F(AppStateTest, AStoppedComputationShowsTheStoppedResult) {
  struct Case {
    const char* name;
    bool can_start;
    bool compute_throws;
  };
  // The two ways to a stopped result: no worker can be started, or the computation throws and
  // compute_worker catches it, logs it and sends the stopped result itself. Both must leave the
  // page usable and no longer busy.
  for (const Case& c : {Case{"no thread", false, false}, Case{"exception", true, true}}) {
    auto fresh = fresh_state();
    // Set before the page is opened, because that opening already starts the computation.
    workers.can_start = c.can_start;
    workers.compute_throws = c.compute_throws;
    app_open_capability(*fresh, ctx, "tessary", known_key, true);
    testing::internal::CaptureStderr();
    workers.run_all();
    const std::string logged = testing::internal::GetCapturedStderr();
    if (c.compute_throws) {
      EXPECT_NE(logged.find("a computation stopped: broken"), std::string::npos) << logged;
    }
    app_drain_results(*fresh, UploadLog().uploader());
    const CapabilityPage* page = app_capability(*fresh);
    EXPECT_FALSE(page->busy) << c.name;
    EXPECT_EQ(page->result, compute_stopped_result()) << c.name;
    // An empty string, not an absent one: the stopped result did arrive, and it carries no request
    // text.
    EXPECT_EQ(page->result_request, "") << c.name;
    EXPECT_TRUE(page->textures.empty()) << c.name;
  }
  // The program goes on: the next computation is answered as usual.
  workers.can_start = true;
  // Both switches are set back before the fixture's own state is used, which shares these workers
  // with the failing states.
  workers.compute_throws = false;
  open_page();
  compute_start(*state, ctx);
  workers.bodies.back()();
  app_drain_results(*state, UploadLog().uploader());
  EXPECT_EQ(app_capability(*state)->result_request, "req-" + std::to_string(state->request_counter));
}

TEST_F(AppStateTest, WindowAnimatesOnlyWhileAComputationRuns) {
  EXPECT_FALSE(app_wants_animation(*state));
  CapabilityPage& page = open_page();
  EXPECT_FALSE(app_wants_animation(*state));
  compute_start(*state, ctx);
  EXPECT_TRUE(app_wants_animation(*state));
  workers.bodies.back()();
  app_drain_results(*state, UploadLog().uploader());
  EXPECT_FALSE(page.busy);
  EXPECT_FALSE(app_wants_animation(*state));
}

// ---- Worker threads ----------------------------------------------------------

TEST(WorkerThreads, ANewerRequestStopsTheRunningComputationOnItsThread) {
  // No fake workers are installed here, so the state starts its bodies its own way and the
  // computation runs beside the test. The promises and the lock below fix the order of events
  // between the two.
  auto state = app_new_state(true);
  UiContext ctx;
  struct Shared {
    std::mutex lock;
    std::vector<uint64_t> computed;
    std::promise<void> first_started;
    // Held until both newer requests are in, so the worker cannot take the
    // middle one between the two submissions.
    std::promise<void> both_submitted;
    // Initialised from `both_submitted`, so it must stay declared after it: members are
    // initialised in the order of their declaration.
    std::shared_future<void> submitted = both_submitted.get_future().share();
  };
  auto shared = std::make_shared<Shared>();
  state->workers.compute = [shared](const ComputeRequest& request) {
    bool first = false;
    {
      // The list is written by the worker and read by the test at the end, so both take the lock.
      // It is released before the waiting below, which would otherwise hold it for the whole first
      // run.
      std::lock_guard guard(shared->lock);
      first = shared->computed.empty();
      shared->computed.push_back(request.request_number);
    }
    if (first) {
      // Done by the first computation only; setting a promise a second time throws.
      shared->first_started.set_value();
      shared->submitted.wait();
      // Runs until the window asks it to stop; nothing else ends it.
      while (qo::step_allowed()) {
      }
    }
    return ComputeOutput{nullptr, "req-" + std::to_string(request.request_number), {}};
  };
  app_open_capability(*state, ctx, "tessary", known_key, true);
  const uint64_t first = state->request_counter;
  // The newer requests must find the first one running, or there would be no running computation
  // for them to stop.
  shared->first_started.get_future().wait();
  CapabilityPage& page = *app_capability(*state);
  // Two different values, since unchanged inputs would not make a new request. The request for "1"
  // waits behind the running one and is replaced by the request for "2", so the numbers computed
  // are the first and the last.
  for (const char* value : {"1", "2"}) {
    page.form.fields.front().value = value;
    compute_start(*state, ctx);
  }
  shared->both_submitted.set_value();
  const uint64_t last = state->request_counter;
  while (!state->computes->idle()) std::this_thread::yield();

  std::lock_guard guard(shared->lock);
  EXPECT_EQ(shared->computed, (std::vector<uint64_t>{first, last}));
  // compute_worker sends its reply before it returns to the queue, so once the queue is idle the
  // last reply is already in the channel and one drain is enough.
  app_drain_results(*state, UploadLog().uploader());
  EXPECT_FALSE(page.busy);
  EXPECT_EQ(page.result_request, "req-" + std::to_string(last));
}

// ---- Global keys -------------------------------------------------------------

TEST_F(AppStateTest, ALeftPageComesBackWithItsTypedValues) {
  // The pages left behind pile up as Home, percent_change, Home by the time ratio_split is open.
  // Going back therefore shows Home, then percent_change with its value, then Home again, and the
  // pile is empty.
  open_page().form.fields.front().value = "123";
  app_show_page(*state, HomePage{});
  app_open_capability(*state, ctx, "tessary", "ratio_split", false);
  // Back from the other capability, then back from Home: the typed value
  // is there and computed again.
  app_go_back(*state, ctx);
  EXPECT_TRUE(std::holds_alternative<HomePage>(state->page));
  workers.bodies.clear();
  app_go_back(*state, ctx);
  ASSERT_NE(app_capability(*state), nullptr);
  EXPECT_EQ(app_capability(*state)->key, known_key);
  EXPECT_EQ(app_capability(*state)->form.fields.front().value, "123");
  EXPECT_EQ(workers.bodies.size(), 1u);
  app_go_back(*state, ctx);  // Home, where it all began
  EXPECT_TRUE(std::holds_alternative<HomePage>(state->page));
  EXPECT_TRUE(state->back_pages.empty());
  app_go_back(*state, ctx);  // nothing left to go back to
  EXPECT_TRUE(std::holds_alternative<HomePage>(state->page));

  // Chosen again from the catalogue, the page keeps the values too; a
  // question starts from the worked example instead.
  app_open_capability(*state, ctx, "tessary", "ratio_split", false);
  app_open_capability(*state, ctx, "tessary", known_key, false);
  EXPECT_EQ(app_capability(*state)->form.fields.front().value, "123");
  auto asked = fresh_state();
  // Gives the new state the same remembered values, so that the question has a "123" to pass over.
  // Without this copy the check below would hold for lack of anything remembered.
  asked->left_forms = state->left_forms;
  asked->ask_reply = reply_for(known_key, false);
  app_show_ask_result(*asked, ctx, "tessary", known_key);
  EXPECT_NE(app_capability(*asked)->form.fields.front().value, "123");
}

TEST_F(AppStateTest, BackKeysLeaveFieldsAlone) {
  struct Case {
    FrameKeys keys;
    bool widget_had_focus;
    bool back;
  };
  // Alt+Left goes back even while a widget has the focus. The back or escape key does so only when
  // none has, as a focused field has its own use for it.
  const Case cases[] = {
      {{.alt_left = true}, true, true},
      {{.back_or_escape = true}, false, true},
      {{.back_or_escape = true}, true, false},
      {{}, false, false},
  };
  for (const Case& c : cases) {
    auto fresh = fresh_state();
    app_open_capability(*fresh, ctx, "tessary", known_key, false);
    // A second capability, so that going back has a capability page to return to and the key of
    // the shown page tells whether it happened.
    app_open_capability(*fresh, ctx, "tessary", "ratio_split", false);
    app_handle_keys(*fresh, ctx, c.keys, c.widget_had_focus);
    EXPECT_EQ(app_capability(*fresh)->key, c.back ? known_key : "ratio_split");
  }
}

TEST_F(AppStateTest, GlobalKeys) {
  struct Case {
    FrameKeys keys;
    bool on_capability;
    bool widget_had_focus;
    uint64_t requests;
    bool focus_search;
  };
  // The keys are Ctrl+K, Ctrl+Enter and the count of Enter presses. Ctrl+Enter computes even while
  // a widget has the focus, plain Enter only when none has, and neither does anything off a
  // capability page. Three presses in one frame, or Ctrl+Enter with two, still make one
  // computation.
  const Case cases[] = {
      {{true, false, 0}, false, true, 0, true},    {{false, true, 0}, true, true, 1, false},
      {{false, true, 0}, false, false, 0, false},  {{false, false, 1}, true, false, 1, false},
      {{false, false, 3}, true, false, 1, false},  {{false, false, 1}, true, true, 0, false},
      {{false, false, 1}, false, false, 0, false}, {{false, true, 2}, true, false, 1, false},
      {{false, false, 0}, true, false, 0, false},
  };
  for (const Case& c : cases) {
    workers.bodies.clear();
    auto fresh = fresh_state();
    if (c.on_capability) app_open_capability(*fresh, ctx, "tessary", known_key, false);
    app_handle_keys(*fresh, ctx, c.keys, c.widget_had_focus);
    EXPECT_EQ(workers.bodies.size(), c.requests);
    EXPECT_EQ(fresh->focus_search, c.focus_search);
  }
}

TEST_F(AppStateTest, HeldEnterStartsOneComputationUntilTheInputsChange) {
  CapabilityPage& page = open_page();
  const uint64_t opened = state->request_counter;
  // Four frames with two presses each, eight in all, make one request: while a computation runs,
  // the same inputs are not submitted again.
  for (int frame = 0; frame < 4; ++frame) app_handle_keys(*state, ctx, FrameKeys{false, false, 2}, false);
  EXPECT_EQ(state->request_counter, opened + 1) << "key repeats of the same inputs";

  FormField p;
  p.name = "p";
  p.kind_unit = "1";
  p.value = "5";
  page.form.fields.push_back(p);
  app_handle_keys(*state, ctx, FrameKeys{false, false, 1}, false);
  EXPECT_EQ(state->request_counter, opened + 2) << "changed inputs";
  // The theme counts along with the inputs, because the figures are drawn for it. The inputs stay
  // the same here, yet one new request is made; the repeat after it makes none.
  state->dark = false;
  compute_start(*state, ctx);
  EXPECT_EQ(state->request_counter, opened + 3) << "figures for the other theme";
  compute_start(*state, ctx);
  EXPECT_EQ(state->request_counter, opened + 3);

  workers.run_all();
  app_drain_results(*state, UploadLog().uploader());
  EXPECT_FALSE(page.busy);
  // The guard against repeats lasts only while the page is busy. With the result taken in, the
  // same inputs may be computed again.
  compute_start(*state, ctx);
  EXPECT_EQ(state->request_counter, opened + 4) << "the same inputs once the result is in";
}

// Whether this thread's work limit refuses a step within a few check
// intervals: the sign that the running computation was asked to stop.
bool work_is_refused() {
  bool refused = false;
  // The stop flag is looked at only once in a while, so a single allowed step would prove nothing.
  // The loop ends at the first refusal or after four intervals.
  for (uint64_t i = 0; i < 4 * qo::stop_check_interval && !refused; ++i) refused = !qo::step_allowed();
  // A refused step leaves the exceeded mark on the thread. It is cleared so that probing does not
  // affect work done later on the same thread.
  qo::budget_clear_exceeded();
  return refused;
}

void change_input(CapabilityPage& page, std::string value) {
  // A failed assertion returns from this helper only, before front() is called on an empty list;
  // the calling test goes on.
  ASSERT_FALSE(page.form.fields.empty());
  page.form.fields.front().value = std::move(value);
}

TEST_F(AppStateTest, OneComputationRunsAndOnlyTheNewestWaits) {
  struct Seen {
    uint64_t number;
    bool stopped;
  };
  std::vector<Seen> seen;
  // Records the number of each computation and whether it was asked to stop, probing from inside
  // the run, while the limits of that run are in force.
  workers.answer = [&seen](const ComputeRequest& request) {
    seen.push_back({request.request_number, work_is_refused()});
    return ComputeOutput{nullptr, "req-" + std::to_string(request.request_number), {}};
  };
  CapabilityPage& page = open_page();
  compute_start(*state, ctx);
  const uint64_t first = state->request_counter;
  // Each change makes the next compute_start a new request. The one for "1" waits behind the
  // first, and the one for "2" takes its place, so two of the three computations run.
  change_input(page, "1");
  compute_start(*state, ctx);
  change_input(page, "2");
  compute_start(*state, ctx);
  const uint64_t last = state->request_counter;
  ASSERT_EQ(workers.bodies.size(), 1u) << "one worker for the window";
  EXPECT_TRUE(page.busy);

  workers.run_all();
  ASSERT_EQ(seen.size(), 2u) << "the replaced request never runs";
  EXPECT_EQ(seen[0].number, first);
  // The newer requests came before the body was run at all, so its stop flag is set from the
  // start. The run still takes place and replies; the drain drops that reply by its number.
  EXPECT_TRUE(seen[0].stopped) << "the stale run is asked to stop";
  EXPECT_EQ(seen[1].number, last);
  EXPECT_FALSE(seen[1].stopped);
  // ComputeLimits sets the thread's stop flag when a run begins and takes it away when the run
  // ends. Left in place, it would refuse later work on this thread.
  EXPECT_FALSE(work_is_refused()) << "the stop flag leaves with its run";
  EXPECT_TRUE(state->computes->idle());

  app_drain_results(*state, UploadLog().uploader());
  EXPECT_FALSE(page.busy);
  EXPECT_EQ(page.result_request, "req-" + std::to_string(last));

  // Idle again: the next request starts a worker of its own.
  change_input(page, "3");
  compute_start(*state, ctx);
  // One body again, not two: run_all has emptied the list, and the idle queue asked for a new
  // worker.
  EXPECT_EQ(workers.bodies.size(), 1u);
  workers.run_all();
  EXPECT_EQ(seen.back().number, state->request_counter);
  EXPECT_FALSE(seen.back().stopped);
}

TEST_F(AppStateTest, AWorkerThatCannotStartLeavesTheSlotsFree) {
  CapabilityPage& page = open_page();
  workers.can_start = false;
  compute_start(*state, ctx);
  // A failed start must free the queue. If it still counted as running, later requests would wait
  // for a worker that does not exist.
  EXPECT_TRUE(state->computes->idle());
  app_drain_results(*state, UploadLog().uploader());
  EXPECT_EQ(page.result, compute_stopped_result());

  workers.can_start = true;
  change_input(page, "4");
  compute_start(*state, ctx);
  ASSERT_EQ(workers.bodies.size(), 1u);
  workers.run_all();
  app_drain_results(*state, UploadLog().uploader());
  EXPECT_EQ(page.result_request, "req-" + std::to_string(state->request_counter));
}

TEST(ShellKeys, ShortcutsAreTakenAndEnterIsCounted) {
  struct Case {
    int scancode;
    unsigned modifiers;
    bool taken;
    FrameKeys after;
  };
  constexpr int k = 14, enter = 40, keypad_enter = 88, a = 4;  // SDL scancodes
  constexpr unsigned ctrl = 0x0040, shift = 0x0001;
  // Ctrl with K or with either Enter key is taken. A plain or shifted Enter is counted but
  // reported as not taken, and Ctrl with another key changes nothing.
  const Case cases[] = {
      {k, ctrl, true, {true, false, 0}},           {k, 0, false, {false, false, 0}},
      {enter, ctrl, true, {false, true, 0}},       {keypad_enter, ctrl, true, {false, true, 0}},
      {enter, 0, false, {false, false, 1}},        {enter, shift, false, {false, false, 1}},
      {keypad_enter, 0, false, {false, false, 1}}, {a, ctrl, false, {false, false, 0}},
  };
  for (const Case& c : cases) {
    FrameKeys keys;
    EXPECT_EQ(shell_take_key(keys, c.scancode, c.modifiers), c.taken) << c.scancode;
    EXPECT_EQ(keys.ctrl_k, c.after.ctrl_k);
    EXPECT_EQ(keys.ctrl_enter, c.after.ctrl_enter);
    EXPECT_EQ(keys.enter_presses, c.after.enter_presses);
  }
}

}  // namespace
}  // namespace desk
