// The user help window "ПОМОЩЬ ПОЛЬЗОВАТЕЛЮ": what the program computes and how.
#include <array>

#include "core/text/cp866.h"
#include "shell/info_window.h"

namespace km {
namespace {

// Serves both the window's title bar and the field in the status bar, so a longer title must fit
// both places.
constexpr auto kTitle = "ПОМОЩЬ ПОЛЬЗОВАТЕЛЮ"_cp;

// The lines keep their runs of spaces and indents as written.
constexpr auto kLine1 = "Программа  'КАРМИТАС'  предназначена  для расчета выбросов вредных веществ"_cp;
// Each constant is one printed line: show_info_window puts the texts out as they are and does not
// wrap them. A changed sentence has to be broken again by hand to stay inside the window, whose
// right edge is at 570.
constexpr auto kLine2 = "и их рассеивания энергетическими, промышленными и отопительными котельными"_cp;
constexpr auto kLine3 = "агрегатами. К числу оцениваемых токсичных веществ относятся : оксиды азота,"_cp;
constexpr auto kLine4 = "оксиды  серы,  золовые  частицы,  пентаоксид  ванадия, оксид углерода. При"_cp;
constexpr auto kLine5 = "определении выбросов  вредных  веществ у пользователя  имеется возможность"_cp;
constexpr auto kLine6 = "выбора расчетной методики :"_cp;
// The list items start at the same x as the other lines, so their indent comes from the leading
// blanks alone.
constexpr auto kLine7 = "    1. ВТИ и НПО ЦКТИ,  позволяющая рассчитать количество вредных выбросов"_cp;
constexpr auto kLine8 = "       при  факельном  сжигании  топлива, а  также  оценить  эффективность "_cp;
constexpr auto kLine9 = "       применения методов их подавления в топочных устройствах;"_cp;
constexpr auto kLine10 = "    2. Методика  Рихтера Л.А.,  позволяющая  расчитывать  выбросы  вредных"_cp;
constexpr auto kLine11 = "       веществ для работающих котлов с учетом их фактической нагрузки."_cp;
constexpr auto kLine12 = "Основанием для выполнения соответствующих расчетов служат данные полученные"_cp;
constexpr auto kLine13 = "при тепловом и аэродинамических расчетах котельного агрегата."_cp;

// Lines stand 20 pixels apart, from 100 to 340, above the separator at 370. The array size must
// follow the number of lines.
const std::array<PlacedText, 13> kTexts = {{
    {kLine1, 95, 100},
    {kLine2, 95, 120},
    {kLine3, 95, 140},
    {kLine4, 95, 160},
    {kLine5, 95, 180},
    {kLine6, 95, 200},
    {kLine7, 95, 220},
    {kLine8, 95, 240},
    {kLine9, 95, 260},
    {kLine10, 95, 280},
    {kLine11, 95, 300},
    {kLine12, 95, 320},
    {kLine13, 95, 340},
}};

// The window spans 70 to 570 and the button 280 to 360, so both are centred on 320.
// status_clear_x2 equals the right edge of status_field, which lets the closing step erase the
// whole field. With no picture, picture_area is not used.
const InfoWindowLayout kHelp = {
    .window = {70, 60, 570, 420},
    .title_bar = {73, 62, 567, 82},
    .title = {kTitle, 240, 69},
    .ok_button = {280, 385, 360, 405},
    .ok_label = {"OK", 312, 392},
    .separator_x1 = 85,
    .separator_x2 = 555,
    .separator_y = 370,
    .status_field = {60, 458, 250, 477},
    .status_label = {kTitle, 75, 465},
    .status_clear_x2 = 250,
    .picture = nullptr,
    .picture_x = 0,
    .picture_y = 0,
    .picture_area = {0, 0, 0, 0},
    .texts = kTexts,
    .menu_item = 392,
};

}  // namespace

void show_help_window(App& app) { show_info_window(app, kHelp); }

}  // namespace km
