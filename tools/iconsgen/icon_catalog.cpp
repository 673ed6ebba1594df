/*
 * Builds the list of pictures the icon generator writes, each with a resource name, output path,
 * pixel size and drawing function. Recipes draw in a 100 x 100 unit square, and Fitted wraps one
 * so it is scaled into the target size with a margin. Flat icons come from a name-to-recipe map
 * that must agree with kFlatStockIconNames and are listed at 48 and 96 pixels; classic icons come
 * from a list with their own sizes, and a few single pictures follow. A disagreement between the
 * flat recipes and names throws std::logic_error while the list is built, before anything is
 * drawn.
 */
#include "icon_catalog.h"

#include "resources/icons/stock_icon_names.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "emoji.h"
#include "marks.h"

namespace mv::iconsgen {
namespace {

// A drawing in the 100 x 100 unit square.
using Recipe = std::function<void(cairo_t*)>;

// The lambda keeps only the pointer, which callers pass as a string literal with static storage;
// DrawEmoji builds a std::string from it on each call and its cache is keyed by that text.
Recipe E(const char* emoji, EmojiStyle style = {}) {
  return [emoji, style](cairo_t* cr) { DrawEmoji(cr, emoji, 0, 0, 100, 100, style); };
}

// A picture standing for "create new": a page with a green plus.
void Create(cairo_t* cr) {
  // The page fills a box of 84 x 92 units at the top left; the plus is then drawn in a frame moved
  // to (52, 52) and shrunk to 0.48, and save/restore keeps that frame from reaching later drawing.
  DrawEmoji(cr, "📄", 0, 0, 84, 92);
  cairo_save(cr);
  cairo_translate(cr, 52, 52);
  cairo_scale(cr, 0.48, 0.48);
  PlusMinus(cr, true);
  cairo_restore(cr);
}

// The money bag is drawn second so it lies over the lower right of the person.
void UserFinance(cairo_t* cr) {
  DrawEmoji(cr, "🧑‍💼", 0, 0, 84, 100);
  DrawEmoji(cr, "💰", 54, 50, 46, 50);
}

// A 2 x 2 grid of 44-unit cells with a 2-unit border and an 8-unit gap: 2 + 44 + 8 = 54.
void Mathematics(cairo_t* cr) {
  DrawEmoji(cr, "➕", 2, 2, 44, 44);
  DrawEmoji(cr, "➖", 54, 2, 44, 44);
  DrawEmoji(cr, "✖️", 2, 54, 44, 44);
  DrawEmoji(cr, "➗", 54, 54, 44, 44);
}

// The keys must be exactly the flat stock icon names. A duplicate key in this list keeps only its
// first entry and shrinks the map, which the count check in IconPictures then reports.
std::map<std::string, Recipe> FlatRecipes() {
  std::map<std::string, Recipe> r = {
      {"airplane", E("✈️")},
      {"alligator", E("🐊")},
      {"alps", E("🏔️")},
      {"anchor", E("⚓")},
      {"apple_fruit", E("🍎")},
      {"arrow_divide", ArrowDivide},
      {"arrow_down", [](cairo_t* cr) { Arrow(cr, 90); }},
      {"arrow_join", ArrowJoin},
      {"arrow_left", [](cairo_t* cr) { Arrow(cr, 180); }},
      {"arrow_right", [](cairo_t* cr) { Arrow(cr, 0); }},
      {"arrow_up", [](cairo_t* cr) { Arrow(cr, -90); }},
      {"attach", E("📎")},
      {"autumn", E("🍂")},
      {"award", E("🏅")},
      {"axe", E("🪓")},
      {"baby", E("👶")},
      {"balance", E("⚖️")},
      {"banana", E("🍌")},
      {"bang", E("💥")},
      {"banknotes", E("💵")},
      {"bell", E("🔔")},
      {"bird", E("🐦")},
      {"black_hat", [](cairo_t* cr) { Hat(cr, 0x212121); }},
      {"blackboard", Blackboard},
      {"blue_hat", [](cairo_t* cr) { Hat(cr, 0x1E88E5); }},
      {"book_open", E("📖")},
      {"boy", E("👦")},
      {"briefcase", E("💼")},
      {"bug", E("🐛")},
      {"bumblebee", E("🐝")},
      {"cabinet", E("🗄️")},
      {"cake", E("🎂")},
      {"calculator", Calculator},
      {"calendar", E("📅")},
      {"camera", E("📷")},
      {"campfire",
       [](cairo_t* cr) {
         // Two logs tilted by opposite angles cross under the flame, which is drawn last so it
         // lies on top.
         DrawEmoji(cr, "🪵", -4, 36, 76, 64, {.angle = 62});
         DrawEmoji(cr, "🪵", 28, 36, 76, 64, {.angle = -62});
         DrawEmoji(cr, "🔥", 22, 0, 56, 70);
       }},
      {"car", E("🚗")},
      {"cat", E("🐱")},
      {"chart_bar", E("📊")},
      {"chart_down", E("📉")},
      {"chart_pie", PieChart},
      {"chart_up", E("📈")},
      {"children",
       [](cairo_t* cr) {
         // The two boxes overlap between 42 and 58 units, and the boy is drawn over the girl
         // there.
         DrawEmoji(cr, "👧", 0, 16, 58, 68);
         DrawEmoji(cr, "👦", 42, 16, 58, 68);
       }},
      {"chili_pepper", E("🌶️")},
      {"clinic", E("🏥")},
      {"cloud", E("☁️", {.outline = true})},
      {"clover", E("🍀")},
      {"coffee", E("☕")},
      {"coins", E("🪙")},
      {"compass", E("🧭")},
      {"construction", E("🏗️")},
      {"create", Create},
      {"crown", E("👑")},
      {"cut", E("✂️")},
      {"delete", E("❌")},
      {"document", E("📄")},
      {"dog", E("🐶")},
      {"dolphin", E("🐬")},
      {"dropbox", [](cairo_t* cr) { Badge(cr, 0x0061FF, "Db"); }},
      {"dry", E("🏜️")},
      {"elephant", E("🐘")},
      {"email", E("📧")},
      {"emoticon_crying", E("😢")},
      {"emoticon_happy", E("😊")},
      {"emoticon_heart", E("😍")},
      {"emoticon_lol", E("😂")},
      {"emoticon_sad", E("😞")},
      {"emoticon_wink", E("😉")},
      {"facebook", [](cairo_t* cr) { Badge(cr, 0x1877F2, "f"); }},
      {"family", E("👪")},
      {"favorite", E("⭐")},
      {"film", E("🎞️")},
      {"filter", Funnel},
      {"find", E("🔍")},
      {"finish_flag", E("🏁")},
      {"firewall",
       [](cairo_t* cr) {
         // The flame is drawn after the bricks so it covers their top edge.
         DrawEmoji(cr, "🧱", 0, 30, 100, 70);
         DrawEmoji(cr, "🔥", 24, 0, 52, 56);
       }},
      {"flower", E("🌼")},
      {"folder", E("📁")},
      {"food", E("🍽️")},
      {"football", E("⚽")},
      {"gift", E("🎁")},
      {"girl", E("👧")},
      {"globe", E("🌍")},
      {"google_drive", [](cairo_t* cr) { Badge(cr, 0x1FA463, "GD"); }},
      {"google_plus", [](cairo_t* cr) { Badge(cr, 0xDB4437, "G+"); }},
      {"graduation_cap", E("🎓")},
      {"green_flag", [](cairo_t* cr) { Flag(cr, 0x43A047); }},
      {"green_hat", [](cairo_t* cr) { Hat(cr, 0x43A047); }},
      {"hammer", E("🔨")},
      {"handshake", E("🤝")},
      {"high_priority", HighPriority},
      {"home", E("🏠")},
      {"hourglass", E("⏳")},
      {"id_card", E("🪪")},
      {"information", E("ℹ️")},
      {"instagram", [](cairo_t* cr) { Badge(cr, 0xF58529, "Ig", 0xFFFFFF, 0xC13584); }},
      {"key", E("🔑")},
      {"kicking",
       [](cairo_t* cr) {
         // DrawEmoji mirrors the picture in its own frame before turning it by -30 degrees.
         DrawEmoji(cr, "🦵", 0, 0, 80, 96, {.angle = -30, .mirror = true});
         DrawEmoji(cr, "⚽", 62, 60, 38, 38);
       }},
      {"ladybird", E("🐞")},
      {"laptop", E("💻")},
      {"light_off", E("💡", {.gray = true})},
      {"light_on", E("💡")},
      {"lighthouse", Lighthouse},
      {"linkedin", [](cairo_t* cr) { Badge(cr, 0x0A66C2, "in"); }},
      {"lion", E("🦁")},
      {"lock", E("🔒")},
      {"measure", E("📏")},
      {"microphone", E("🎤")},
      {"minus", [](cairo_t* cr) { PlusMinus(cr, false); }},
      {"music", E("🎵")},
      {"neutral", E("😐")},
      {"note", E("📝")},
      {"ok", E("✅")},
      {"owl", E("🦉")},
      {"partly_cloudy", E("⛅")},
      {"party_baloon", E("🎈")},
      {"pear", E("🍐")},
      {"pencil", E("✏️")},
      {"phone", E("📞")},
      {"pill", E("💊")},
      {"pinterest", [](cairo_t* cr) { Badge(cr, 0xE60023, "P"); }},
      {"plus", [](cairo_t* cr) { PlusMinus(cr, true); }},
      {"print", E("🖨️")},
      {"puzzle", E("🧩")},
      {"question", E("❓")},
      {"rain", E("🌧️")},
      {"recycle", E("♻️")},
      {"red_flag", [](cairo_t* cr) { Flag(cr, 0xE53935); }},
      {"red_hat", [](cairo_t* cr) { Hat(cr, 0xE53935); }},
      {"roadworks", E("🚧")},
      {"running", E("🏃")},
      {"sea_waves", E("🌊")},
      {"shield", E("🛡️")},
      {"shop", E("🏪")},
      {"shopping_cart", E("🛒")},
      {"skype", [](cairo_t* cr) { Badge(cr, 0x00AFF0, "S"); }},
      {"snail", E("🐌")},
      {"snapchat",
       [](cairo_t* cr) {
         // Badge gets an empty label here, and the ghost emoji is drawn over it.
         Badge(cr, 0xFFFC00, "");
         DrawEmoji(cr, "👻", 20, 18, 60, 64);
       }},
      {"sport",
       [](cairo_t* cr) {
         // The basketball is drawn last and overlaps the two smaller balls above it.
         DrawEmoji(cr, "⚾", 54, 4, 42, 42);
         DrawEmoji(cr, "🎾", 4, 8, 42, 42);
         DrawEmoji(cr, "🏀", 22, 40, 58, 58);
       }},
      {"steering", SteeringWheel},
      {"summer", E("🏖️")},
      {"swimming", E("🏊")},
      {"swiss_knife", SwissKnife},
      {"sword", E("🗡️")},
      {"tablet", Tablet},
      {"target", E("🎯")},
      {"thermometer", E("🌡️")},
      {"thumbs_down", E("👎")},
      {"thumbs_up", E("👍")},
      {"time", E("🕒")},
      {"todo", E("📋")},
      {"tools", E("🛠️")},
      {"traffic_lights", E("🚦")},
      {"trash", E("🗑️")},
      {"tree", E("🌳")},
      {"truck", E("🚚")},
      {"twitter", [](cairo_t* cr) { Badge(cr, 0x1DA1F2, "t"); }},
      {"unlock", E("🔓")},
      {"user_female", E("👩")},
      {"user_female_2", E("👩‍🦰")},
      {"user_finance", UserFinance},
      {"user_male", E("👨")},
      {"user_male_2", E("🧔")},
      {"user_officer", E("👮")},
      {"user_worker", E("👷")},
      {"wall", E("🧱")},
      {"warning", E("⚠️")},
      {"water", E("💧")},
      {"whatsapp", [](cairo_t* cr) { Badge(cr, 0x25D366, "W"); }},
      {"white_hat", [](cairo_t* cr) { Hat(cr, 0xFFFFFF); }},
      {"wifi", Wifi},
      {"wine", E("🍷")},
      {"winter", E("⛄")},
      {"yellow_flag", [](cairo_t* cr) { Flag(cr, 0xFDD835); }},
      {"yellow_hat", [](cairo_t* cr) { Hat(cr, 0xFDD835); }},
      {"youtube", [](cairo_t* cr) { PlayBadge(cr, 0xFF0000); }},
  };
  // Adds circled_0 to circled_9, which the count check in IconPictures includes; d is captured by
  // value so each recipe keeps its own digit.
  for (int d = 0; d <= 9; ++d) r["circled_" + std::to_string(d)] = [d](cairo_t* cr) { CircledDigit(cr, d); };
  return r;
}

// A classic icon as its resource is named, with the recipe and its pixel size.
struct ClassicIcon {
  const char* resource;  // without the "_png" suffix
  Recipe recipe;
  // Most icons are 32 x 32; entries such as error (30 x 30) and home (31 x 29) override this.
  int width = 32, height = 32;
};

// These names are not checked against any stock list; IconPictures appends "_png" to each to form
// the resource name.
std::vector<ClassicIcon> ClassicIcons() {
  return {
      {"tick", E("✔️")},
      {"delete", E("❌")},
      {"cogwheels", E("⚙️")},
      {"clock", E("⏰")},
      {"question", E("❓")},
      {"exclamation", E("❗")},
      {"information", E("ℹ️")},
      {"warning", E("⚠️")},
      {"error", ErrorMark, 30, 30},
      {"denied", E("🚫"), 30, 30},
      {"create", Create},
      {"favorite", E("⭐")},
      {"target", E("🎯")},
      {"green_flag", [](cairo_t* cr) { Flag(cr, 0x43A047); }},
      {"yellow_flag", [](cairo_t* cr) { Flag(cr, 0xFDD835); }},
      {"red_flag", [](cairo_t* cr) { Flag(cr, 0xE53935); }},
      {"plus", [](cairo_t* cr) { PlusMinus(cr, true); }},
      {"minus", [](cairo_t* cr) { PlusMinus(cr, false); }},
      {"key", E("🔑")},
      {"lock", E("🔒")},
      {"user_male", E("👨")},
      {"user_female", E("👩")},
      {"user_group", E("👥")},
      {"user_finance", UserFinance},
      {"user_officer", E("👮")},
      {"user_worker", E("👷")},
      {"user_student", E("🧑‍🎓")},
      {"thumbs_up", E("👍")},
      {"thumbs_down", E("👎")},
      {"handshake", E("🤝")},
      {"arrow_up", [](cairo_t* cr) { Arrow(cr, -90); }},
      {"arrow_down", [](cairo_t* cr) { Arrow(cr, 90); }},
      {"arrow_left", [](cairo_t* cr) { Arrow(cr, 180); }},
      {"arrow_right", [](cairo_t* cr) { Arrow(cr, 0); }},
      {"arrow_divide", ArrowDivide},
      {"arrow_join", ArrowJoin},
      {"arrow_switch", ArrowSwitch},
      {"arrow_turn_left", [](cairo_t* cr) { ArrowTurn(cr, true); }},
      {"arrow_turn_right", [](cairo_t* cr) { ArrowTurn(cr, false); }},
      {"wall", E("🧱")},
      {"emotion_smile", E("🙂")},
      {"emotion_grin", E("😁")},
      {"emotion_wink", E("😉")},
      {"emoticon_oops", E("😳")},
      {"emotion_angry", E("😠")},
      {"emotion_too_sad", E("😭")},
      {"cake", E("🎂")},
      {"steering", SteeringWheel},
      {"anchor", E("⚓")},
      {"find", E("🔍")},
      {"chart_bar", E("📊")},
      {"chart_pie", PieChart},
      {"chart_up", E("📈")},
      {"chart_down", E("📉")},
      {"milestone", Milestone},
      {"bomb", E("💣")},
      {"ax", E("🪓")},
      {"sword", E("⚔️")},
      {"crown", E("👑")},
      {"heraldic_cross", HeraldicCross},
      {"award", E("🏆")},
      {"rosette", E("🏵️")},
      {"light_on", E("💡")},
      {"light_off", E("💡", {.gray = true})},
      {"balance", E("⚖️")},
      {"unbalance", E("⚖️", {.angle = -18})},
      {"home", E("🏠"), 31, 29},
      {"shop", E("🏪")},
      {"money", E("💰")},
      {"basket", E("🧺")},
      {"books", E("📚")},
      {"book_open", E("📖")},
      {"blackboard", Blackboard},
      {"film", E("🎬")},
      {"music", E("🎵")},
      {"sound", E("🔊")},
      {"sport", E("⚽")},
      {"pill", E("💊")},
      {"measure", E("📏")},
      {"mathematics", Mathematics},
      {"computer", E("🖥️")},
      {"laptop", E("💻")},
      {"ipad", Tablet},
      {"server", Server},
      {"database", Database},
      {"phone", E("☎️")},
      {"camera", E("📷")},
      {"email", E("📧")},
      {"attach", E("📎")},
      {"mail", E("✉️")},
      {"bug", E("🐛")},
      {"shield", E("🛡️")},
      {"puzzle", E("🧩")},
      {"construction", E("🏗️")},
      {"roadworks", E("🚧")},
      {"dead_end", DeadEnd},
      {"traffic_lights", E("🚦")},
      {"recycle", E("♻️")},
      {"calendar", E("📅")},
      {"cloud", E("☁️", {.outline = true})},
  };
}

// Draws a unit-square recipe centred into w x h, leaving the given margin (in units of 100).
std::function<void(cairo_t*, double, double)> Fitted(Recipe recipe, double margin) {
  // The unit square plus the margin on both sides is fitted to the shorter side and centred; for
  // 48 x 48 with margin 3, k = 48 / 106 ≈ 0.453 and the square starts about 1.36 pixels in. For 31
  // x 29 with margin 1, k = 29 / 102 ≈ 0.284 and x starts at 1 + 0.284.
  return [recipe = std::move(recipe), margin](cairo_t* cr, double w, double h) {
    const double side = std::min(w, h);
    const double k = side / (100 + 2 * margin);
    cairo_translate(cr, (w - side) / 2 + margin * k, (h - side) / 2 + margin * k);
    cairo_scale(cr, k, k);
    recipe(cr);
  };
}

}  // namespace

// Order of the result: every flat icon at 48, then every flat icon at 96, then the classic icons
// in list order, then the single pictures.
std::vector<PictureRecipe> IconPictures() {
  std::vector<PictureRecipe> out;
  const std::map<std::string, Recipe> flat = FlatRecipes();
  // The count check catches recipes that no name uses; the find below catches names that have no
  // recipe.
  if (flat.size() != std::size(mv::kFlatStockIconNames)) throw std::logic_error("flat icon recipes and names disagree");
  for (int size : {48, 96}) {
    for (std::string_view view : mv::kFlatStockIconNames) {
      const std::string name(view);
      auto it = flat.find(name);
      if (it == flat.end()) throw std::logic_error(std::string("no recipe for flat icon ") + name);
      // For the name "plus" at 48 this gives the resource "ic8_48_plus" and the path
      // "icons/flat48/plus.png".
      const std::string prefix = "ic8_" + std::to_string(size) + "_";
      out.push_back({prefix + name, "icons/flat" + std::to_string(size) + "/" + name + ".png", size, size,
                     Fitted(it->second, 3)});
    }
  }
  // The range-for keeps the returned vector alive through the loop, so each recipe can be moved
  // out of it into Fitted.
  for (ClassicIcon& c : ClassicIcons()) {
    out.push_back({std::string(c.resource) + "_png", std::string("icons/classic/") + c.resource + ".png", c.width,
                   c.height, Fitted(std::move(c.recipe), 1)});
  }
  // A margin of 0 lets the recipe fill the whole square of the target.
  out.push_back({"missing_32_png", "icons/misc/missing_32.png", 32, 32, Fitted(MissingPicture, 0)});
  out.push_back({"voice_memo_icon_png", "icons/misc/voice_memo_icon.png", 32, 32, Fitted(E("🎙️"), 1)});
  out.push_back({"link_png", "icons/misc/link.png", 32, 32, Fitted(E("🔗"), 1)});
  out.push_back({"mapvane_icon_128", "icons/misc/mapvane_icon_128.png", 128, 128, Fitted(AppIcon, 0)});
  // The appearance pictures are not wrapped by Fitted: their function draws directly into the full
  // 189 x 82 pixel area, with no unit square.
  out.push_back({"ui_mode_light_png", "icons/misc/ui_mode_light.png", 189, 82,
                 [](cairo_t* cr, double w, double h) { AppearancePicture(cr, w, h, false); }});
  out.push_back({"ui_mode_dark_png", "icons/misc/ui_mode_dark.png", 189, 82,
                 [](cairo_t* cr, double w, double h) { AppearancePicture(cr, w, h, true); }});
  return out;
}

}  // namespace mv::iconsgen
