// A faulty case file: one line naming the file, the line and the key, status
// 2, and nothing written, neither by `run` nor by the forms' --case.
#include <gtest/gtest.h>

#include <string>

#include "case_test_files.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

// The VTI example with one line replaced.
std::string vti_with(const std::string& line_start, const std::string& replacement) {
  std::string text = read_file(example("emission_vti.toml"));
  // Searching with a newline in front matches only at the start of a line, not inside a comment.
  // line_start therefore has to begin a line of the example other than its first.
  const std::size_t at = text.find("\n" + line_start) + 1;
  const std::size_t end = text.find('\n', at);
  // The newline stays outside the replaced stretch, so a one-line replacement leaves the line
  // numbers expected in the messages unchanged.
  return text.replace(at, end - at, replacement);
}

// One row drives both tests below. The fault text also becomes part of the test's name, and the
// message is compared in full, so it must include line, column and quoted text exactly.
struct BadFile {
  const char* fault;
  std::string text;
  std::string message;       // after "karmitas: "
  bool forms_refuse = true;  // the forms' file may leave keys out and has no [[case]] entries
};

std::string repeated(const std::string& part, int times) {
  std::string out;
  for (int k = 0; k < times; ++k) out += part;
  return out;
}

// A dotted key of `parts` parts.
std::string deep_key(int parts) { return "a" + repeated(".a", parts - 1); }

// GoogleTest finds this by argument type and uses it to describe the parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const BadFile& b, std::ostream* os) { *os << b.fault; }

class CaseFileError : public ::testing::TestWithParam<BadFile> {};

TEST_P(CaseFileError, OneLineAndNothingWritten) {
  const BadFile& b = GetParam();
  TempDir dir("km-case-error");
  write_file(dir.path() / "bad.toml", b.text);
  const RunResult run = run_cases(dir.path(), {"bad.toml", "--out", "results", "--json", "--csv"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "karmitas: " + b.message + "\n");
  EXPECT_EQ(run.out, "");
  // The faulty file must be the only entry left: even the results directory may not exist,
  // although reports, JSON and CSV were all asked for.
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"bad.toml"});
}

TEST_P(CaseFileError, StopsTheFormsStart) {
  const BadFile& b = GetParam();
  // Two rows are skipped here, the missing key and the bad name, since the forms accept a file
  // with gaps and treat [[case]] entries differently.
  if (!b.forms_refuse) GTEST_SKIP() << "the forms take this file";
  TempDir dir("km-case-error-forms");
  write_file(dir.path() / "bad.toml", b.text);
  const RunResult run = run_karmitas("{Space}", {"--case", "bad.toml"}, dir.path().string());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "karmitas: " + b.message + "\n");
  // The forms write values back to their case file, so its bytes are checked too: a refused start
  // must leave them alone.
  EXPECT_EQ(read_file(dir.path() / "bad.toml"), b.text);
}

// Columns count from 1: in "wid_t = = 2" the second equals sign is column 9, and in "Bp = 111,1"
// so is the comma. A missing key has no line of its own and is reported at its table header.
// deep_key(129) is just one part over the limit of 128. In the long key, "a" takes 1 byte and each
// ф 2, so 31 of them make 63 bytes; a 32nd would reach 65 and pass the cut at 64.
INSTANTIATE_TEST_SUITE_P(
    Faults, CaseFileError,
    ::testing::Values(
        BadFile{"syntax", "[emission]\ntopl = 1\nwid_t = = 2\n",
                "bad.toml:3:9: Error while parsing value: could not determine value type"},
        BadFile{"letter outside a string", "[emission]\nТег = 5\n",
                "bad.toml:2:1: Error while parsing root table: expected keys, tables, whitespace or comments, saw 'Т'"},
        // U+0500 is also what the reader's syntax check puts in place of Т; quoting it must not loop.
        BadFile{"letter like the stand in", "\u0500 = 5\n# Т\n",
                "bad.toml:1:1: Error while parsing root table: expected keys, tables, whitespace or comments, saw "
                "'\u0500'"},
        BadFile{"unknown key", vti_with("Tag =", "Tga = 1600"),
                "bad.toml:17: unknown key 'Tga' in [emission] (nearest known key: 'Tag')"},
        BadFile{"missing key", vti_with("Qpn =", "# no Qpn"),
                "bad.toml:9: [emission] lacks the key 'Qpn' (теплотворная способность топлива (низшая), kJ/kg)", false},
        BadFile{"wrong type", vti_with("Sp =", "Sp = \"0.3\""), "bad.toml:22: Sp: a number is expected, not a string"},
        BadFile{"code outside its set", vti_with("topl =", "topl = 7"),
                "bad.toml:10: topl: 7 is not an accepted code (1, 2 or 3)"},
        BadFile{"fraction", vti_with("nk =", "nk = 1.5"), "bad.toml:15: nk: 1.5 is not a whole number"},
        BadFile{"decimal comma", vti_with("Bp =", "Bp = 111,1     # kg/s"),
                "bad.toml:18:9: '111,1' has a decimal comma: use a point as the decimal separator (111.1)"},
        BadFile{"decimal comma in an exponent form", "[dispersion]\nMno2 = 2,5e1\n",
                "bad.toml:2:9: '2,5e1' has a decimal comma: use a point as the decimal separator (2.5e1)"},
        BadFile{"name", "[[case]]\nname = \"../up\"\n[case.dispersion]\n",
                "bad.toml:2: case 1: the name '../up' is not a plain file name", false},
        // The reader recurses into nested keys and brackets: a deep one is refused before it.
        BadFile{"deep header", "[emission]\n[" + deep_key(30000) + "]\n",
                "bad.toml:2: a key or table name of more than 128 parts is not read"},
        BadFile{"deep dotted key", "[emission]\nag = 1\n" + deep_key(129) + " = 1\n",
                "bad.toml:3: a key or table name of more than 128 parts is not read"},
        BadFile{"deep array", "\n\nx = " + std::string(30000, '[') + "\n",
                "bad.toml:3: arrays or inline tables nested deeper than 128 levels are not read"},
        BadFile{"deep inline table", "y = 1\n[[case]]\nemission = {" + repeated("a={", 200) + "}\n",
                "bad.toml:3: arrays or inline tables nested deeper than 128 levels are not read"},
        BadFile{"invalid byte starting a line", "[emission]\nag = 1\n\xff = 2\n",
                "bad.toml:3:1: Encountered invalid utf-8 sequence"},
        BadFile{"invalid byte in a key", "[emission]\nag = 1\nb\xc3 = 2\n",
                "bad.toml:3:2: Encountered invalid utf-8 sequence"},
        // Cut at 64 bytes: the last whole character, never a half one.
        BadFile{"long key cut between characters", "[emission]\n\"a" + repeated("ф", 40) + "\" = 1\n",
                "bad.toml:2: unknown key 'a" + repeated("ф", 31) + "...' in [emission] (nearest known key: 'ag')"}),
    [](const ::testing::TestParamInfo<BadFile>& info) {
      // GoogleTest allows only letters, digits and underscores in these names and requires them to
      // differ. Only spaces are converted, so a new fault text needs to be unique and free of
      // other punctuation.
      std::string name = info.param.fault;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

// A file above the size cap is refused by its size, before it is read (the
// test file is sparse); so is one that never ends.
TEST(CaseFileSize, ALargerFileIsRefusedByName) {
  TempDir dir("km-case-size");
  const fs::path big = dir.path() / "big.toml";
  write_file(big, "");
  // One byte above the cap: 1024 MiB is 1073741824 bytes and the file gets 1073741825.
  fs::resize_file(big, (std::uintmax_t{1} << 30) + 1);
  const std::string message = "karmitas: big.toml: cannot read: the file is larger than 1024 MiB\n";
  const RunResult run = run_cases(dir.path(), {"big.toml", "--out", "results"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, message);
  // The forms must refuse the file with the same status and words as `run`.
  const RunResult forms = run_karmitas("{Space}", {"--case", "big.toml"}, dir.path().string());
  EXPECT_EQ(forms.status, 2);
  EXPECT_EQ(forms.err, message);
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"big.toml"});
}

TEST(CaseFileNames, EachEntryNeedsAPlainNameOfItsOwn) {
  struct Row {
    std::string name_line;
    std::string message;
  };
  // The tab row is a TOML escape, so the name holds a real tab, which the message shows as \x09 to
  // stay on one line. The row named "2" collides because the second entry has no name and goes by
  // its number.
  for (const Row& r :
       {Row{"name = \"a/b\"", "bad.toml:2: case 1: the name 'a/b' is not a plain file name"},
        Row{"name = \"..\"", "bad.toml:2: case 1: the name '..' is not a plain file name"},
        Row{"name = \"tab\\there\"", "bad.toml:2: case 1: the name 'tab\\x09here' is not a plain file name"},
        Row{"name = \"2\"", "bad.toml:19: case 2: the name '2' is already that of case 1"},
        // A long name is quoted whole.
        Row{"name = \"" + std::string(100, 'x') + "/y\"",
            "bad.toml:2: case 1: the name '" + std::string(100, 'x') + "/y' is not a plain file name"}}) {
    TempDir dir("km-case-names");
    const std::string entry =
        "[case.dispersion]\nMno2 = 20\nMso2 = 80\nh = 120\nd = 7.2\nw0 = 18.2\nu = 6.5\n"
        "dt = 115\nvw0 = 6.02\ntuh = 140\nalfa = 1.4\na = 160\nbf = 1\nhx = 200\nhy = 25\nn1 = 20\n";
    // Only the first entry gets the name under test; the second stays unnamed and otherwise equal,
    // so the name is the sole fault in the file.
    write_file(dir.path() / "bad.toml", "[[case]]\n" + r.name_line + "\n" + entry + "[[case]]\n" + entry);
    const RunResult run = run_cases(dir.path(), {"bad.toml"});
    EXPECT_EQ(run.status, 2) << r.name_line;
    EXPECT_EQ(run.err, "karmitas: " + r.message + "\n");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"bad.toml"});
  }
}

}  // namespace
}  // namespace km::test
