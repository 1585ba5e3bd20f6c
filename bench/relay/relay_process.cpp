/*
 * Runs one child program at a time: forks and execs it with its standard output on a pipe, reads
 * the ports it announces there, and later ends and reaps it. An empty m_ending means the child has
 * not been reaped yet; Reap fills it, and Alive and Stop go by it. The figures come from the
 * child's /proc directory, which disappears once it is reaped, so they must be read before Alive
 * or Stop sees the end.
 */
#include "relay_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

CRelayProcess::~CRelayProcess() {
  if (m_pid > 0) Stop();
}

unsigned CRelayProcess::Start(const std::string& program, const std::vector<std::string>& args, long softFiles,
                              long hardFiles, int timeoutMs) {
  int out[2];
  // Close-on-exec keeps both pipe ends out of the new program; the copy dup2 makes as standard
  // output does not inherit the flag and survives.
  if (::pipe2(out, O_CLOEXEC) != 0) return 0;
  // The pointers borrow from program and args, and the list is built before the fork so that the
  // child allocates nothing for it.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  m_ending.clear();
  m_pid = ::fork();
  if (m_pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDERR_FILENO);  // its complaints would break the table
    if (softFiles > 0) {
      const rlimit limit{static_cast<rlim_t>(softFiles), static_cast<rlim_t>(hardFiles)};
      ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  // With the parent's write end closed, the child's exit reads as end of file in NextPort instead
  // of using up the whole timeout.
  m_stdout = out[0];
  m_output.clear();
  if (m_pid < 0) return 0;
  return NextPort("listening on port ", timeoutMs);
}

// Takes one line per call and consumes it even when the prefix does not match. If "listening on
// port 8080" and a second line arrive in one read, the first call gives 8080 and the second line
// waits in m_output.
unsigned CRelayProcess::NextPort(const std::string& prefix, int timeoutMs) {
  if (m_stdout < 0) return 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (m_output.find('\n') == std::string::npos) {
    // Recomputed each round, so output that trickles in cannot stretch the total wait.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    pollfd p{m_stdout, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return 0;
    char buffer[256];
    const ssize_t n = ::read(m_stdout, buffer, sizeof buffer);
    if (n <= 0) return 0;
    m_output.append(buffer, static_cast<std::size_t>(n));
  }
  const std::string line = m_output.substr(0, m_output.find('\n'));
  m_output.erase(0, line.size() + 1);
  if (line.rfind(prefix, 0) != 0) return 0;
  return static_cast<unsigned>(std::strtoul(line.c_str() + prefix.size(), nullptr, 10));
}

std::string CRelayProcess::Stop(int timeoutMs) {
  if (m_pid <= 0 || !Alive()) return m_ending;
  ::kill(m_pid, SIGTERM);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // Each Alive call also reaps the child if it has ended, which sets m_ending and closes the pipe.
  while (Alive()) {
    if (std::chrono::steady_clock::now() > end) {
      ::kill(m_pid, SIGKILL);
      int status = 0;
      ::waitpid(m_pid, &status, 0);
      Reap(status);
      // Must follow Reap, which has just written the SIGKILL ending here.
      m_ending = "did not end in time, killed";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return m_ending;
}

bool CRelayProcess::Alive() {
  if (m_pid <= 0) return false;
  if (!m_ending.empty()) return false;
  int status = 0;
  // WNOHANG makes waitpid answer 0 while the child still runs.
  if (::waitpid(m_pid, &status, WNOHANG) != m_pid) return true;
  Reap(status);
  return false;
}

void CRelayProcess::Reap(int status) {
  if (WIFSIGNALED(status)) {
    // The abbreviation comes without its prefix, "SEGV" for SIGSEGV, and is null for a signal
    // without a name, where the number stands in.
    const char* name = sigabbrev_np(WTERMSIG(status));
    m_ending = std::string("crashed with SIG") + (name ? name : std::to_string(WTERMSIG(status)).c_str());
  } else {
    m_ending = "exited with " + std::to_string(WEXITSTATUS(status));
  }
  if (m_stdout >= 0) ::close(m_stdout);
  m_stdout = -1;
}

double CRelayProcess::CpuSeconds() const {
  const std::string stat = Slurp("/proc/" + std::to_string(m_pid) + "/stat");
  // The name in parentheses may itself hold spaces or parentheses, so only the last one is a sure
  // landmark.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  // After the name: state is field 3; utime and stime are fields 14 and 15.
  std::istringstream fields(stat.substr(close + 2));
  std::string skip;
  for (int i = 3; i < 14; ++i) fields >> skip;
  double user = 0, system = 0;
  fields >> user >> system;
  // Both are in clock ticks: at 100 ticks a second, 250 user and 50 system give 3.0.
  return (user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The colon after the name rules out longer names that merely start the same. From "VmRSS:    1234
// kB" atol skips the blanks, stops at the unit and gives 1234; a missing process or field gives 0.
long CRelayProcess::StatusField(const char* name) const {
  std::ifstream in("/proc/" + std::to_string(m_pid) + "/status");
  std::string line;
  const std::size_t length = std::strlen(name);
  while (std::getline(in, line))
    if (line.compare(0, length, name) == 0 && line.size() > length && line[length] == ':')
      return std::atol(line.c_str() + length + 1);
  return 0;
}

long CRelayProcess::RssKb() const { return StatusField("VmRSS"); }
long CRelayProcess::PeakRssKb() const { return StatusField("VmHWM"); }
long CRelayProcess::Threads() const { return StatusField("Threads"); }

long CRelayProcess::Descriptors() const {
  DIR* dir = ::opendir(("/proc/" + std::to_string(m_pid) + "/fd").c_str());
  if (dir == nullptr) return 0;
  long count = 0;
  while (const dirent* e = ::readdir(dir))
    if (e->d_name[0] != '.') ++count;
  ::closedir(dir);
  return count;
}
