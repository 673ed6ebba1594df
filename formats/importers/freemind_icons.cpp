/*
 * Maps FreeMind and Freeplane built-in icon names to stock icon names through one fixed table.
 * FreeMindIconTable exposes the whole table, and StockIconOfFreeMindIcon looks up one name in it.
 * Several foreign names may share one stock icon: korn, Mail and kmail all give the same email
 * icon.
 */
#include "formats/importers/freemind_icons.h"

#include <array>

#include "xml/xml_text.h"

namespace mv {

namespace {

// Flat icons where the set has one, classic icons otherwise. Icons without a close counterpart
// (the penguin, the butterfly, Freeplane's progress and emoji icons, its command icons) are not
// listed: the importer leaves them out and counts them.
constexpr std::array<TForeignIcon, 72> kIcons = {{
    {"help", "ic8_48_question"},
    {"messagebox_warning", "ic8_48_warning"},
    {"idea", "ic8_48_light_on"},
    {"button_ok", "ic8_48_ok"},
    {"button_cancel", "cancel"},
    {"full-0", "ic8_48_circled_0"},
    {"full-1", "ic8_48_circled_1"},
    {"full-2", "ic8_48_circled_2"},
    {"full-3", "ic8_48_circled_3"},
    {"full-4", "ic8_48_circled_4"},
    {"full-5", "ic8_48_circled_5"},
    {"full-6", "ic8_48_circled_6"},
    {"full-7", "ic8_48_circled_7"},
    {"full-8", "ic8_48_circled_8"},
    {"full-9", "ic8_48_circled_9"},
    {"back", "ic8_48_arrow_left"},
    {"forward", "ic8_48_arrow_right"},
    {"up", "ic8_48_arrow_up"},
    {"down", "ic8_48_arrow_down"},
    {"attach", "ic8_48_attach"},
    {"ksmiletris", "ic8_48_emoticon_happy"},
    {"smiley-neutral", "ic8_48_neutral"},
    {"smiley-oh", "emoticon_oops"},
    {"smiley-angry", "emotion_angry"},
    {"smily_bad", "ic8_48_emoticon_sad"},
    {"clanbomber", "bomb"},
    {"desktop_new", "ic8_48_note"},
    {"gohome", "ic8_48_home"},
    {"folder", "ic8_48_folder"},
    {"korn", "ic8_48_email"},
    {"Mail", "ic8_48_email"},
    {"kmail", "ic8_48_email"},
    {"list", "ic8_48_todo"},
    {"edit", "ic8_48_pencil"},
    {"pencil", "ic8_48_pencil"},
    {"kaddressbook", "ic8_48_phone"},
    {"knotify", "ic8_48_music"},
    {"password", "ic8_48_key"},
    {"encrypted", "ic8_48_lock"},
    {"decrypted", "ic8_48_unlock"},
    {"xmag", "ic8_48_find"},
    {"bell", "ic8_48_bell"},
    {"bookmark", "ic8_48_favorite"},
    {"licq", "ic8_48_flower"},
    {"calendar", "ic8_48_calendar"},
    {"clock", "ic8_48_time"},
    {"hourglass", "ic8_48_hourglass"},
    {"flag", "ic8_48_red_flag"},
    {"flag-green", "ic8_48_green_flag"},
    {"flag-yellow", "ic8_48_yellow_flag"},
    {"flag-black", "ic8_48_finish_flag"},
    {"go", "ic8_48_traffic_lights"},
    {"prepare", "ic8_48_traffic_lights"},
    {"stop", "ic8_48_traffic_lights"},
    {"stop-sign", "denied"},
    {"closed", "denied"},
    {"info", "ic8_48_information"},
    {"yes", "ic8_48_high_priority"},
    {"family", "ic8_48_family"},
    {"fema", "ic8_48_family"},
    {"male1", "ic8_48_user_male"},
    {"male2", "ic8_48_user_male_2"},
    {"female1", "ic8_48_user_female"},
    {"female2", "ic8_48_user_female_2"},
    {"females", "ic8_48_user_female_2"},
    {"group", "user_group"},
    {"positive", "ic8_48_plus"},
    {"very_positive", "ic8_48_plus"},
    {"negative", "ic8_48_minus"},
    {"very_negative", "ic8_48_minus"},
    {"bee", "ic8_48_bumblebee"},
    {"checked", "ic8_48_ok"},
}};

}  // namespace

std::span<const TForeignIcon> FreeMindIconTable() {
  // The span views the static table, so it stays valid for the whole run of the program.
  return kIcons;
}

// Every call scans the table from the start; the importer calls it once per icon element.
std::string_view StockIconOfFreeMindIcon(std::string_view builtin) {
  // The first matching entry wins, so a name entered twice would always get its first stock icon.
  // Case is ignored, so "MAIL" and "mail" find the same entry.
  for (const TForeignIcon& icon : kIcons)
    if (SameText(icon.foreign, builtin)) return icon.stock;
  // An empty view means no counterpart; the FreeMind importer then counts the icon as left out
  // instead of giving it to the topic.
  return {};
}

}  // namespace mv
