// The about window "СПРАВКА": version, purpose and the program's credits.
#include <array>

#include "core/text/cp866.h"
#include "shell/info_window.h"
#include "shell/picture_names.h"

namespace km {
namespace {

constexpr auto kVersion = "ВЕРСИЯ 1.00"_cp;
constexpr auto kPurpose1 = "ПРОГРАММА ДЛЯ РАСЧЕТА СОДЕРЖАНИЯ ВРЕДНЫХ"_cp;
// The last word runs on into kPurpose3, so these two lines must stay next to each other and in
// this order.
constexpr auto kPurpose2 = "ВЕЩЕСТВ В ДЫМОВЫХ ГАЗАХ ПРИ ПРОЕКТИРОВА-"_cp;
constexpr auto kPurpose3 = "НИИ КОТЛОВ И ЭНЕРГЕТИЧЕСКИХ УСТАНОВОК."_cp;
constexpr auto kCredit1 = "КАРМИТАС - РАСЧЕТ ВЫБРОСОВ И РАССЕИВАНИЯ"_cp;
constexpr auto kCredit2 = "СВОБОДНАЯ ПРОГРАММА С ОТКРЫТЫМИ ТЕКСТАМИ,"_cp;
constexpr auto kCredit3 = "РАСПРОСТРАНЯЕТСЯ ПО ЛИЦЕНЗИИ MIT."_cp;

constexpr auto kTitle = "СПРАВКА"_cp;

// The size is part of the type: an eighth entry would not compile until it is raised, and dropping
// one without lowering it would leave an empty entry at the end.
const std::array<PlacedText, 7> kTexts = {{
    {kVersion, 350, 125},
    {kPurpose1, 235, 160},
    {kPurpose2, 235, 180},
    {kPurpose3, 235, 200},
    {kCredit1, 160, 235},
    {kCredit2, 160, 270},
    {kCredit3, 160, 290},
}};

// Designated initialisers must keep the order in which InfoWindowLayout declares its members. The
// title serves twice, in the title bar and in the status field.
const InfoWindowLayout kAbout = {
    .window = {100, 80, 540, 380},
    .title_bar = {103, 82, 537, 102},
    .title = {kTitle, 285, 89},
    .ok_button = {275, 340, 355, 360},
    .ok_label = {"OK", 308, 347},
    .separator_x1 = 115,
    .separator_x2 = 525,
    .separator_y = 320,
    .status_field = {60, 458, 180, 477},
    .status_label = {kTitle, 85, 465},
    .status_clear_x2 = 200,
    .picture = kAboutPicture,
    .picture_x = 130,
    .picture_y = 110,
    .picture_area = {115, 115, 230, 305},
    .texts = kTexts,
    .menu_item = 332,
};

}  // namespace

void show_about_window(App& app) { show_info_window(app, kAbout); }

}  // namespace km
