#pragma once
// What the program does with its process before the application starts: the console and COM.

namespace kordal::win32 {

// Attaches to the parent process's console; without one and under a debugger, creates a
// console. Standard output and error then write to it.
void AttachParentConsole();

// Creates a console and points standard output and error at it; nothing when that fails.
void AttachConsoleIfDebugging();

// COM for this thread, apartment-threaded, for the guard's lifetime. Its result is not
// examined: a thread that already has COM keeps it.
class ComApartment {
public:
  ComApartment();
  ~ComApartment();
  ComApartment(const ComApartment &) = delete;
  ComApartment &operator=(const ComApartment &) = delete;
};

} // namespace kordal::win32
