/*
 * The constructor makes one socket and binds it to port 0 on the loopback address, so the system
 * picks a free port, which getsockname reads back. The socket is then prepared by mode: refuse
 * closes it, hangConnect stuffs a zero-backlog queue, and record and stopReading start a poll
 * thread. The thread and the accessors share _bytes under _mutex and the counters as atomics. The
 * destructor sets _stop and joins the thread, which sees the flag within one 20 ms poll timeout.
 * It then closes the filler and listening sockets.
 */
#pragma once
// A loopback "network printer" on its own thread: records every byte it is sent, or refuses
// connections, stops reading, or leaves connects hanging (its accept queue is full). It listens
// on 127.0.0.1, or on ::1 alone when asked.

#include <QByteArray>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace kordal::testing {

class PrinterSink {
public:
  // record reads and keeps all bytes. refuse leaves a known port with no listener. stopReading
  // accepts connections but never reads them. hangConnect keeps new connects from completing.
  enum class Mode { record, refuse, stopReading, hangConnect };

  explicit PrinterSink(Mode mode = Mode::record, bool ipv6 = false) : _mode(mode) {
    _listen = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (mode == Mode::stopReading) {
      // A small receive buffer in stopReading mode makes the sender's writes fill up and block
      // soon, since the data is never read.
      int small = 4096;
      ::setsockopt(_listen, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    }
    if (ipv6) {
      ::setsockopt(_listen, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
      sockaddr_in6 address{};
      address.sin6_family = AF_INET6;
      address.sin6_addr = in6addr_loopback;
      // On failure _bound stays false. The port is still read back, so callers should check
      // bound() before trusting it.
      _bound = ::bind(_listen, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
      socklen_t length = sizeof address;
      ::getsockname(_listen, reinterpret_cast<sockaddr *>(&address), &length);
      _port = ntohs(address.sin6_port);
    } else {
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      _bound = ::bind(_listen, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
      socklen_t length = sizeof address;
      ::getsockname(_listen, reinterpret_cast<sockaddr *>(&address), &length);
      _port = ntohs(address.sin_port);
    }
    if (mode == Mode::refuse) {
      ::close(_listen); // nothing listens on the port any more
      _listen = -1;
      return;
    }
    ::listen(_listen, mode == Mode::hangConnect ? 0 : 16);
    if (mode == Mode::hangConnect) {
      fillAcceptQueue();
      return;
    }
    // The thread starts last, after the socket listens, so serve never polls an unready socket.
    _thread = std::thread([this] { serve(); });
  }

  ~PrinterSink() {
    _stop = true;
    // Joined before any socket is closed, so the thread never polls a closed descriptor.
    if (_thread.joinable()) _thread.join();
    for (int fd : _fillers) ::close(fd);
    if (_listen >= 0) ::close(_listen);
  }

  quint16 port() const { return _port; }
  // The address could be taken (::1 exists only where IPv6 is on).
  bool bound() const { return _bound; }
  QByteArray received() const {
    std::lock_guard lock(_mutex);
    return _bytes;
  }
  // Connections whose sender has closed them.
  int finished() const { return _finished; }
  int accepted() const { return _accepted; }

private:
  // Opens four non-blocking IPv4 connects to the sink's port that are never accepted, so they
  // occupy the accept queue.
  void fillAcceptQueue() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(_port);
    for (int i = 0; i < 4; ++i) {
      const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      ::fcntl(fd, F_SETFL, O_NONBLOCK);
      ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
      _fillers.push_back(fd);
    }
    ::usleep(50000); // the fillers' handshakes settle into the queue
  }

  void serve() {
    std::vector<int> clients;
    while (!_stop) {
      std::vector<pollfd> fds;
      fds.push_back({_listen, POLLIN, 0});
      // Only record mode polls accepted clients. stopReading accepts them but never reads.
      if (_mode == Mode::record)
        for (int fd : clients) fds.push_back({fd, POLLIN, 0});
      // The 20 ms timeout makes the loop check _stop at least that often.
      if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
      if (fds[0].revents & POLLIN) {
        const int fd = ::accept(_listen, nullptr, nullptr);
        if (fd >= 0) {
          ++_accepted;
          clients.push_back(fd);
        }
      }
      for (size_t i = 1; i < fds.size(); ++i) {
        // A hang-up or error is also handled by recv, which then returns 0 or less, so the
        // connection is closed and counted.
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buffer[65536];
        const ssize_t n = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
        if (n > 0) {
          std::lock_guard lock(_mutex);
          // The lock is taken only for the append, so received() can copy the bytes while the
          // thread keeps serving.
          _bytes.append(buffer, n);
        } else {
          ::close(fds[i].fd);
          // Removed from clients only. The fds snapshot is rebuilt on the next round.
          std::erase(clients, fds[i].fd);
          ++_finished;
        }
      }
    }
    for (int fd : clients) ::close(fd);
  }

  Mode _mode;
  int _listen = -1;
  quint16 _port = 0;
  bool _bound = false;
  std::vector<int> _fillers;
  std::thread _thread;
  std::atomic<bool> _stop{false};
  std::atomic<int> _finished{0};
  std::atomic<int> _accepted{0};
  mutable std::mutex _mutex;
  QByteArray _bytes;
};

} // namespace kordal::testing
