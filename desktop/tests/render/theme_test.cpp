// The theme's helpers and the embedded fonts with their families.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "render/theme.h"
#include "shared/headless.h"

namespace desk {
namespace {

TEST(Theme, GroupsThousandsWithCommas) {
  const std::pair<uint64_t, std::string> cases[] = {
      {0, "0"},        {100, "100"},           {999, "999"},        {1000, "1,000"},
      {3438, "3,438"}, {1234567, "1,234,567"}, {100000, "100,000"}, {UINT64_MAX, "18,446,744,073,709,551,615"},
  };
  for (const auto& [n, text] : cases) EXPECT_EQ(app_group_thousands(n), text);
}

TEST(Theme, ScaledAccentIsRoundedPerChannel) {
  struct Case {
    bool dark;
    float factor;
    Rgba expected;
  };
  const Case cases[] = {
      {true, 0.45f, {115, 41, 66, 115}},
      {false, 0.25f, {56, 12, 28, 64}},
      {true, 0.22f, {56, 20, 32, 56}},
      {false, 0.10f, {22, 5, 11, 26}},
  };
  for (const Case& c : cases) EXPECT_EQ(rgb_scaled(palette_for(c.dark).accent, c.factor), c.expected) << c.factor;
}

TEST_F(HeadlessFrame, FamiliesHaveTheirFacesAndSymbols) {
  for (FontFamily family : {FontFamily::Proportional, FontFamily::Monospace, FontFamily::Bold, FontFamily::Math,
                            FontFamily::MathIt, FontFamily::MathBf}) {
    ImFont* font = app_font(family, text_body);
    ASSERT_NE(font, nullptr);
    // The theme switch's sun and moon, the middle dot and the arrows of the
    // about text, a root sign: from the family's face or its fallbacks.
    for (ImWchar c : {ImWchar(0x2600), ImWchar(0x263E), ImWchar(0x00B7), ImWchar(0x2191), ImWchar(0x221A)})
      EXPECT_NE(font->FindGlyphNoFallback(c), nullptr) << static_cast<int>(family) << " U+" << std::hex << c;
  }
  EXPECT_EQ(app_font(FontFamily::Bold, 19.0f)->FontSize, 19.0f);
  EXPECT_EQ(app_font(FontFamily::Proportional, 13.6f)->FontSize, 13.5f);
  EXPECT_EQ(ImGui::GetIO().Fonts->Fonts[0]->FontSize, text_body) << "the body font is the default";
}

}  // namespace
}  // namespace desk
