#include "case_test_files.h"

#include <algorithm>

namespace km::test {

std::string typed(const std::vector<std::string>& values) {
  std::string keys;
  for (const std::string& v : values) keys += v + "{Enter}";
  return keys;
}

std::string emission_keys(int metod) {
  return "{Space}{Down}{Enter}{Enter}" + typed({"1", "1", "1", "3", "2", "1", std::to_string(metod)}) +
         typed({"1600", "111.1", "22836", "6.58", "0.6", "0.3", "10.2"}) +
         typed({"1.0", "1.4", "0.3", "0", "0.04", "10", "2.0"}) + typed({"694", "667", "0.2", "0.1", "0.5"}) +
         (metod == 1 ? "{Enter}" : "") + "{Space}{Esc}{Esc}";
}

std::string emission_toml(int metod) {
  return "[emission]\ntopl = 1\nwid_t = 1\ntip_gor = 1\ntip_zlul = 3\nprom = 2\nnk = 1\nmetod = " +
         std::to_string(metod) +
         "\nTag = 1600\nBp = 111.1\nQpn = 22836\nVg = 6.58\nNp = 0.6\nSp = 0.3\nAp = 10.2\n"
         "ag = 1.0\na = 1.4\na1 = 0.3\nVtr = 0\ndat = 0.04\nr = 10\ndW = 2.0\n"
         "Dn = 694\nDf = 667\nnso21 = 0.2\nq3 = 0.1\nq4 = 0.5\n";
}

const std::string kDispersionKeys = "{Space}{Down}{Enter}{Down}{Enter}Y" + typed({"20", "80"}) +
                                    typed({"120", "7.2", "18.2", "6.5", "115", "6.02", "140"}) +
                                    typed({"1.4", "160", "1", "200", "25", "20"}) + "{Space}{Esc}{Esc}";
const std::string kDispersionToml =
    "[dispersion]\nMno2 = 20\nMso2 = 80\nh = 120\nd = 7.2\nw0 = 18.2\nu = 6.5\ndt = 115\nvw0 = 6.02\n"
    "tuh = 140\nalfa = 1.4\na = 160\nbf = 1\nhx = 200\nhy = 25\nn1 = 20\n";

std::vector<std::string> entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

RunResult run_cases(const std::filesystem::path& dir, std::vector<std::string> args) {
  RunOptions options;
  options.args = {"run"};
  options.args.insert(options.args.end(), args.begin(), args.end());
  options.workdir = dir.string();
  return run_binary(options);
}

}  // namespace km::test
