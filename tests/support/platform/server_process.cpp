/*
 * Runs a test's server as a child process that accepts connections once the constructor returns
 * and is gone once the object is destroyed. The constructor spawns the command and polls the port
 * by connecting to it. The command must therefore make the child listen on the same port that is
 * passed along with it.
 */
#include "tests/support/platform/server_process.h"

#include <arpa/inet.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "core/base/error.h"

namespace Brask {
namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Each probe is a real connection that closes at once, so the server sees clients that send
// nothing.
bool Accepts(int port) {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in address = Loopback(port);
  const bool accepted = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(probe);
  return accepted;
}

}  // namespace

int FreePort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  // Port 0 lets the kernel choose, and getsockname then overwrites the address with the port it
  // chose.
  sockaddr_in address = Loopback(0);
  socklen_t size = sizeof address;
  auto* any = reinterpret_cast<sockaddr*>(&address);
  const bool bound = bind(probe, any, size) == 0 && getsockname(probe, any, &size) == 0;
  close(probe);
  if (!bound) throw Error("No loopback port is free");
  return ntohs(address.sin_port);
}

ServerProcess::ServerProcess(const std::vector<std::string>& command, int port) {
  std::vector<char*> arguments;
  for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
  arguments.push_back(nullptr);
  if (posix_spawnp(&id_, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0) {
    throw Error("Cannot start " + command[0]);
  }

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!Accepts(port)) {
    if (std::chrono::steady_clock::now() > deadline) {
      // No destructor runs for an object whose constructor throws, so the child has to be stopped
      // here.
      Stop();
      throw Error(command[0] + " does not listen");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

ServerProcess::~ServerProcess() { Stop(); }

void ServerProcess::Stop() const {
  kill(id_, SIGKILL);
  // Reaps the killed child, which would otherwise stay behind as a zombie.
  waitpid(id_, nullptr, 0);
}

}  // namespace Brask
