#pragma once
// A relay under measurement as a child process: the server (quorvel --serve) or the
// baseline relay, on 127.0.0.1, with what /proc says about it. Every wait is bounded.

#include <sys/types.h>

#include <string>
#include <vector>

class CRelayProcess {
 public:
  CRelayProcess() = default;
  CRelayProcess(const CRelayProcess&) = delete;
  CRelayProcess& operator=(const CRelayProcess&) = delete;
  ~CRelayProcess();

  // Starts program with args; with softFiles > 0 its descriptor limit is softFiles (soft)
  // and hardFiles (hard). Answers the port from its "listening on port N" line, 0 when
  // it did not say so within the time.
  unsigned Start(const std::string& program, const std::vector<std::string>& args, long softFiles = 0,
                 long hardFiles = 0, int timeoutMs = 30000);
  // The port of the next line it prints, "<prefix>N" (e.g. "web page on port "); 0 when
  // that line did not come within the time.
  unsigned NextPort(const std::string& prefix, int timeoutMs = 30000);
  // SIGTERM, then SIGKILL when it has not ended in time. Answers how it ended.
  std::string Stop(int timeoutMs = 20000);
  // False once it has ended; Ending() then says how.
  bool Alive();
  const std::string& Ending() const { return m_ending; }

  double CpuSeconds() const;      // user + system, all threads
  long RssKb() const;             // resident now
  long PeakRssKb() const;         // the most resident since it started
  long Threads() const;
  long Descriptors() const;
  pid_t Pid() const { return m_pid; }

 private:
  long StatusField(const char* name) const;
  void Reap(int status);

  pid_t m_pid = -1;
  int m_stdout = -1;
  std::string m_output;  // what it printed and was not read as a line yet
  std::string m_ending;
};
