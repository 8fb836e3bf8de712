#include "ReservedPort.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace directplay {

namespace {

// Below 32768, where the system's ports for outgoing connections begin.
constexpr int kFirstPort = 20000;
constexpr int kPorts = 12000;

// Whether a listener could take the port on every address now.
bool Bindable(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool free = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return free;
}

} // namespace

int ReservedPort() {
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "karvel-test-ports";
    std::filesystem::create_directories(folder, ignored);
    // Processes started together begin their search at different ports.
    const int start = static_cast<int>(getpid()) * 7919 % kPorts;
    for (int k = 0; k < kPorts; ++k) {
        const int port = kFirstPort + (start + k) % kPorts;
        const std::string lock = (folder / (std::to_string(port) + ".lock")).string();
        const int fd = open(lock.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
        if (fd < 0) continue;
        // Held until the process ends: the descriptor is never closed.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && Bindable(port)) return port;
        close(fd);
    }
    return 0;
}

} // namespace directplay
