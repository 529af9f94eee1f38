// The headless runner as a child process, for the crash-safety and soak programs: start
// it with extra environment settings and its output sent to a file, kill it, wait for it.
#pragma once

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace load {

class ChildProcess {
 public:
  // Starts `argv` with the environment plus `env`; stdout and stderr go to `output`.
  ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
               const std::string& output) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      if (!env.count(entry.substr(0, entry.find('=')))) environment.push_back(entry);
    }
    for (const auto& [name, value] : env) environment.push_back(name + "=" + value);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int rc = posix_spawn(&_pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);
  }
  ~ChildProcess() {
    if (!_status) {
      Kill();
      Wait();
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void Kill() { ::kill(_pid, SIGKILL); }
  // The exit status; -1 when it ended by a signal.
  int Wait() {
    if (!_status) {
      int status = 0;
      while (waitpid(_pid, &status, 0) < 0) {
      }
      _status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return *_status;
  }
  // True once it has ended (without waiting).
  bool Ended() {
    if (_status) return true;
    int status = 0;
    if (waitpid(_pid, &status, WNOHANG) != _pid) return false;
    _status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
  }

 private:
  pid_t _pid = -1;
  std::optional<int> _status;
};

// The whole file, or none when it is not there.
inline std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

// A remote configuration file that defines every key the game reads, so the runner's
// start-up logs no error.
inline void WriteRemoteConfig(const std::string& path) {
  WriteFile(path, R"({"use_padding_banner_android":"1","padding_banner_x_value_android":"5",)"
                  R"("padding_banner_y_value_android":"15","game_over_count_show_rate_android":"20",)"
                  R"("enable_ads_android":"1","enable_reward_ads_android":"1"})");
}

// Lines of `text` that end in a newline, and what follows the last one.
struct Lines {
  std::vector<std::string> whole;
  std::string torn;
};
inline Lines SplitLines(const std::string& text) {
  Lines out;
  std::size_t start = 0;
  for (std::size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', start)) {
    out.whole.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  out.torn = text.substr(start);
  return out;
}

}  // namespace load
