// The dispersion report: one formatted write per row, each row starting
// with its line feed, stored as CR LF (the file starts with an empty line
// and its last line has no line end). Floats are printed at double
// precision; concentrations are the profile values divided by 10 (mg/m3).
#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dispersion/dispersion_report.h"
#include "platform/cp866.h"

namespace km {
namespace {

// Report text built row by row; each line feed is stored as CR LF.
class ReportText {
 public:
  // Formats one piece with snprintf and appends it, adding a CR before each LF. The arguments must
  // match the format's conversions, as nothing checks them here.
  template <typename... Args>
  void put(std::string_view format, Args... args) {
    // snprintf needs a terminating zero, which a string_view does not promise.
    const std::string fmt(format);
    char buffer[512];
    const int size = std::snprintf(buffer, sizeof buffer, fmt.c_str(), args...);
    // A formatting error or an empty result adds nothing to the report.
    if (size <= 0) return;
    std::string long_row;
    std::string_view row(buffer, static_cast<std::size_t>(size));
    // snprintf returns the full length even when it cuts the text. A row of 511 characters still
    // fits beside the terminating zero; one of 512 does not.
    if (static_cast<std::size_t>(size) >= sizeof buffer) {  // a huge value: format again at full length
      // One byte more for the terminating zero, which the row taken from it leaves out.
      long_row.assign(static_cast<std::size_t>(size) + 1, '\0');
      std::snprintf(long_row.data(), long_row.size(), fmt.c_str(), args...);
      row = std::string_view(long_row.data(), static_cast<std::size_t>(size));
    }
    for (char c : row) {
      // So "\n\n" in a format is stored as CR LF CR LF.
      if (c == '\n') bytes_ += '\r';
      bytes_ += c;
    }
  }
  // Hands the text over without a copy; call it last, as the object's content is not to be relied
  // on afterwards.
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// Repeats write until everything is out, since one call may take only a part: if 1000 of 3000
// bytes go, the next round offers the other 2000. A call interrupted by a signal is repeated; a
// result of 0 counts as failure, so the loop cannot spin without progress.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

// Builds the whole text in memory. The table takes its row count from res.x, so y, cx, cxu, cy and
// cyu must each be at least as long.
std::string dispersion_report(const DispersionInputs& in, const DispersionResults& res) {
  ReportText text;
  text.put("\n\t\t      Результат расчета рассеивания суммарных выбросов"_cp);
  text.put("\n                         ( оксиды азота + оксиды серы )"_cp);
  text.put("\n\n                   Исходные данные для расчета:"_cp);
  // Width 1 adds no padding, so the spaces in the label set the column where a value starts; 12.5
  // prints as 12.50. The rows do not follow the order of the struct: Mso2 comes before Mno2, and
  // vw0 before dt.
  text.put("\n1. Количество выбросов оксидов серы, мг/м3 :          %1.2f"_cp, double(in.Mso2));
  text.put("\n2. Количество выбросов оксидов азота, мг/м3 :         %1.2f"_cp, double(in.Mno2));
  text.put("\n3. Высота дымовой трубы, м :                          %1.2f"_cp, double(in.h));
  text.put("\n4. Диаметр устья дымовой трубы, м :                   %1.2f"_cp, double(in.d));
  text.put("\n5. Скорость газов в устье трубы, м/с :                %1.2f"_cp, double(in.w0));
  text.put("\n6. Скорость воздуха, м/с :                            %1.2f"_cp, double(in.u));
  text.put("\n7. Теоретический объем воздуха, м3/кг :               %1.2f"_cp, double(in.vw0));
  text.put("\n8. Разность температур уходящих газов и окр. воздуха :%1.2f"_cp, double(in.dt));
  text.put("\n9. Температура уходящих газов, град. С :              %1.2f"_cp, double(in.tuh));
  text.put("\n10.Коэффициент избытка воздуха уходящих газов :       %1.2f"_cp, double(in.alfa));
  text.put("\n11.Коэффициент стратификации :                        %1.2f"_cp, double(in.a));
  text.put("\n12.Шаг в направлении распространения ветра, м :       %1.2f"_cp, double(in.hx));
  text.put("\n13.Шаг в перпендикулярном направлении, м :            %1.2f"_cp, double(in.hy));
  text.put("\n14.Расчетное число точек :                            %d"_cp, int(in.n1));
  text.put("\n\n                         Результаты расчета:"_cp);
  text.put("\n              Таблица изменения приземных концентраций"_cp);
  text.put("\n                       вдоль оси направления ветра "_cp);
  text.put("\n   X, м        Cx          Cxu        Y,м        Cy         Cyu"_cp);
  // Each row pairs point i along the wind with point i across it. A stored concentration of 12.34
  // prints as 1.234.
  for (std::size_t i = 0; i < res.x.size(); ++i)
    text.put("\n   %1.1f      %1.3f      %1.3f      %1.1f      %1.3f       %1.3f"_cp,
             double(res.x[i]), double(res.cx[i]) / 10, double(res.cxu[i]) / 10, double(res.y[i]),
             double(res.cy[i]) / 10, double(res.cyu[i]) / 10);
  text.put("\n где  Cx, Cxu - соответственно концентрация выбросов без учета ветра и"_cp);
  text.put("\n                концентрация вредных выбросов при заданной скорости ветра"_cp);
  text.put("\n1. Максимальная концентрация вредных выбросов, [мг/м3]"_cp);
  // The two maxima are printed as stored, without the table's division by 10.
  text.put("\n   БЕЗ УЧЕТА СКОРОСТИ ВЕТРА     :        %1.2f"_cp, double(res.cm));
  text.put("\n   ПРИ ЗАДАННОЙ СКОРОСТИ ВЕТРА  :        %1.2f"_cp, double(res.cmu));
  text.put("\n2. Координата максимальной концентрации суммарных выбросов, м"_cp);
  text.put("\n   БЕЗ УЧЕТА СКОРОСТИ ВЕТРА     :        %1.2f"_cp, double(res.xm));
  text.put("\n   ПРИ ЗАДАННОЙ СКОРОСТИ ВЕТРА  :        %1.2f"_cp, double(res.xmu));
  text.put("\n3. ОПАСНАЯ СКОРОСТЬ ВЕТРА, м/c  :        %1.2f"_cp, double(res.um));
  text.put("\nПРИМЕЧАНИЕ: концентрация выбросов определена на уровне дыхания человека (1,5 м)"_cp);
  return text.take();
}

// Writes a temporary file beside the target and renames it over the target as the last step, so a
// failure earlier leaves the old file as it was. Each step runs only if those before it succeeded,
// except the close.
bool replace_file(const std::filesystem::path& target, std::string_view bytes) {
  // A bare name such as "rasseiv.out" has no parent path and goes to the current directory. The
  // temporary file must share the target's directory because rename cannot cross file systems.
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  std::string temp = (dir / (target.filename().string() + ".XXXXXX")).string();
  // Replaces the six X in place with a unique ending, so temp holds the real name from here on.
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;

  // The permissions a newly created file would get.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // mkstemp opens the file for its owner alone. With a mask of 022 this gives 0644.
  bool ok = ::fchmod(fd, 0666 & ~mask) == 0;
  ok = ok && write_all(fd, bytes);
  // The data must reach the disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  ok = ok && ::fsync(fd) == 0;
  // close stands first so that it runs even after a failure; its own error also counts.
  ok = (::close(fd) == 0) && ok;
  ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

bool write_dispersion_report(const std::filesystem::path& target, const DispersionInputs& in,
                             const DispersionResults& res) {
  return replace_file(target, dispersion_report(in, res));
}

}  // namespace km
