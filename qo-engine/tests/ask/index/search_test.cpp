// The shared question index, its cache and the capability search.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ask/index/index.h"
#include "ask/index/search.h"
#include "qo/ask/ask.h"

namespace qo {
namespace {

// Builds small packs from JSON and checks the question index made from them: how query words widen
// to index words, how hits are scored, ranked and written, which procedures count as siblings,
// what the pack fingerprint depends on, and how long the cache keeps an index. Most search tests
// go from make_pack through search_capabilities and read the JSON it returns. Others call the
// expansion or scoring step directly, to leave out the steps before it. The cache belongs to the
// process and is shared by the tests, so they compare index objects by address rather than count
// entries.
std::shared_ptr<const Pack> make_pack(const std::string& procedures, const std::string& head = "") {
  // The head is pasted in as it stands before "procedures", so a head that is not empty must end
  // with a comma.
  auto pack = pack_load(R"({"kinds": {}, "relations": [], )" + head + R"("procedures": )" + procedures + "}");
  EXPECT_TRUE(pack.has_value()) << (pack ? "" : pack.error());
  // After a failed load the test goes on with an empty pack instead of a null pointer; the failure
  // itself is already recorded.
  return std::make_shared<const Pack>(pack ? std::move(*pack) : Pack{});
}

// The default limit is far above the number of procedures in these packs, so hits are cut off only
// where a test passes a smaller one.
Json search(const std::shared_ptr<const Pack>& pack, std::string_view query, size_t limit = 60) {
  return *json_parse(search_capabilities(pack, query, limit));
}

// Keeps the order of the hits, so comparing the keys also checks the ranking.
std::vector<std::string> hit_keys(const Json& hits) {
  std::vector<std::string> keys;
  for (const Json& hit : hits.items()) keys.push_back(hit.find("key")->text());
  return keys;
}

// Neither entry has a topic or a method, so a hit shows what is written in their place: the topic
// "other" and an empty snippet.
const char* const kCircles = R"([
  {"key": "circle_area", "name": "Area of a circle"},
  {"key": "arc_length", "name": "Arc length"}])";

// Compares the text itself, so the order of the members and the three decimals of the score are
// part of what is checked. "arc_length" is no hit, since "area" is an index word and is not
// widened to others.
TEST(CapabilitySearch, WorkedExampleScoresAndWritesTheHit) {
  auto pack = make_pack(kCircles);
  EXPECT_EQ(search_capabilities(pack, "circle area", 60),
            R"([{"key":"circle_area","name":"Area of a circle","kind":"procedure","topic":"other",)"
            R"("score":25.789,"snippet":""}])");
}

// An exact word stands alone with weight 1. Otherwise words it begins weigh 0.85 while it is being
// typed and 0.7 once finished; two letters are enough only while typing, and one never is. A
// finished word that begins nothing may be one letter off, at 0.65: "radus" finds "radius".
// "angel" finds nothing, since swapping two letters counts as two changes, and neither does "ard",
// which is too short for this although "arca" is not.
TEST(CapabilitySearch, WordExpansionOverTheVocabulary) {
  // Written in alphabetical order, which is also the order in which the variants are expected.
  const std::vector<std::string> vocabulary = {"angle", "arc", "area", "circle", "circumference", "radius"};
  using G = std::vector<std::pair<std::string, float>>;
  struct Case {
    const char* word;
    bool typed;
    G variants;
  } cases[] = {
      {"circ", true, {{"circle", 0.85f}, {"circumference", 0.85f}}},
      {"circ", false, {{"circle", 0.7f}, {"circumference", 0.7f}}},
      {"ci", true, {{"circle", 0.85f}, {"circumference", 0.85f}}},
      {"ci", false, {}},
      {"c", true, {}},
      {"arc", false, {{"arc", 1.0f}}},
      {"ar", true, {{"arc", 0.85f}, {"area", 0.85f}}},
      {"arca", false, {{"arc", 0.65f}, {"area", 0.65f}}},
      {"radus", false, {{"radius", 0.65f}}},
      {"angel", false, {}},
      {"circumferance", false, {{"circumference", 0.65f}}},
      {"circumfrence", false, {{"circumference", 0.65f}}},
      {"cirkumferanse", false, {}},
      {"circle", true, {{"circle", 1.0f}}},
      {"ard", false, {}},
  };
  for (const auto& c : cases) {
    G got;
    for (const WordVariant& v : search_expand_word(vocabulary, c.word, c.typed)) got.emplace_back(v.word, v.weight);
    // The weights are compared exactly, so they must be these very constants and not the result of
    // a rounded calculation.
    EXPECT_EQ(got, c.variants) << c.word << (c.typed ? " (typed)" : "");
  }
  EXPECT_TRUE(search_expand_word({}, "circle", false).empty());
}

// The vocabulary has 26 times 2, or 52, words that begin with "zz". With two words for each third
// letter, the first 40 end with the letter t, so the last one kept is "zztb".
TEST(CapabilitySearch, AtMostFortyVariantsAlphabeticallyFirst) {
  std::vector<std::string> vocabulary;
  for (char a = 'a'; a <= 'z'; ++a) {
    for (char b = 'a'; b <= 'b'; ++b) vocabulary.push_back(std::string("zz") + a + b);
  }
  auto group = search_expand_word(vocabulary, "zz", true);
  ASSERT_EQ(group.size(), 40u);
  EXPECT_EQ(group.front().word, "zzaa");
  EXPECT_EQ(group.back().word, "zztb");
}

// "theta" and "offset" begin with the filler words "the" and "of", which lets the queries below
// show when such a word is dropped and when it is read as the start of another.
const char* const kEnergy = R"([
  {"key": "kinetic_energy", "name": "Kinetic energy", "topic": "mechanics",
   "method": "E = m v^2 / 2", "templates": ["A 3 kg object moves at 4 m/s. What is its kinetic energy?"]},
  {"key": "theta_angle", "name": "Angle theta", "topic": "trig_basics", "method": "measure it"},
  {"key": "offset_sum", "name": "Offset of a sum", "method": "add", "keywords": ["offset"]},
  {"key": "x_ray", "name": "Ray sum", "method": "rays"}])";

// The last word is still being typed unless a space follows it. So "the" finds "theta", while "the
// " is a finished filler word and finds nothing. In the 12-word case "en" finds "energy" only
// because the twelfth word counts as typed; a finished word of two letters is not widened. In the
// last case 197 spaces and "the" fill the 200 characters, so "ofs" is cut off and "the" becomes
// the typed word.
TEST(CapabilitySearch, QueriesAndTheirHits) {
  auto pack = make_pack(kEnergy);
  struct Case {
    std::string query;
    std::vector<std::string> keys;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"the of ", {}},
      {"the of", {"offset_sum"}},
      {"the", {"theta_angle"}},
      {"the ", {}},
      {"energ", {"kinetic_energy"}},
      {"energy 5", {"kinetic_energy"}},
      {"kinetic energy", {"kinetic_energy"}},
      {"x-ray", {"x_ray"}},
      {"angle kinetic", {"kinetic_energy", "theta_angle"}},
      // Only the first 12 words are read, the 12th in typing mode.
      {"qq rr tt uu ww yy zz jj pp bb cc dd energy", {}},
      {"qq rr tt uu ww yy zz jj pp bb cc en dd", {"kinetic_energy"}},
      // The query is cut at 200 characters before its words are read.
      {std::string(197, ' ') + "the ofs", {"theta_angle"}},
  };
  for (const auto& c : cases) EXPECT_EQ(hit_keys(search(pack, c.query)), c.keys) << c.query;
  // The limit is applied after ranking, so the better of the two hits is the one that stays.
  EXPECT_EQ(hit_keys(search(pack, "angle kinetic", 1)), std::vector<std::string>{"kinetic_energy"});
}

// Gives the score of the best hit, or 0 with a recorded failure when there is none, so that a
// missing hit does not crash the test.
double score_of(const std::shared_ptr<const Pack>& pack, std::string_view query) {
  Json hits = search(pack, query);
  EXPECT_FALSE(hits.items().empty()) << query;
  double score = 0;
  if (!hits.items().empty()) hits.items()[0].find("score")->number_as_f64(score);
  return score;
}

// Candidates the words score alike are ranked by key, whatever their order
// in the pack; a name the words cover wholly ranks first.
TEST(CapabilitySearch, EqualScoresRankByKey) {
  auto pack = make_pack(R"([{"key": "zeta_area", "name": "Area"},
                             {"key": "alpha_area", "name": "Area"},
                             {"key": "circle_area", "name": "Area of a circle"}])");
  auto index = ask_index_get(pack);
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> keys;
  } cases[] = {
      {{"area"}, {"alpha_area", "zeta_area", "circle_area"}},
      {{"circle", "area"}, {"circle_area", "alpha_area", "zeta_area"}},
  };
  for (const auto& c : cases) {
    std::vector<WordGroup> groups;
    // The groups are built by hand, one exact word of full weight in each, so neither the widening
    // of words nor a bonus for the query's text can affect the order.
    for (const std::string& word : c.words) groups.push_back({WordVariant{word, 1.0f}});
    std::vector<std::string> keys;
    for (const Candidate& candidate : search_score(*index, groups))
      keys.push_back(index->entries()[candidate.entry].key);
    EXPECT_EQ(keys, c.keys) << c.words.front();
  }
}

// Scores are written with three decimals, so a difference of two can be off by 0.001; the
// tolerance of 0.002 allows for that. The bonuses are isolated by comparing queries whose words
// score alike.
TEST(CapabilitySearch, PrefixWeightsAndBonuses) {
  auto pack = make_pack(kEnergy);
  // A prefix weighs 0.85 while typed and 0.7 once a space follows it.
  double typed = score_of(pack, "energ");
  double done = score_of(pack, "energ ");
  EXPECT_GT(typed, done);
  // The key with spaces for underscores earns 10 and no name bonus.
  EXPECT_NEAR(score_of(pack, "kinetic energy") - score_of(pack, "energy kinetic"), 10.0, 0.002);
  // Part of the name earns 3 from three characters on ("z" and "c" are no
  // index words, so only the bonus differs).
  EXPECT_NEAR(score_of(pack, "c en") - score_of(pack, "z en"), 3.0, 0.002);
  // "en" is also part of the name, but two characters are too few for the bonus, so it scores the
  // same as "z en", where "z" adds nothing.
  EXPECT_NEAR(score_of(pack, "en") - score_of(pack, "z en"), 0.0, 0.002);
}

// A method of 161 characters is cut to 160 and given an ellipsis; one of exactly 160 is left
// whole.
TEST(CapabilitySearch, SnippetsAreCutAt160Characters) {
  std::string long_method(161, 'm');
  std::string exact_method(160, 'n');
  auto pack = make_pack(R"([{"key": "long_one", "name": "Long one", "method": ")" + long_method +
                        R"("}, {"key": "exact_one", "name": "Exact one", "method": ")" + exact_method + R"("},
      {"key": "templ", "name": "Templated", "method": "fallback", "templates": ["no match here", "Templated query"]}])");
  EXPECT_EQ(search(pack, "long").items()[0].find("snippet")->text(), std::string(160, 'm') + "\u2026");
  EXPECT_EQ(search(pack, "exact").items()[0].find("snippet")->text(), exact_method);
  // A template that contains the query, whatever its case, is preferred to the method, and the
  // template before it that does not match is passed over.
  EXPECT_EQ(search(pack, "templated").items()[0].find("snippet")->text(), "Templated query");
}

// The bytes 0xff and 0xfe occur in no valid UTF-8 text. The word before them must still be read
// and found.
TEST(CapabilitySearch, InvalidUtf8IsReplacedNotPassedOn) {
  auto pack = make_pack(kEnergy);
  EXPECT_EQ(hit_keys(search(pack, std::string("energy \xff\xfe"))), std::vector<std::string>{"kinetic_energy"});
}

TEST(SearchIndex, EntriesFieldsAndSiblings) {
  auto pack = make_pack(R"([
    {"key": "p_one", "name": "First", "method": "",
     "inputs": [{"symbol": "A", "kind": "length"}, {"symbol": "mode", "type": "choice", "kind": "text"},
                {"symbol": "b", "kind": "length", "required": false}]},
    {"key": "p_two", "name": "Second", "topic": "area_and_volume", "method": "m",
     "inputs": [{"symbol": "c", "kind": "length", "required": false}]},
    {"key": "p_three", "name": "Third", "method": "m",
     "inputs": [{"symbol": "d", "kind": "mass", "required": false}]},
    {"key": "p_four", "name": "Fourth first", "method": "m",
     "inputs": [{"symbol": "mode", "type": "choice", "kind": "text"}, {"symbol": "e", "kind": "length"},
                {"symbol": "f", "kind": "length", "required": false}]},
    {"key": "p_five", "name": "Fifth", "method": "m",
     "inputs": [{"symbol": "A", "kind": "length"}, {"symbol": "mode", "type": "choice", "kind": "text"},
                {"symbol": "b", "kind": "length"}, {"symbol": "g", "kind": "mass", "required": false}]}])");
  auto index = ask_index_get(pack);
  ASSERT_EQ(index->entries().size(), 5u);
  const SearchEntry& first = index->entries()[0];
  // A procedure without a topic is filed under "other"; a given one has its underscores turned
  // into spaces.
  EXPECT_EQ(first.topic, "other");
  EXPECT_EQ(first.fields.size(), 7u);
  EXPECT_TRUE(first.fields[2].words.empty());
  ASSERT_FALSE(first.texts.empty());
  EXPECT_EQ(first.texts.back(), "");
  EXPECT_EQ(index->entries()[1].topic, "area and volume");
  // Symbols are kept in lower case and looked up as given: the pack writes "A", yet only "a" is
  // found, so a caller must lower the case first.
  EXPECT_TRUE(index->is_input_symbol("a"));
  EXPECT_FALSE(index->is_input_symbol("A"));
  // Siblings take the same required inputs, or the same inputs, whatever
  // their order. p_five requires the inputs p_one takes, and takes one more:
  // it is no sibling of p_one. A sibling is told apart by the words of its
  // name that the other's lacks; p_four's name has every word of p_one's.
  auto siblings = [&](size_t p) {
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    // A sibling holds positions into the table's shared list of words, not the words themselves,
    // so they are looked up here to be compared as text.
    const SiblingTable& table = index->procedure(p).siblings;
    for (const SiblingWords& s : table.siblings) {
      std::vector<std::string> own;
      for (uint32_t at : s.own_at) own.push_back(table.words[at]);
      out.emplace_back(pack->procedures[s.procedure].key, own);
    }
    return out;
  };
  using Siblings = std::vector<std::pair<std::string, std::vector<std::string>>>;
  // The relation is not mutual. p_four takes the same required inputs, but "First" has no word
  // that "Fourth first" lacks, so p_one has nothing to be told apart by. The other way round,
  // p_four has "fourth".
  EXPECT_EQ(siblings(0), Siblings{});
  // Neither p_two nor p_three requires an input, so their required inputs are equal, both being
  // empty, although the optional ones are of different kinds.
  EXPECT_EQ(siblings(1), (Siblings{{"p_three", {"second"}}}));
  EXPECT_EQ(siblings(2), (Siblings{{"p_two", {"third"}}}));
  EXPECT_EQ(siblings(3), (Siblings{{"p_one", {"fourth"}}}));
  EXPECT_EQ(siblings(4), Siblings{});
  // ln(1 + 5/2) for a word of two entries, in single precision.
  EXPECT_FLOAT_EQ(index->idf_of("first"), std::log(3.5f));
  // The name "First" is a single word, so the sum over its words is the value of that word.
  EXPECT_FLOAT_EQ(index->name_words(0).idf_sum, std::log(3.5f));
}

// With no entries there is nothing to count or score, and a search must still return a valid empty
// JSON list.
TEST(SearchIndex, EmptyPackGivesEmptyIndex) {
  auto pack = make_pack("[]");
  auto index = ask_index_get(pack);
  EXPECT_TRUE(index->entries().empty());
  EXPECT_TRUE(index->vocabulary().empty());
  EXPECT_EQ(search_capabilities(pack, "anything", 6), "[]");
}

// Templates, inputs and forms enter by their number: another template text or input symbol leaves
// the fingerprint as it was, while removing the only one changes it. The method does not enter at
// all. Two packs that differ in such a text alone therefore share a fingerprint.
TEST(SearchIndex, FingerprintFollowsKeysNamesAndCounts) {
  const std::string base =
      R"([{"key": "k", "name": "N", "method": "m", "templates": ["t"], "inputs": [{"symbol": "x"}]}])";
  uint64_t reference = ask_pack_fingerprint(*make_pack(base, R"("model": "m", "version": "1", "forms": [], )"));
  struct Case {
    std::string procedures;
    std::string head;
    bool same;
  } cases[] = {
      {base, R"("model": "m", "version": "1", "forms": [], )", true},
      {R"([{"key": "k", "name": "N", "method": "other", "templates": ["u"], "inputs": [{"symbol": "y"}]}])",
       R"("model": "m", "version": "1", "forms": [], )", true},
      {base, R"("model": "m2", "version": "1", "forms": [], )", false},
      {base, R"("model": "m", "version": "2", "forms": [], )", false},
      {base, R"("model": "m", "version": "1", "forms": [{}], )", false},
      {R"([{"key": "k2", "name": "N", "templates": ["t"], "inputs": [{"symbol": "x"}]}])",
       R"("model": "m", "version": "1", "forms": [], )", false},
      {R"([{"key": "k", "name": "N2", "templates": ["t"], "inputs": [{"symbol": "x"}]}])",
       R"("model": "m", "version": "1", "forms": [], )", false},
      {R"([{"key": "k", "name": "N", "templates": [], "inputs": [{"symbol": "x"}]}])",
       R"("model": "m", "version": "1", "forms": [], )", false},
      {R"([{"key": "k", "name": "N", "templates": ["t"], "inputs": []}])",
       R"("model": "m", "version": "1", "forms": [], )", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ask_pack_fingerprint(*make_pack(c.procedures, c.head)) == reference, c.same) << c.procedures << c.head;
  }
}

// The expected values are CPython's SipHash-1-3 of the same bytes with both
// keys zero (PYTHONHASHSEED=0, hash(bytes) as an unsigned 64-bit number),
// printed by gen_fingerprint_values.py.
TEST(SearchIndex, FingerprintIsSipHash13OfModelVersionCountsAndKeys) {
  // The expected numbers fix the exact bytes that are hashed and their order, so any change to
  // what enters the fingerprint needs new values.
  auto empty = pack_load(R"({"model": "model", "version": "version", "kinds": {}, "relations": [], "procedures": [],
      "forms": []})");
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(ask_pack_fingerprint(*empty), 5433169982919757746ULL);  // b"model\xffversion\xff" + 8 zero bytes
  auto one = make_pack(R"([{"key": "k", "name": "N", "method": "m", "templates": ["t"], "inputs": [{"symbol": "x"}]}])",
                       R"("model": "m", "version": "1", "forms": [], )");
  EXPECT_EQ(ask_pack_fingerprint(*one), 13235751772788784628ULL);
  // Texts of a block and more, starting part-way into a block, and bytes
  // above 0x7f.
  auto long_texts = make_pack(R"([
      {"key": "area_of_circle_from_radius", "name": "Fläche des Kreises", "method": "m", "templates": ["t", "u"],
       "inputs": [{"symbol": "r"}]},
      {"key": "abcdefg", "name": "abcdefgh", "method": "m", "templates": [], "inputs": []},
      {"key": "k", "name": "Seventeen letters", "method": "m", "templates": ["t"],
       "inputs": [{"symbol": "a"}, {"symbol": "b"}, {"symbol": "c"}]}])",
                              R"("model": "circle-model-with-long-name", "version": "2.10.3", "forms": [], )");
  EXPECT_EQ(ask_pack_fingerprint(*long_texts), 10629003448555576957ULL);
}

// The fingerprint of a pack as a thread that has taken none before takes it.
uint64_t first_fingerprint_of_a_thread(const Pack& pack) {
  uint64_t fingerprint = 0;
  // The thread is joined at once, so the result is written before it is read and the references to
  // local variables stay valid. A new thread starts with nothing remembered from an earlier
  // fingerprint.
  std::thread([&] { fingerprint = ask_pack_fingerprint(pack); }).join();
  return fingerprint;
}

// A thread takes the fingerprint of one pack object again and again: a
// change made to that object in place still gives the fingerprint of the
// texts it now holds, as a fresh thread computes it.
TEST(SearchIndex, FingerprintFollowsAPackChangedInPlace) {
  const std::string head = R"("model": "m", "version": "1", "forms": [], )";
  // Copies the pack, because make_pack hands out a constant one and the changes below are made in
  // place.
  Pack pack = *make_pack(R"([{"key": "k", "name": "Name", "templates": ["t"], "inputs": []}])", head);
  const uint64_t before = ask_pack_fingerprint(pack);
  EXPECT_EQ(ask_pack_fingerprint(pack), before);
  // The changes add up: each is applied to the pack the one before left behind, and its text
  // describes the whole state reached so far. The order of the rows therefore matters. The first
  // swaps one letter for another, so neither the address nor any length reveals it.
  struct Change {
    void (*apply)(Pack&);
    const char* procedures;
  } changes[] = {
      {[](Pack& p) { p.procedures[0].name = "Nama"; }, R"([{"key": "k", "name": "Nama", "templates": ["t"]}])"},
      {[](Pack& p) { p.procedures[0].key = "j"; }, R"([{"key": "j", "name": "Nama", "templates": ["t"]}])"},
      {[](Pack& p) { p.procedures[0].templates.clear(); }, R"([{"key": "j", "name": "Nama", "templates": []}])"},
      {[](Pack& p) { p.procedures[0].name = "Seventeen letters"; },
       R"([{"key": "j", "name": "Seventeen letters", "templates": []}])"},
      {[](Pack& p) { p.procedures[0].name.back() = 'z'; },
       R"([{"key": "j", "name": "Seventeen letterz", "templates": []}])"},
      {[](Pack& p) { p.procedures[0].name.front() = 's'; },
       R"([{"key": "j", "name": "seventeen letterz", "templates": []}])"},
      // A stream longer, then shorter, than the one taken last.
      {[](Pack& p) {
         p.procedures.push_back(p.procedures[0]);
         // The copy gets a key of its own, to match the second procedure in the text below.
         p.procedures[1].key = "i";
       },
       R"([{"key": "j", "name": "seventeen letterz", "templates": []},
           {"key": "i", "name": "seventeen letterz", "templates": []}])"},
      {[](Pack& p) { p.procedures.pop_back(); }, R"([{"key": "j", "name": "seventeen letterz", "templates": []}])"},
      {[](Pack& p) { p.version = "2"; }, R"([{"key": "j", "name": "seventeen letterz", "templates": []}])"},
  };
  for (const Change& change : changes) {
    change.apply(pack);
    const uint64_t now = ask_pack_fingerprint(pack);
    // The version is in the head, not in the procedures, so the comparison pack needs another head
    // once the last change has been made.
    const std::string changed_head = pack.version == "2" ? R"("model": "m", "version": "2", "forms": [], )" : head;
    EXPECT_EQ(now, first_fingerprint_of_a_thread(*make_pack(change.procedures, changed_head))) << change.procedures;
    // Asking again without a change must give the same value, whether or not the thread reuses
    // what it remembers.
    EXPECT_EQ(ask_pack_fingerprint(pack), now) << change.procedures;
    EXPECT_NE(now, before) << change.procedures;
  }
}

// The cache goes by the identity of the pack object, not by its content.
TEST(IndexCache, OneIndexPerPackObject) {
  auto pack = make_pack(kCircles);
  auto first = ask_index_get(pack);
  EXPECT_EQ(ask_index_get(pack).get(), first.get());
  // An equal pack in another object gets its own index, and the cache keeps
  // each pack alive so that no later pack can take over its address.
  std::weak_ptr<const Pack> watched;
  {
    auto other = make_pack(kCircles);
    watched = other;
    EXPECT_NE(ask_index_get(other).get(), first.get());
  }
  // The test's own pointer ended with the block, so the pack can be alive only because it is still
  // held behind ask_index_get.
  EXPECT_FALSE(watched.expired());
}

TEST(IndexCache, ConcurrentFirstSearchesBuildOnce) {
  auto pack = make_pack(kEnergy);
  // Sized before the threads start, so that each writes an element of its own and the vector never
  // moves; no lock is needed for it.
  std::vector<const AskIndex*> seen(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i) {
    // The number is captured by value because the loop goes on changing it while the thread runs.
    threads.emplace_back([&, i] { seen[i] = ask_index_get(pack).get(); });
  }
  for (auto& thread : threads) thread.join();
  for (const AskIndex* index : seen) EXPECT_EQ(index, seen[0]);
}

// The 64 later packs make 65 with the first, one more than the cache keeps. The old index is held
// to the end so that a rebuilt one cannot get the same address, which would make the comparison
// fail by chance.
TEST(IndexCache, SixtyFifthPackDropsTheOldest) {
  auto oldest = make_pack(kCircles);
  auto oldest_index = ask_index_get(oldest);
  std::vector<std::shared_ptr<const Pack>> others;
  for (int i = 0; i < 64; ++i) {
    others.push_back(make_pack(kCircles));
    ask_index_get(others.back());
  }
  EXPECT_NE(ask_index_get(oldest).get(), oldest_index.get());
}

}  // namespace
}  // namespace qo
