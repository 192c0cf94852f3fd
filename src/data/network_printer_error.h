#pragma once
// The failure of a send to a network printer: the socket's text and code, for example
// "Connection refused (111)". Declared here so errorText knows it below the printing feature.

#include <stdexcept>

namespace kordal {

class NetworkPrinterError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

} // namespace kordal
