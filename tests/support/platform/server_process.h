// A server that runs as a child process for as long as a test needs it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace Brask {

// A loopback port on which nothing listens at this moment.
int FreePort();

class ServerProcess {
 public:
  // Starts the command and waits until it accepts connections on the loopback port.
  ServerProcess(const std::vector<std::string>& command, int port);
  ServerProcess(const ServerProcess&) = delete;
  ~ServerProcess();

 private:
  void Stop() const;

  pid_t id_ = 0;
};

}  // namespace Brask
