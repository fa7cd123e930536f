// Runs the built program in a child process with captured output and a timeout.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "test_support.h"

namespace km::test {

// A file that cannot be opened reads as an empty string.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces an existing file; binary mode keeps the line ends as given.
void write_file(const std::filesystem::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

namespace {

// Shots "NNNN.png" of a directory in numeric order.
std::vector<std::string> list_shots(const std::filesystem::path& dir) {
  std::vector<std::string> shots;
  std::error_code ec;
  // A run that made no shots may have no directory, which gives an empty list.
  if (!std::filesystem::is_directory(dir, ec)) return shots;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".png") shots.push_back(entry.path().string());
  // Sorting as text gives numeric order because the names are padded with zeros to one width.
  std::sort(shots.begin(), shots.end());
  return shots;
}

}  // namespace

TempDir::TempDir(std::string_view prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp writes the final name over the X's in place, so `pattern` then holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed: " + pattern);
  path_ = pattern;
}

TempDir::~TempDir() {
  // The variable's presence is enough to keep the directories, whatever its value. Errors of the
  // removal are dropped, as a destructor must not throw.
  if (std::getenv("KARMITAS_KEEP_TEMP") != nullptr) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

// Output goes to files rather than pipes, so the child cannot block on a full pipe while the
// parent only waits.
RunResult run_binary(const RunOptions& options) {
  RunResult result;
  // The result shares ownership of the scratch directory, so the files last as long as a copy of
  // the result does.
  result.scratch = std::make_shared<TempDir>("karmitas-run");
  const std::filesystem::path scratch = result.scratch->path();
  result.workdir = options.workdir.empty() ? scratch / "work" : std::filesystem::path(options.workdir);
  std::filesystem::create_directories(result.workdir);
  const std::filesystem::path out_path = scratch / "stdout.txt";
  const std::filesystem::path err_path = scratch / "stderr.txt";
  const std::filesystem::path in_path = scratch / "stdin.txt";
  if (options.stdin_text) write_file(in_path, *options.stdin_text);

  std::vector<std::string> argv_text{KARMITAS_BINARY};
  argv_text.insert(argv_text.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  // The pointers refer to the strings in argv_text, which must not change from here to execv.
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) {
    ADD_FAILURE() << "fork failed";
    return result;
  }
  if (pid == 0) {
    // These paths are opened before chdir, and without given input the child reads an immediate
    // end of file.
    const int in = open(options.stdin_text ? in_path.c_str() : "/dev/null", O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit leaves without running the test process's exit handlers or flushing its copied
    // buffers. A failed setup or execv shows up as status 127.
    if (in < 0 || out < 0 || err < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (chdir(result.workdir.c_str()) != 0) _exit(127);
    // A name without a value is removed from the child's environment.
    for (const auto& [name, value] : options.env) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    execv(argv[0], argv.data());
    _exit(127);
  }

  const auto deadline = std::chrono::steady_clock::now() + options.timeout;
  int wstatus = 0;
  for (;;) {
    // Polls without blocking, so that the deadline can be checked every 5 ms.
    const pid_t done = waitpid(pid, &wstatus, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      // SIGKILL cannot be ignored, so this blocking wait ends and reaps the child.
      waitpid(pid, &wstatus, 0);
      result.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // -1 stands for a timeout or a death by signal; otherwise it is the program's exit status.
  result.status = WIFEXITED(wstatus) && !result.timed_out ? WEXITSTATUS(wstatus) : -1;
  result.out = read_file(out_path);
  result.err = read_file(err_path);
  if (result.timed_out) ADD_FAILURE() << "karmitas did not end within " << options.timeout.count() << " s";
  // A timeout is left out here, since its signal is the SIGKILL sent above.
  if (WIFSIGNALED(wstatus) && !result.timed_out)
    ADD_FAILURE() << "karmitas ended by signal " << WTERMSIG(wstatus) << "\n" << result.err;
  return result;
}

// Runs a key script headless, adding a shots directory and a clock of 10:00 only where extra_args
// give none.
RunResult run_karmitas(const std::string& script, const std::vector<std::string>& extra_args,
                       const std::string& workdir) {
  auto keys_dir = std::make_shared<TempDir>("karmitas-keys");
  const std::filesystem::path script_path = keys_dir->path() / "keys.txt";
  std::filesystem::path shots_dir = keys_dir->path() / "shots";
  write_file(script_path, script);

  RunOptions options;
  options.args = {"--headless", "--keys", script_path.string()};
  // Shots go where extra_args say, else to a scratch directory.
  const auto given_shots = std::find(extra_args.begin(), extra_args.end(), "--shots");
  // A trailing --shots without a value does not count as given.
  if (given_shots != extra_args.end() && given_shots + 1 != extra_args.end())
    shots_dir = *(given_shots + 1);
  else
    options.args.insert(options.args.end(), {"--shots", shots_dir.string()});
  const bool has_clock = std::any_of(extra_args.begin(), extra_args.end(), [](const std::string& a) {
    return a == "--clock" || a.rfind("--clock=", 0) == 0;
  });
  if (!has_clock) options.args.insert(options.args.end(), {"--clock", "10:00"});
  options.args.insert(options.args.end(), extra_args.begin(), extra_args.end());
  options.workdir = workdir;
  RunResult result = run_binary(options);
  result.shots = list_shots(shots_dir);
  // One owner keeps both the run's scratch directory and the script's.
  struct Both {
    std::shared_ptr<TempDir> run, keys;
  };
  auto both = std::make_shared<Both>(Both{result.scratch, keys_dir});
  // The aliasing constructor points at the run's directory but shares ownership of `both`, so the
  // key script and scratch shots live as long as the result.
  result.scratch = std::shared_ptr<TempDir>(both, both->run.get());
  return result;
}

}  // namespace km::test
